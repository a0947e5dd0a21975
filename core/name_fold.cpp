#include "name_fold.h"

#include <array>

#include "utf8.h"

namespace kronabel {

namespace {

// The runs of the upper-case tables those file systems share: a run of
// lower-case letters from `first` to `last` whose upper-case forms lie
// `offset` below; `step` 2 for runs where upper and lower case alternate.
struct CaseRun {
    char32_t first, last;
    char32_t offset;
    char32_t step;
};

constexpr std::array<CaseRun, 12> kRuns{{
    {U'a', U'z', 0x20, 1},
    {0x00E0, 0x00F6, 0x20, 1},  // à … ö
    {0x00F8, 0x00FE, 0x20, 1},  // ø … þ
    {0x0101, 0x012F, 1, 2},     // Latin Extended-A, pairs
    {0x0133, 0x0137, 1, 2},
    {0x013A, 0x0148, 1, 2},
    {0x014B, 0x0177, 1, 2},
    {0x03B1, 0x03C1, 0x20, 1},  // Greek α … ρ
    {0x03C3, 0x03CB, 0x20, 1},  // σ … ϋ
    {0x0430, 0x044F, 0x20, 1},  // Cyrillic а … я
    {0x0450, 0x045F, 0x50, 1},  // ѐ … џ
    {0xFF41, 0xFF5A, 0x20, 1},  // full-width ａ … ｚ
}};

char32_t upper(char32_t c) {
    for (const CaseRun& run : kRuns)
        if (c >= run.first && c <= run.last && (c - run.first) % run.step == 0)
            return c - run.offset;
    return c;
}

}  // namespace

std::string folded_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (Utf8Reader reader(name); !reader.done();) {
        std::string_view bytes;
        const char32_t c = reader.next(&bytes);
        const char32_t u = upper(c);
        if (u == c)
            out += bytes;
        else
            append_utf8(out, u);
    }
    return out;
}

}  // namespace kronabel
