/*
 * Turns the date texts of photos into numbers and sorts the files by them. read_taken_time checks
 * the fixed layout and ranges, then counts seconds from 1970 with the calendar helpers; an
 * unreadable fraction or offset falls back without spoiling the time. order_by_time_taken reads
 * all the files first, because whether offsets apply depends on the whole set, then builds one key
 * per file and stably sorts positions, not the files themselves.
 */
#include "photo_order.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

namespace kronabel {

namespace {

// The number of `count` decimal digits at `at`, or -1.
int digits(std::string_view text, std::size_t at, std::size_t count) {
    // Too short a text gives -1 just as a non-digit does, so callers need one test for a negative
    // value. Signs and spaces are refused too.
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be 1 to 12, since it indexes the table; read_taken_time checks it first.
int days_in_month(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t days_from_civil(int year, int month, int day) {
    // The year is counted from March, which puts the leap day at its end, so January and February
    // belong to the year before.
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int year_of_era = y - era * 400;
    // For 1970-01-01, y is 1969, era 4 and year_of_era 369; day_of_year is 306 and day_of_era
    // 135080. Then 4 * 146097 + 135080 - 719468 = 0.
    const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return static_cast<std::int64_t>(era) * 146097 + day_of_era - 719468;
}

// NUL bytes are dropped at the end only, spaces at both ends. The result is a view into the
// caller's text and must not outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The fraction's nanoseconds: its first nine digits, none where it holds
// anything but digits.
std::int32_t fraction(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return 0;
    std::int32_t value = 0;
    // Short fractions are padded with zeros on the right: "25" becomes 250000000, not 25. Nine
    // digits at most reach 999999999, which fits 32 bits.
    for (std::size_t i = 0; i < 9; ++i) {
        int digit = 0;
        if (i < text.size()) {
            if (text[i] < '0' || text[i] > '9') return 0;
            digit = text[i] - '0';
        }
        value = value * 10 + digit;
    }
    // Digits past the ninth are cut off without rounding, but a stray character among them still
    // voids the whole fraction.
    for (std::size_t i = 9; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return 0;
    return value;
}

// "+HH:MM" or "-HH:MM" within the offsets clocks use (−12:00 … +14:00).
std::optional<int> offset(std::string_view text) {
    text = trimmed(text);
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':')
        return std::nullopt;
    const int hours = digits(text, 1, 2);
    const int minutes = digits(text, 4, 2);
    if (hours < 0 || minutes < 0 || minutes > 59) return std::nullopt;
    const int total = hours * 60 + minutes;
    const int sign = text[0] == '-' ? -1 : 1;
    // The bounds differ by sign: "+13:00" gives 780, while "-13:00" is refused. "-09:30" gives
    // -570.
    if (sign > 0 ? total > 14 * 60 : total > 12 * 60) return std::nullopt;
    return sign * total;
}

}  // namespace

std::optional<TakenTime> read_taken_time(const PhotoDates& dates) {
    const std::string_view t = trimmed(dates.taken);
    // YYYY:MM:DD HH:MM:SS
    if (t.size() != 19 || t[4] != ':' || t[7] != ':' || t[10] != ' ' || t[13] != ':' ||
        t[16] != ':')
        return std::nullopt;
    const int year = digits(t, 0, 4);
    const int month = digits(t, 5, 2);
    const int day = digits(t, 8, 2);
    const int hour = digits(t, 11, 2);
    const int minute = digits(t, 14, 2);
    const int second = digits(t, 17, 2);
    // digits() returns -1 for unreadable fields, so these lower bounds catch them along with
    // zeros. The month must pass before days_in_month is called.
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    if (day > days_in_month(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    TakenTime time;
    time.clock_seconds = days_from_civil(year, month, day) * 86400 + std::int64_t{hour} * 3600 +
                         std::int64_t{minute} * 60 + second;
    time.nanoseconds = fraction(dates.sub_seconds);
    time.offset_minutes = offset(dates.offset);
    return time;
}

std::vector<std::size_t> order_by_time_taken(const std::vector<PhotoDates>& dates) {
    struct Key {
        bool undated;
        std::int64_t seconds;
        std::int64_t nanoseconds;
    };
    std::vector<std::optional<TakenTime>> times(dates.size());
    // Undated files have no say here; one dated file without an offset is enough to make all of
    // them compare by clock.
    bool every_offset = true;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        times[i] = read_taken_time(dates[i]);
        if (times[i] && !times[i]->offset_minutes) every_offset = false;
    }
    std::vector<Key> keys(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        if (const auto& t = times[i]) {
            // The offset is taken away to reach UTC: 12:00 at +09:00 loses 32400 seconds and
            // becomes 03:00. Shifting some files but not others would mix two time scales, so it
            // is all or none.
            const std::int64_t shift = every_offset ? *t->offset_minutes * std::int64_t{60} : 0;
            keys[i] = Key{false, t->clock_seconds - shift, t->nanoseconds};
        } else {
            // Floor division, so that times before 1970 keep their order.
            const std::int64_t ns = dates[i].modified_ns;
            // Division in C++ rounds toward zero: -1 ns gives seconds 0 and rest -1, corrected
            // below to -1 and 999999999.
            std::int64_t seconds = ns / 1'000'000'000;
            std::int64_t rest = ns % 1'000'000'000;
            if (rest < 0) {
                rest += 1'000'000'000;
                --seconds;
            }
            keys[i] = Key{true, seconds, rest};
        }
    }
    std::vector<std::size_t> order(dates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort must be stable, because equal keys compare as neither before the other and their
    // listed order has to survive.
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        const Key& x = keys[a];
        const Key& y = keys[b];
        // Dated files come first whatever their seconds, so a camera's clock is never compared
        // with a modification time.
        if (x.undated != y.undated) return !x.undated;
        if (x.seconds != y.seconds) return x.seconds < y.seconds;
        return x.nanoseconds < y.nanoseconds;
    });
    return order;
}

}  // namespace kronabel
