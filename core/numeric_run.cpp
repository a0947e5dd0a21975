// The start button, the numeric run and the end shared by every run.
#include <charconv>
#include <cstdint>

#include "main_window.h"
#include "messages.h"
#include "run_messages.h"
#include "sequence_name.h"
#include "utf8.h"

namespace kronabel {

namespace {

std::int64_t start_number(const std::string& start_no) {
    std::int64_t value = 0;
    std::from_chars(start_no.data(), start_no.data() + start_no.size(), value);
    return value == 0 ? 1 : value;
}
}  // namespace

void MainWindow::Command4_Click() {
    s_.base_name = trim_trailing_spaces(s_.base_name);
    s_.start_no = trim_trailing_spaces(s_.start_no);
    if (s_.List2.items.empty()) {
        p_.dialogs.show(Message{text::kNoFileSelected});
        set_focus(ControlId::Text2);
        return;
    }
    empty_previews();
    if (s_.Option1.value)
        change_suu();
    else if (s_.Option2.value)
        change_abc();
}

void MainWindow::change_suu() {
    const std::int64_t start = start_number(s_.start_no);
    const auto count = static_cast<std::int64_t>(s_.List2.items.size());
    if (count == 0) return;
    const std::int64_t last = start + count - 1;
    const int digits = decimal_digits(last);
    if (s_.keta_fix == 0) {
        s_.keta_len = digits + 1;
    } else {
        s_.keta_len = s_.keta_fix;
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
    if (p_.dialogs.show(kConfirmRun) != Answer::Yes) return;

    begin_run();
    set_visible(ControlId::Text1, true);
    const auto renamer = p_.file_system.open_for_renaming(with_trailing_separator(s_.File1.path));
    for (std::int64_t k = 0; k < count && static_cast<std::size_t>(k) < s_.List2.items.size();
         ++k) {
        const NativePath old_name = s_.List2.items[static_cast<std::size_t>(k)];
        const std::string new_name = name_of(start + k);
        if (const int error = renamer->rename(old_name, native_name(new_name))) {
            fail_run(error);
            return;
        }
        set_text(ControlId::Text1, new_name + text::kProgressArrow + display_name(old_name));
        p_.event_pump.run_pending();
        if (stop_requested()) break;
    }
    if (!stop_requested()) p_.dialogs.show(kRunFinished);
    run_reset();
    end_run();
}

void MainWindow::run_reset() {
    for (const auto box :
         {ControlId::Text1, ControlId::Text2, ControlId::Text3, ControlId::Text4, ControlId::Text6})
        set_text(box, "");
    set_visible(ControlId::Text1, false);
    clear_list(ControlId::List1);
    clear_list(ControlId::List2);
    write_count_labels();
}

void MainWindow::begin_run() {
    running_ = true;
    if (observer_) observer_->run_state_changed(true);
}

void MainWindow::end_run() {
    running_ = false;
    if (observer_) observer_->run_state_changed(false);
    // A close requested during the run is carried out now that it is over.
    if (close_held_) {
        close_held_ = false;
        owari_Click();
    }
}

void MainWindow::fail_run(int error) {
    p_.dialogs.show(Message{p_.error_texts.text(error)});
    run_reset();
    end_run();
}

}  // namespace kronabel
