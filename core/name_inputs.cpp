// The base name and start number inputs, the pattern choice and the width
// menu.
#include <algorithm>
#include <array>

#include "main_window.h"
#include "messages.h"
#include "utf8.h"
#include "width_menu.h"

namespace kronabel {

namespace {
// The characters a base name may not contain.
constexpr std::array<char32_t, 6> kRefusedInName = {U'\'', U'/', U'\\', U':', U'|', U'"'};

bool is_ascii_digit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
}  // namespace

// Takes the typed text as the base name, then looks through it for a refused character. Only the
// first one is reported; the box and base_name are then emptied together. For "a:b" the message
// starts with ":".
void MainWindow::Text2_Change() {
    s_.base_name = s_.Text2.text;
    empty_previews();
    const std::string name = s_.base_name;
    for (Utf8Reader r(name); !r.done();) {
        std::string_view bytes;
        const char32_t c = r.next(&bytes);
        if (std::find(kRefusedInName.begin(), kRefusedInName.end(), c) == kRefusedInName.end())
            continue;
        p_.dialogs.show(Message{std::string(bytes) + text::kRefusedInName});
        set_text(ControlId::Text2, "");
        s_.base_name.clear();
        return;
    }
}

// An empty box passes, since there is no character to refuse. Full-width digits, signs and spaces
// are refused like letters, as only "0" to "9" count as digits here.
void MainWindow::Text6_Change() {
    s_.start_no = s_.Text6.text;
    const std::string number = s_.start_no;
    for (Utf8Reader r(number); !r.done();) {
        if (is_ascii_digit(r.next())) continue;
        p_.dialogs.show(Message{text::kDigitsOnly});
        set_text(ControlId::Text6, "");
        break;
    }
    empty_previews();
}

void MainWindow::Option1_Click() {
    set_enabled(ControlId::Text5, true);
    set_enabled(ControlId::Text6, true);
    set_caption(ControlId::Label8, s_.keta_label);
    set_enabled(ControlId::set_dat, true);
    empty_previews();
}

void MainWindow::Option2_Click() {
    set_enabled(ControlId::Text5, false);
    set_enabled(ControlId::Text6, false);
    // Saved before the next line overwrites the caption, so that Option1_Click can put the same
    // width label back.
    s_.keta_label = s_.Label8.caption;
    set_caption(ControlId::Label8, text::kWidthLetters);
    set_enabled(ControlId::set_dat, false);
    empty_previews();
}

void MainWindow::checked_off() {
    for (const auto& item : kWidthItems) set_checked(item.item, false);
    empty_previews();
}

// `id` must be one of kWidthItems, as the search result is used without a test. Unchecking all
// items first leaves exactly the chosen one checked. A keta_fix of 0 lets change_suu work out the
// width itself.
void MainWindow::width_item_Click(ControlId id) {
    const auto item = std::find_if(kWidthItems.begin(), kWidthItems.end(),
                                   [id](const WidthItem& w) { return w.item == id; });
    checked_off();
    set_checked(id, true);
    set_caption(ControlId::Label8, item->label);
    s_.keta_fix = item->keta_fix;
}

// Hands the focus straight on to Text2, so the user cannot stay in this preview of the first new
// name.
void MainWindow::Text3_GotFocus() {
    set_focus(ControlId::Text2);
}

void MainWindow::Text4_GotFocus() {
    set_focus(ControlId::Text2);
}

}  // namespace kronabel
