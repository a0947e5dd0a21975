// The alphabetic run: aaa, aab, ... for at most 17500 files.
#include "main_window.h"
#include "messages.h"
#include "run_messages.h"
#include "sequence_name.h"

namespace kronabel {

namespace {
constexpr std::size_t kMaxLetterFiles = 17500;

const std::string kFirstLetter = "a";
const std::string kLastLetter = "z";

std::string next_letter(const std::string& letter) {
    return std::string(1, static_cast<char>(letter[0] + 1));
}

// The group of the k-th file (from 0): k in base 26, three places.
std::string letter_group_of(std::size_t k) {
    std::string group(3, 'a');
    for (std::size_t p = 3; p-- > 0; k /= 26) group[p] = static_cast<char>('a' + k % 26);
    return group;
}
}  // namespace

void MainWindow::advance_letters() {
    if (s_.letters[1] == kLastLetter) {
        s_.letters[1] = kFirstLetter;
        shift_1(2);
    } else {
        s_.letters[1] = next_letter(s_.letters[1]);
    }
}

void MainWindow::shift_1(int tugi) {
    for (int p = tugi; p <= s_.keta_len; ++p) {
        auto& letter = s_.letters[static_cast<std::size_t>(p)];
        if (letter != kLastLetter) {
            letter = next_letter(letter);
            return;
        }
        letter = kFirstLetter;
    }
}

std::string MainWindow::letter_group() const {
    std::string group;
    for (std::size_t p = 3; p >= 1; --p) group.append(s_.letters[p]);
    return group;
}

void MainWindow::change_abc() {
    s_.letters.clear();
    const std::size_t n = s_.List2.items.size();
    if (n > kMaxLetterFiles) {
        p_.dialogs.show(Message{text::kTooManyFiles});
        return;
    }
    if (n == 0) return;
    s_.keta_len = 3;
    s_.letters.assign(static_cast<std::size_t>(s_.keta_len) + 1, "");
    for (std::size_t p = 1; p <= 3; ++p) s_.letters[p] = kFirstLetter;
    for (std::size_t i = 1; i < n; ++i) advance_letters();
    set_text(ControlId::Text3, sequence_name(s_.base_name, "aaa", s_.ext_pattern));
    set_text(ControlId::Text4, sequence_name(s_.base_name, letter_group(), s_.ext_pattern));

    // The preview is painted before the question. Input that arrives
    // meanwhile is not delivered either; a close request ends the run here.
    begin_run();
    p_.event_pump.run_pending();
    const bool stopped = stop_requested();
    end_run();
    if (stopped) return;
    const auto planned = [&](std::size_t k) {
        return sequence_name(s_.base_name, letter_group_of(k), s_.ext_pattern);
    };
    if (!confirmed(planned)) return;

    const auto renamer = begin_renaming(planned);
    if (!renamer) return;
    for (std::size_t p = 1; p <= 3; ++p) s_.letters[p] = kFirstLetter;
    const auto new_name = [&] {
        return sequence_name(s_.base_name, letter_group(), s_.ext_pattern);
    };
    // The first file gets no progress line, and no events run after it.
    if (!rename_one(*renamer, 0, s_.List2.items[0], new_name())) return;
    for (std::size_t l = 1; l < n && l < s_.List2.items.size(); ++l) {
        advance_letters();
        const NativePath old_name = s_.List2.items[l];
        const std::string name = new_name();
        if (!rename_one(*renamer, l, old_name, name) || !show_progress(old_name, name)) return;
    }
    finish_run();
}

}  // namespace kronabel
