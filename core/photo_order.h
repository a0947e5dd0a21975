#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kronabel {

// What a file says of when it was taken, as its metadata holds it, and
// when it was last changed.
struct PhotoDates {
    std::string taken = {};        // "YYYY:MM:DD HH:MM:SS", empty when it has none
    std::string sub_seconds = {};  // the digits of the second's fraction ("25" is .25 s)
    std::string offset = {};       // the clock's offset from UTC, "+09:00"
    std::int64_t modified_ns = 0;  // the modification time, since 1970 UTC
};

// A time taken read from its fields: the camera's clock in seconds since
// 1970-01-01 as if it were UTC, the fraction in nanoseconds and the offset
// in minutes where one is given.
struct TakenTime {
    std::int64_t clock_seconds = 0;
    std::int32_t nanoseconds = 0;
    std::optional<int> offset_minutes;
};

// None when `taken` is not a valid date and time (cameras with an unset
// clock write zeros or spaces). A fraction or offset that cannot be read
// is left out; the time stands.
std::optional<TakenTime> read_taken_time(const PhotoDates& dates);

// The positions of the files in the order they were taken: the dated
// ones by their time taken (by the instant when every dated file gives
// its offset, else by the cameras' clocks as read), then the others by
// their modification time. Files of the same time keep their order in
// `dates`, which is the name order of the listing.
std::vector<std::size_t> order_by_time_taken(const std::vector<PhotoDates>& dates);

}  // namespace kronabel
