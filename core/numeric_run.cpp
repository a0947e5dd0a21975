// The numeric run: base name, a zero-padded number and the extension.
#include <charconv>
#include <cstdint>

#include "main_window.h"
#include "messages.h"
#include "run_messages.h"
#include "sequence_name.h"
#include "utf8.h"

namespace kronabel {

namespace {

// Text that is empty, starts with no number or overflows leaves the value 0, and 0 becomes 1, so
// "007" starts at 7 and "0" at 1.
std::int64_t start_number(const std::string& start_no) {
    std::int64_t value = 0;
    std::from_chars(start_no.data(), start_no.data() + start_no.size(), value);
    return value == 0 ? 1 : value;
}
}  // namespace

void MainWindow::change_suu() {
    const std::int64_t start = start_number(s_.start_no);
    const auto count = static_cast<std::int64_t>(s_.List2.items.size());
    if (count == 0) return;
    const std::int64_t last = start + count - 1;
    const int digits = decimal_digits(last);
    // The automatic width is one digit more than the last number needs: 10 files from 95 end at
    // 104, giving width 4.
    if (s_.keta_fix == 0) {
        s_.keta_len = digits + 1;
    } else {
        s_.keta_len = s_.keta_fix;
        // The last number is the largest, so checking it covers the whole run; width 2 with 104
        // stops here, before anything is renamed.
        if (digits > s_.keta_len) {
            p_.dialogs.show(Message{text::kTooFewDigits});
            return;
        }
    }
    const auto name_of = [this](std::int64_t m) {
        return sequence_name(s_.base_name, numeric_part(m, s_.keta_len), s_.ext_pattern);
    };
    set_text(ControlId::Text3, name_of(start));
    set_text(ControlId::Text4, name_of(last));
    // Shares name_of with the loop below, so the names confirmed are the names given.
    const auto new_name = [&](std::size_t k) {
        return name_of(start + static_cast<std::int64_t>(k));
    };
    if (!confirmed(new_name)) return;

    const auto renamer = begin_renaming(new_name);
    if (!renamer) return;
    for (std::int64_t k = 0; k < count && static_cast<std::size_t>(k) < s_.List2.items.size();
         ++k) {
        const NativePath old_name = s_.List2.items[static_cast<std::size_t>(k)];
        const std::string new_name = name_of(start + k);
        // False means the run has already ended, so finish_run must be skipped.
        if (!rename_one(*renamer, static_cast<std::size_t>(k), old_name, new_name) ||
            !show_progress(old_name, new_name))
            return;
    }
    finish_run();
}

}  // namespace kronabel
