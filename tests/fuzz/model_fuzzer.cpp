// Drives the window model with random sequences of user operations on a
// fake file system and checks, after every step, what must always hold.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/fakes.h"

namespace kronabel::testing {
namespace {

// Once the bytes run out, byte() returns 0 without moving on, so a choice made after the end is
// still repeatable: step() then takes op 0 with an empty text. The data is not copied and has to
// outlive the reader.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // The first byte modulo 12 sets the length, 0 to 11, and the text ends early when the input
    // does. The bytes 14, 'a', 'b', 'c' give "ab" and leave 'c' for the next read. The characters
    // are raw bytes, so the text need not be valid UTF-8.
    std::string text() {
        std::string out;
        for (std::size_t n = byte() % 12; n > 0 && !done(); --n) out += static_cast<char>(byte());
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Aborting is what makes the fuzzer record the input as a failure; a plain return would let the
// broken state pass.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The hooks set in the constructor capture this, so a Harness has to stay where it was built. They
// read from the same Input as step(), which makes the answers and the mid-run operations part of
// the reproducible sequence.
struct Harness {
    ModelFixture f;
    Input& in;
    std::multiset<std::string> contents;

    explicit Harness(Input& input) : in(input) {
        f.fs.add("/home/user", {"a.txt", "B.TXT", "c.jpg", "d.JPG", "p01.TXT", "x y.txt",
                                "-dash.txt", "\xE5\x86\x99.txt", "caf\xE9.txt", "e.jpeg"});
        f.fs.add("/home/user/sub", {"1.txt", "2.txt", "3.txt"});
        f.fs.add("/media/card", {"IMG_1.JPG", "IMG_2.JPG", "IMG_10.JPG"});
        f.drives.fail["/media/bad"] = 68;
        f.drives.drives.push_back({"/media/bad", "bad"});
        // Taken after the last add and before the first step, because check() compares the folders
        // with this set later on.
        for (const auto& [folder, files] : f.fs.folders)
            for (const auto& [name, content] : files) contents.insert(content);
        f.windows.on_close_main = [this] { f.model.user_requests_close(); };
        // During a run the user may do anything; none of it is delivered.
        f.pump.on_run = [this](int) {
            if (in.byte() % 4 == 0) step(/*during_run=*/true);
        };
        f.dialogs.on_show = [this](const Message&) {
            // Assigning a new list, not appending, keeps an unused answer from reaching a later
            // dialog. An odd byte means Yes; after the end of the input the answer is No.
            f.dialogs.answers = {in.byte() % 2 ? Answer::Yes : Answer::No};
        };
        f.model.maindisp_Load();
    }

    void step(bool during_run = false) {
        auto& m = f.model;
        const MainWindowState& s = f.s();
        // The modulus has to match the cases 0 to 16 below. Changing it also changes what an
        // already saved input does.
        const std::uint8_t op = in.byte() % 17;
        // What counts as a change of the inputs: another text, another
        // pattern, or a width item chosen from the enabled menu.
        const auto inputs = [&s] {
            // std::tuple copies the values here. With std::tie the earlier result would refer to
            // the live state and compare equal to it after any change.
            return std::tuple(s.Text2.text, s.Text6.text, s.Option1.value);
        };
        const auto inputs_before = inputs();
        // Read before the operation, which may itself enable or disable the menu.
        const bool menu_enabled = s.set_dat.enabled;
        switch (op) {
            case 0:
                m.user_edits_text(ControlId::Text2, in.text());
                break;
            case 1:
                m.user_edits_text(ControlId::Text6, in.text());
                break;
            case 2:
                m.user_chooses_option(in.byte() % 2 ? ControlId::Option1 : ControlId::Option2);
                break;
            case 3: {
                static constexpr ControlId kItems[] = {ControlId::keta_2, ControlId::keta_3,
                                                       ControlId::keta_4, ControlId::keta_5,
                                                       ControlId::keta_auto};
                m.user_clicks(kItems[in.byte() % 5]);
                break;
            }
            case 4:
                m.user_clicks(ControlId::Command1);
                break;
            case 5:
                m.user_chooses_pattern(static_cast<int>(in.byte() % 18));
                break;
            case 6:
                // Gives -1 to 10, so no item and, with a short list, positions past its end are
                // tried as well.
                m.user_chooses_item(ControlId::List1, static_cast<int>(in.byte() % 12) - 1);
                break;
            case 7:
                m.user_chooses_item(ControlId::List2, static_cast<int>(in.byte() % 12) - 1);
                break;
            case 8:
                m.user_clicks(ControlId::Command2);
                break;
            case 9:
                m.user_clicks(ControlId::Command3);
                break;
            case 10:
                m.user_clicks(ControlId::Command4);
                break;
            case 11:
                if (in.byte() % 8 == 0) m.user_requests_close();
                break;
            case 12: {
                static const Drive kDrives[] = {
                    {"/", "/"}, {"/media/card", "card"}, {"/media/bad", "bad"}};
                m.user_chooses_drive(kDrives[in.byte() % 3]);
                break;
            }
            case 13: {
                static const char* kFolders[] = {"/home/user", "/home/user/sub", "/media/card",
                                                 "/gone"};
                m.user_opens_folder(kFolders[in.byte() % 4]);
                break;
            }
            case 14:
                // The values 0 to 7 are cast directly, so reordering ControlId changes which
                // controls are given the focus.
                m.user_focuses(static_cast<ControlId>(in.byte() % 8));
                break;
            case 15:
                m.user_clicks(ControlId::maindisp);
                break;
            case 16:
                m.user_clicks(ControlId::keta_kotei);
                break;
        }
        // A nested step happens while names and lists may be half changed. The outer step makes
        // the checks once its operation has returned.
        if (during_run) return;
        // The width is not in the compared tuple, so choosing it counts by operation, even when
        // the same item is chosen again.
        const bool inputs_change = inputs() != inputs_before || (op == 3 && menu_enabled);
        if (inputs_change && !m.closing() && (!s.Text3.text.empty() || !s.Text4.text.empty()))
            fail("preview boxes not empty after an input change");
        check();
    }

    void check() {
        const MainWindowState& s = f.s();
        if (s.Label1.caption != "読込ファイル数　" + std::to_string(s.List1.items.size()) + "　個")
            fail("Label1 differs from the size of List1");
        if (s.Label2.caption != "選択ファイル数　" + std::to_string(s.List2.items.size()) + "　個")
            fail("Label2 differs from the size of List2");
        // Joined and sorted, the two lists must equal the last listing. With a, b, c listed and c
        // chosen, a, b and c come out once each; a name held by both lists would make four
        // entries. Two empty lists are accepted whatever the listing was.
        auto both = ModelFixture::items(s.List1);
        const auto second = ModelFixture::items(s.List2);
        both.insert(both.end(), second.begin(), second.end());
        std::sort(both.begin(), both.end());
        auto listed = f.fs.last_listing;
        std::sort(listed.begin(), listed.end());
        if (!both.empty() && both != listed) fail("a listed name is not in exactly one list");
        // Only contents are compared, since names are meant to change. A multiset also notices
        // when one of two equal contents disappears.
        std::multiset<std::string> now;
        for (const auto& [folder, files] : f.fs.folders)
            for (const auto& [name, content] : files) now.insert(content);
        if (now != contents) fail("a file was lost or replaced");
    }
};

}  // namespace
}  // namespace kronabel::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kronabel::testing::Input input(data, size);
    kronabel::testing::Harness harness(input);
    // A step reads at least one byte, so short inputs end by themselves; the limit of 200 bounds
    // long ones. Steps nested in a run are not counted.
    for (int steps = 0; steps < 200 && !input.done(); ++steps) harness.step();
    return 0;
}
