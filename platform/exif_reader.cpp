#include "exif_reader.h"

#include <array>

namespace kronabel {

namespace {

// The TIFF structure inside the bytes: its start and byte order. Every
// read is bounds-checked and fails as an empty value.
class Tiff {
  public:
    Tiff(std::span<const std::uint8_t> bytes, std::size_t start, bool little)
        : bytes_(bytes), start_(start), little_(little) {}

    std::optional<std::uint32_t> u16(std::size_t at) const { return number(at, 2); }
    std::optional<std::uint32_t> u32(std::size_t at) const { return number(at, 4); }
    std::size_t start() const { return start_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // The position in `bytes` of an offset from the TIFF header; none past
    // the end.
    std::optional<std::size_t> at(std::uint64_t offset, std::uint64_t length) const {
        const std::uint64_t first = start_ + offset;
        if (offset > bytes_.size() || first > bytes_.size() || length > bytes_.size() - first)
            return std::nullopt;
        return static_cast<std::size_t>(first);
    }

  private:
    std::optional<std::uint32_t> number(std::size_t at, std::size_t width) const {
        if (at > bytes_.size() || width > bytes_.size() - at) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::uint32_t byte = bytes_[at + (little_ ? width - 1 - i : i)];
            value = value << 8 | byte;
        }
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t start_;
    bool little_;
};

constexpr std::uint32_t kAscii = 2;
constexpr std::uint32_t kShort = 3;
constexpr std::uint32_t kLong = 4;

// One entry of a directory: its tag, type, count and where its value is
// (in the entry itself when it takes four bytes or fewer).
struct Entry {
    std::uint32_t tag, type, count;
    std::size_t value_at;  // position in the bytes of the entry's value field
};

// The entries of the directory at `offset`, passed one by one to `use`.
// Returns the offset of the next directory (0: none).
template <typename Use>
std::uint32_t walk_directory(const Tiff& tiff, std::uint32_t offset, Use use) {
    const auto first = tiff.at(offset, 2);
    if (!first) return 0;
    const std::uint32_t count = *tiff.u16(*first);
    if (!tiff.at(offset + std::uint64_t{2}, std::uint64_t{count} * 12 + 4)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = *first + 2 + std::size_t{i} * 12;
        use(Entry{*tiff.u16(entry), *tiff.u16(entry + 2), *tiff.u32(entry + 4), entry + 8});
    }
    return *tiff.u32(*first + 2 + std::size_t{count} * 12);
}

std::optional<std::uint32_t> whole_number(const Tiff& tiff, const Entry& e) {
    if (e.count != 1) return std::nullopt;
    if (e.type == kShort) return tiff.u16(e.value_at);
    if (e.type == kLong) return tiff.u32(e.value_at);
    return std::nullopt;
}

// An ASCII value up to its first NUL; empty when it does not lie inside
// the bytes.
std::string text(const Tiff& tiff, const Entry& e) {
    if (e.type != kAscii || e.count == 0) return {};
    std::size_t at = e.value_at;
    if (e.count > 4) {
        const auto offset = tiff.u32(e.value_at);
        const auto place = offset ? tiff.at(*offset, e.count) : std::nullopt;
        if (!place) return {};
        at = *place;
    } else if (!tiff.at(e.value_at - tiff.start(), e.count)) {
        return {};
    }
    std::string out;
    for (std::size_t i = 0; i < e.count && tiff.bytes()[at + i] != 0; ++i)
        out.push_back(static_cast<char>(tiff.bytes()[at + i]));
    return out;
}

ExifFields read_tiff(const Tiff& tiff) {
    ExifFields fields;
    const auto first_directory = tiff.u32(tiff.start() + 4);
    if (!first_directory) return fields;
    std::uint32_t exif_directory = 0;
    const std::uint32_t second_directory =
        walk_directory(tiff, *first_directory, [&](const Entry& e) {
            if (e.tag == 0x0112) {
                const auto value = whole_number(tiff, e);
                if (value && *value >= 1 && *value <= 8)
                    fields.orientation = static_cast<int>(*value);
            } else if (e.tag == 0x8769) {
                exif_directory = whole_number(tiff, e).value_or(0);
            }
        });
    // A directory pointing back at the first would be read again: skip it.
    if (exif_directory != 0 && exif_directory != *first_directory)
        walk_directory(tiff, exif_directory, [&](const Entry& e) {
            if (e.tag == 0x9003) fields.taken = text(tiff, e);
            if (e.tag == 0x9291) fields.sub_seconds = text(tiff, e);
            if (e.tag == 0x9011) fields.offset = text(tiff, e);
        });
    if (second_directory != 0 && second_directory != *first_directory) {
        std::uint32_t offset = 0, length = 0;
        walk_directory(tiff, second_directory, [&](const Entry& e) {
            if (e.tag == 0x0201) offset = whole_number(tiff, e).value_or(0);
            if (e.tag == 0x0202) length = whole_number(tiff, e).value_or(0);
        });
        if (const auto place = offset && length ? tiff.at(offset, length) : std::nullopt) {
            fields.thumbnail_offset = *place;
            fields.thumbnail_length = length;
        }
    }
    return fields;
}

// The TIFF header at `start`: "II" or "MM", then 42 (or the magic numbers
// of Olympus' and Panasonic's RAW files, which are TIFF otherwise).
std::optional<Tiff> tiff_at(std::span<const std::uint8_t> bytes, std::size_t start) {
    if (start > bytes.size() || bytes.size() - start < 8) return std::nullopt;
    const std::uint8_t a = bytes[start], b = bytes[start + 1];
    if (a != b || (a != 'I' && a != 'M')) return std::nullopt;
    const Tiff tiff(bytes, start, a == 'I');
    const std::uint32_t magic = *tiff.u16(start + 2);
    if (magic != 42 && magic != 0x4F52 && magic != 0x5352 && magic != 0x0055) return std::nullopt;
    return tiff;
}

}  // namespace

std::optional<ExifFields> read_exif(std::span<const std::uint8_t> bytes) {
    if (const auto tiff = tiff_at(bytes, 0)) return read_tiff(*tiff);
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    // The JPEG's segments up to the image data, looking for APP1 "Exif".
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // image data, end
        const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (length < 2) return std::nullopt;
        const std::size_t body = at + 4;
        const std::size_t end = at + 2 + length;
        static constexpr std::array<std::uint8_t, 6> kExif = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && end <= bytes.size() && length >= 2 + kExif.size() + 8 &&
            std::equal(kExif.begin(), kExif.end(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(body))) {
            // Offsets in the block count from its TIFF header, and stay
            // inside the segment.
            const auto segment = bytes.first(end);
            if (const auto tiff = tiff_at(segment, body + kExif.size())) return read_tiff(*tiff);
            return std::nullopt;
        }
        at = end;
    }
    return std::nullopt;
}

}  // namespace kronabel
