// The Windows main window in this process, under Wine's windowless
// driver: the real controls made from the layout, fed the messages a click
// or a key sends them, and read back through their own messages (rows,
// selection, focus, places, fonts, colours, menu states), with the files
// of a real temporary folder behind them.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "layout/main_layout.h"
#include "platform/error_numbers.h"
#include "platform/win32_drives.h"
#include "platform/win32_file_system.h"
#include "support/fakes.h"
#include "win32/control_ids.h"
#include "win32/main_frame.h"
#include "win32/wide.h"
#include "win32/win32_platform.h"

namespace kronabel::testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using C = ControlId;

// The five text files of the folder, in the list's order, and two photos.
const Names kTexts = {"alpha.TXT", "Beta.TXT", "bravo.TXT", "charlie.TXT", "delta.TXT"};

class TempFolder {
  public:
    explicit TempFolder(const Names& files) {
        path_ = fs::temp_directory_path() /
                native_name("kronabel-window-" + std::to_string(GetCurrentProcessId()) + "-" +
                            std::to_string(++count_));
        fs::create_directories(path_);
        // A name ending in "/" is a folder.
        for (const auto& name : files)
            if (name.back() == '/')
                fs::create_directory(path_ / native_name(name.substr(0, name.size() - 1)));
            else
                std::ofstream(path_ / native_name(name)) << name;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const NativePath& path() const { return path_; }

  private:
    NativePath path_;
    static inline int count_ = 0;
};

// Lets the window's posted messages run.
void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// The keyboard state as a held Ctrl, Shift or Alt leaves it.
void hold(std::initializer_list<int> keys) {
    BYTE state[256] = {};
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
}

class MainWindowTest : public ::testing::Test {
  protected:
    explicit MainWindowTest(const Names& files = Names{}) : folder_(files) {}

    void SetUp() override {
        hold({});
        // The folder's drive and one after it.
        drives_ = std::make_unique<Win32Drives>(
            std::vector<Drive>{{folder_.path().root_path(), "KRONACARD"}, other_drive()},
            folder_.path());
        model_ = std::make_unique<MainWindow>(
            Platform{dialogs_, files_, *drives_, errors_, pump_, windows_, help_, screen_});
        frame_ = std::make_unique<MainFrame>(*model_, *drives_, files_, pump_);
        main_ = frame_->create();
        pump();
    }
    void TearDown() override {
        hold({});
        DestroyWindow(main_);
        pump();
        frame_.reset();
    }

    // A drive letter other than the folder's.
    Drive other_drive() const {
        const wchar_t letter = std::towupper(folder_.path().native()[0]) == L'Q' ? L'R' : L'Q';
        return {NativePath(std::wstring{letter, L':', L'\\'}), ""};
    }

    HWND at(C id) const { return GetDlgItem(main_, kWin32ControlBase + static_cast<int>(id)); }
    static const ControlLayout& layout(C id) {
        return *std::find_if(kMainLayout.begin(), kMainLayout.end(),
                             [&](const auto& c) { return c.id == id; });
    }

    // The rows of a list box as it holds them.
    Names rows(C id) const {
        Names out;
        HWND list = at(id);
        const int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)),
                              L'\0');
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            out.push_back(utf8(text));
        }
        return out;
    }
    Names combo_rows(C id) const {
        Names out;
        HWND box = at(id);
        const int n = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            std::wstring text(static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, i, 0)),
                              L'\0');
            SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            out.push_back(utf8(text));
        }
        return out;
    }
    std::string text_of(C id) const { return utf8(window_text(at(id))); }

    // A press of the left button in the middle of a row of a list, or
    // `below` pixels under its last row.
    void press(C id, int row, int below = 0) {
        HWND list = at(id);
        RECT r{};
        SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        const LPARAM point = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2 + below);
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(list, WM_LBUTTONUP, 0, point);
        pump();
    }
    // A key pressed and let go in the control with the focus, as the
    // message loop hands it on.
    void key(HWND to, WPARAM vk) {
        MSG m{to, WM_KEYDOWN, vk, 1, 0, {}};
        if (!frame_->drops(m) && !frame_->tabs(m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        pump();
        MSG up{to, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001), 0, {}};
        if (!frame_->drops(up)) DispatchMessageW(&up);
        pump();
    }
    void type(HWND to, const std::wstring& letters) {
        for (wchar_t c : letters) SendMessageW(to, WM_CHAR, c, 1);
        pump();
    }
    // Keys by name: "End", "^Down" (with Ctrl), "b" (typed).
    void keys(HWND to, const std::vector<std::string>& names) {
        static const std::vector<std::pair<std::string, WPARAM>> kKeys = {
            {"Up", VK_UP},       {"Down", VK_DOWN},   {"Left", VK_LEFT},  {"Right", VK_RIGHT},
            {"Home", VK_HOME},   {"End", VK_END},     {"PgUp", VK_PRIOR}, {"PgDn", VK_NEXT},
            {"Space", VK_SPACE}, {"Enter", VK_RETURN}};
        for (std::string name : names) {
            const bool ctrl = name[0] == '^', shift = name[0] == '+';
            if (ctrl || shift) name.erase(0, 1);
            const auto it = std::find_if(kKeys.begin(), kKeys.end(),
                                         [&](const auto& k) { return k.first == name; });
            if (name == "Refocus") {  // the focus away and back
                SetFocus(at(C::Text2));
                SetFocus(to);
                pump();
                continue;
            }
            if (it == kKeys.end()) {
                type(to, wide(name));
                continue;
            }
            ctrl ? hold({VK_CONTROL}) : shift ? hold({VK_SHIFT}) : hold({});
            key(to, it->second);
            hold({});
        }
    }

    TempFolder folder_;
    FakeDialogs dialogs_;
    Win32FileSystem files_{folder_.path() / L"journal"};
    std::unique_ptr<Win32Drives> drives_;
    StandardErrorTexts errors_;
    Win32EventPump pump_;
    FakeWindows windows_;
    FakeHelp help_;
    FakeScreen screen_;
    std::unique_ptr<MainWindow> model_;
    std::unique_ptr<MainFrame> frame_;
    HWND main_ = nullptr;
};

// The folder of text files listed at the start.
class FileLists : public MainWindowTest {
  protected:
    FileLists()
        : MainWindowTest({"alpha.TXT", "Beta.TXT", "bravo.TXT", "charlie.TXT", "delta.TXT",
                          "photo.JPG", "shot.JPG", "sub/", "sub/inner.TXT"}) {}
};

TEST_F(FileLists, TheFolderIsListedAtTheStart) {
    EXPECT_EQ(rows(C::List1), kTexts);
    EXPECT_EQ(rows(C::List2), Names{});
    EXPECT_EQ(text_of(C::Combo1), "*.TXT");
}

// Which names a sequence of keys in List1 chooses, in order.
struct KeyCase {
    const char* name;
    std::vector<std::string> keys;
    Names chosen;
};
class FileListKeys : public FileLists, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FileListKeys, ChooseTheNamesAtTheCursor) {
    HWND list = at(C::List1);
    SetFocus(list);
    pump();
    keys(list, GetParam().keys);
    EXPECT_EQ(rows(C::List2), GetParam().chosen);
    // The list box's own selection is never left on a row.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FileListKeys,
    ::testing::Values(
        KeyCase{"FocusShowsTheCursorOnTheFirstRow", {"Space"}, {"alpha.TXT"}},
        KeyCase{"EnterChoosesAsSpaceDoes", {"^Down", "Enter"}, {"Beta.TXT"}},
        KeyCase{"EndGoesToTheLastName", {"End", "Space"}, {"delta.TXT"}},
        KeyCase{"TheCursorStaysOnTheLastRowAsItIsChosenAway",
                {"End", "Space", "Space", "Space"},
                {"delta.TXT", "charlie.TXT", "bravo.TXT"}},
        KeyCase{"HomeAfterEnd", {"End", "Home", "Space"}, {"alpha.TXT"}},
        KeyCase{"CtrlArrowsMoveWithoutChoosing",
                {"^Down", "^Right", "^Down", "^Up", "^Left", "Space"},
                {"Beta.TXT"}},
        KeyCase{"ShiftedArrowsChooseNothing", {"+Down", "+Up", "+Left", "+Right"}, {}},
        KeyCase{"CtrlDownStopsAtTheLastName", {"End", "^Down", "Space"}, {"delta.TXT"}},
        KeyCase{"CtrlUpStopsAtTheFirstName", {"^Up", "^Up", "Space"}, {"alpha.TXT"}},
        KeyCase{"PageDownStopsAtTheLastName", {"PgDn", "Space"}, {"delta.TXT"}},
        KeyCase{"PageUpStopsAtTheFirstName", {"End", "PgUp", "Space"}, {"alpha.TXT"}},
        KeyCase{"PlainArrowsChooseTheFirstName", {"End", "Down", "Up"}, {"alpha.TXT", "Beta.TXT"}},
        KeyCase{"PlainLeftAndRightChooseTooWhenOnlyOneIsLeft",
                {"Left", "Right", "Left", "Right", "Left", "Right"},
                {"alpha.TXT", "Beta.TXT", "bravo.TXT", "charlie.TXT", "delta.TXT"}},
        KeyCase{"ALetterFindsItsNameWhateverItsCase", {"b", "Space"}, {"Beta.TXT"}},
        KeyCase{"AnUpperCaseLetterFindsALowerCaseName", {"C", "Space"}, {"charlie.TXT"}},
        KeyCase{"TheSameLetterAgainStepsOn", {"b", "b", "Space"}, {"bravo.TXT"}},
        KeyCase{"TheSameLetterAgainComesRound", {"b", "b", "b", "Space"}, {"Beta.TXT"}},
        KeyCase{"LettersMakeOneBeginning", {"b", "r", "Space"}, {"bravo.TXT"}},
        KeyCase{"ABeginningNoNameHasLeavesTheCursor", {"^Down", "q", "Space"}, {"Beta.TXT"}},
        KeyCase{"TheCursorStaysWhereItWasWhenTheFocusComesBack",
                {"^Down", "^Down", "Refocus", "Space"},
                {"bravo.TXT"}},
        KeyCase{
            "ANewBeginningStartsAfterTheCursor", {"^Down", "^Down", "b", "Space"}, {"Beta.TXT"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileLists, APressChoosesTheNameUnderItAndNothingBelowTheLast) {
    press(C::List1, 1);
    EXPECT_EQ(rows(C::List2), Names{"Beta.TXT"});
    EXPECT_EQ(rows(C::List1), (Names{"alpha.TXT", "bravo.TXT", "charlie.TXT", "delta.TXT"}));
    EXPECT_EQ(SendMessageW(at(C::List1), LB_GETCURSEL, 0, 0), LB_ERR);
    // Each press counts, also the second of a double click.
    HWND list = at(C::List1);
    RECT r{};
    SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 4, r.top + 2));
    pump();
    EXPECT_EQ(rows(C::List2), (Names{"Beta.TXT", "alpha.TXT"}));
    // A row's height below the last name is no name.
    const auto height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    press(C::List1, 2, height);
    EXPECT_EQ(rows(C::List2), (Names{"Beta.TXT", "alpha.TXT"}));
    EXPECT_EQ(GetFocus(), list);
    // Back from the second list to the end of the first.
    press(C::List2, 0);
    EXPECT_EQ(rows(C::List2), Names{"alpha.TXT"});
    EXPECT_EQ(rows(C::List1), (Names{"bravo.TXT", "charlie.TXT", "delta.TXT", "Beta.TXT"}));
}

TEST_F(FileLists, TheArrowButtonsMoveEveryNameAndEnterPressesAFocusedOne) {
    SendMessageW(at(C::Command2), BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(rows(C::List2), kTexts);
    EXPECT_EQ(rows(C::List1), Names{});
    SetFocus(at(C::Command3));
    key(at(C::Command3), VK_RETURN);
    EXPECT_EQ(rows(C::List1), kTexts);
    // Enter on a focused list chooses; it presses no button.
    SetFocus(at(C::List1));
    key(at(C::List1), VK_RETURN);
    EXPECT_EQ(rows(C::List2), Names{"alpha.TXT"});
}

TEST_F(FileLists, TheCountLabelsFollowTheLists) {
    press(C::List1, 0);
    EXPECT_NE(text_of(C::Label1).find("4"), std::string::npos) << text_of(C::Label1);
    EXPECT_NE(text_of(C::Label2).find("1"), std::string::npos) << text_of(C::Label2);
}

// The pattern box: the keys over the closed box choose at once, rows
// passed over in the open list only when Enter takes one, and Escape puts
// the row back.
TEST_F(FileLists, ThePatternBoxChoosesByKeysAndByItsOpenList) {
    HWND box = at(C::Combo1);
    EXPECT_EQ(combo_rows(C::Combo1).size(), 16u);
    EXPECT_EQ(combo_rows(C::Combo1)[2], "*.JPG");
    SetFocus(box);
    key(box, VK_DOWN);
    key(box, VK_DOWN);
    EXPECT_EQ(text_of(C::Combo1), "*.JPG");
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(rows(C::List1), (Names{"photo.JPG", "shot.JPG"}));
    // Opened, passed over to *.WAV, and closed by Escape: nothing chosen.
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    SendMessageW(box, CB_SETCURSEL, 4, 0);
    SendMessageW(main_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
    EXPECT_EQ(rows(C::List1), (Names{"photo.JPG", "shot.JPG"}));
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    pump();
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(text_of(C::Combo1), "*.JPG");
    // Opened, and *.TXT taken from the list: chosen once.
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    SendMessageW(box, CB_SETCURSEL, 0, 0);
    SendMessageW(main_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
    SendMessageW(main_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(box));
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    pump();
    EXPECT_EQ(text_of(C::Combo1), "*.TXT");
    EXPECT_EQ(rows(C::List1), kTexts);
    // The case button turns the rows to lower case and keeps the row.
    SendMessageW(at(C::Command1), BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(combo_rows(C::Combo1)[0], "*.txt");
    EXPECT_EQ(text_of(C::Command1), model_->state().Command1.caption);
    EXPECT_NE(text_of(C::Command1), "Command1");
    EXPECT_EQ(text_of(C::Combo1), "*.txt");
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
}

// The wheel over a closed drop-down is dropped; over an open one or a list
// it is not. Alt let go after Alt+Down is dropped; Alt alone is not.
TEST_F(FileLists, TheWheelOverAClosedBoxAndAltAfterAChordAreDropped) {
    for (const auto id : {C::Combo1, C::Drive1}) {
        const MSG wheel{at(id), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0, 0, {}};
        EXPECT_TRUE(frame_->drops(wheel)) << static_cast<int>(id);
        // The text field of the pattern box is its child.
        if (HWND field = GetWindow(at(id), GW_CHILD)) {
            const MSG inner{field, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0, 0, {}};
            EXPECT_TRUE(frame_->drops(inner));
        }
    }
    const MSG on_list{at(C::List1), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0, 0, {}};
    EXPECT_FALSE(frame_->drops(on_list));
    SendMessageW(at(C::Combo1), CB_SHOWDROPDOWN, TRUE, 0);
    const MSG open{at(C::Combo1), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0, 0, {}};
    EXPECT_FALSE(frame_->drops(open));
    SendMessageW(at(C::Combo1), CB_SHOWDROPDOWN, FALSE, 0);

    HWND box = at(C::Combo1);
    const auto alt = [&](UINT message, WPARAM vk, LPARAM flags = 0) {
        return frame_->drops(MSG{box, message, vk, flags, 0, {}});
    };
    hold({VK_MENU});
    EXPECT_FALSE(alt(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_FALSE(alt(WM_SYSKEYDOWN, VK_MENU, 1 << 30));  // held: repeated
    EXPECT_FALSE(alt(WM_SYSKEYDOWN, VK_DOWN));
    hold({});
    EXPECT_TRUE(alt(WM_SYSKEYUP, VK_MENU));
    // Alt alone, and each of the two Alt keys.
    for (const WPARAM vk : {VK_MENU, VK_LMENU, VK_RMENU}) {
        hold({VK_MENU});
        EXPECT_FALSE(alt(WM_SYSKEYDOWN, vk));
        hold({});
        EXPECT_FALSE(alt(WM_SYSKEYUP, vk)) << vk;
        hold({VK_MENU});
        EXPECT_FALSE(alt(WM_SYSKEYDOWN, vk));
        EXPECT_FALSE(alt(WM_SYSKEYDOWN, VK_UP));
        hold({});
        EXPECT_TRUE(alt(WM_KEYUP, vk)) << vk;
    }
    // A key without Alt held makes no chord.
    EXPECT_FALSE(alt(WM_KEYDOWN, VK_DOWN));
    EXPECT_FALSE(alt(WM_SYSKEYUP, VK_MENU));
}

// Tab goes round the stops in the layout's order, Shift+Tab back; only the
// chosen option button is one. A preview reached gives the focus on to the
// name box.
TEST_F(FileLists, TabGoesRoundTheStopsInTheLayoutsOrder) {
    const auto focused = [&] {
        HWND focus = GetFocus();
        if (GetParent(focus) != main_) focus = GetParent(focus);
        return static_cast<C>(GetDlgCtrlID(focus) - kWin32ControlBase);
    };
    const auto tabs = [&](std::size_t n, bool back) {
        std::vector<C> out;
        for (std::size_t i = 0; i < n; ++i) {
            back ? hold({VK_SHIFT}) : hold({});
            key(GetFocus(), VK_TAB);
            hold({});
            out.push_back(focused());
        }
        return out;
    };
    EXPECT_EQ(GetFocus(), at(C::Text2));
    EXPECT_EQ(tabs(11, false),
              (std::vector<C>{C::Text6, C::Option1, C::Drive1, C::Dir1, C::List1, C::Command2,
                              C::List2, C::Command3, C::Command4, C::Text2, C::Text6}));
    EXPECT_EQ(tabs(5, true),
              (std::vector<C>{C::Text2, C::Command1, C::Text5, C::Combo1, C::Text2}));
    // The second option chosen: it is the stop, the first is not.
    SendMessageW(at(C::Option2), BM_CLICK, 0, 0);
    pump();
    SetFocus(at(C::Text2));
    EXPECT_EQ(tabs(2, false), (std::vector<C>{C::Option2, C::Drive1}));
    // A text box reached by Tab has its text selected whole; the pattern
    // box too.
    SendMessageW(at(C::Option1), BM_CLICK, 0, 0);
    pump();
    SetWindowTextW(at(C::Text2), L"abc");
    SetFocus(at(C::Command1));
    tabs(1, false);
    ASSERT_EQ(GetFocus(), at(C::Text2));
    DWORD from = 9, to = 9;
    SendMessageW(at(C::Text2), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 3u);
    SetFocus(at(C::Text5));
    tabs(1, false);
    ASSERT_EQ(focused(), C::Command1);
    SetFocus(at(C::Text4));
    pump();
    SetFocus(at(C::Text5));
    tabs(1, true);
    ASSERT_EQ(focused(), C::Combo1);
    const auto selection = SendMessageW(at(C::Combo1), CB_GETEDITSEL, 0, 0);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 5);  // *.TXT
    // Tab with Ctrl or Alt held is left alone, as are keys other than Tab.
    for (const int held : {VK_CONTROL, VK_MENU}) {
        hold({held});
        EXPECT_FALSE(frame_->tabs(MSG{GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}}));
    }
    hold({});
    EXPECT_FALSE(frame_->tabs(MSG{GetFocus(), WM_KEYDOWN, VK_DOWN, 1, 0, {}}));
    EXPECT_FALSE(frame_->tabs(MSG{GetFocus(), WM_KEYUP, VK_TAB, 1, 0, {}}));
    EXPECT_FALSE(frame_->tabs(MSG{at(C::List1), WM_KEYDOWN, VK_RETURN, 1, 0, {}}));
    // With no control focused, Tab is left to the dialog manager.
    SetFocus(main_);
    EXPECT_FALSE(frame_->tabs(MSG{main_, WM_KEYDOWN, VK_TAB, 1, 0, {}}));
}

// Every control at its place in the layout at 96 DPI (twips rounded to the
// nearest pixel), in its font, size and weight; the lists' rows a line of
// their font high.
TEST_F(FileLists, TheControlsStandWhereTheLayoutPutsThemInItsFonts) {
    const auto px = [](int twips) { return (twips * 96 + 720) / 1440; };
    for (const auto& c : kMainLayout) {
        SCOPED_TRACE(c.name);
        HWND w = at(c.id);
        ASSERT_NE(w, nullptr);
        RECT r{};
        GetWindowRect(w, &r);
        MapWindowPoints(HWND_DESKTOP, main_, reinterpret_cast<POINT*>(&r), 2);
        if (c.id == C::Line1) {
            const auto& line = model_->state().Line1;
            EXPECT_EQ(r.left, px(line.x1));
            EXPECT_EQ(r.top, px(line.y1));
            EXPECT_EQ(r.right, px(line.x2));
        } else if (c.id != C::Label3) {
            EXPECT_EQ(r.left, px(c.left));
            EXPECT_EQ(r.top, px(c.top));
        }
        if (c.kind == Kind::Line) {
            EXPECT_EQ(r.bottom - r.top, 1);
        } else if (c.kind != Kind::Label && c.kind != Kind::Combo && c.kind != Kind::DriveList) {
            EXPECT_EQ(r.right - r.left, px(c.width));
            EXPECT_EQ(r.bottom - r.top, px(c.height));
        } else if (c.kind == Kind::Label && c.id != C::Label3) {
            EXPECT_EQ(r.right - r.left, px(c.width));
            EXPECT_GE(r.bottom - r.top, px(c.height));
        }
        if (!c.font) continue;
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_EQ(utf8(font.lfFaceName), c.font);
        EXPECT_EQ(font.lfHeight, -MulDiv(static_cast<int>(c.points * 100), 96, 7200));
        EXPECT_EQ(font.lfWeight, c.bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(font.lfItalic != 0, c.italic);
        EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    }
    for (const auto id : {C::List1, C::List2, C::Dir1}) {
        HWND list = at(id);
        HDC dc = GetDC(list);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
        TEXTMETRICW m{};
        GetTextMetricsW(dc, &m);
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        const int line = m.tmHeight + m.tmExternalLeading;
        EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0),
                  id == C::Dir1 ? std::max(line + 2, 18) : line);
    }
    // The drop-downs open to a list about 2400 twips high below the box.
    for (const auto id : {C::Combo1, C::Drive1}) {
        RECT dropped{};
        SendMessageW(at(id), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        RECT closed{};
        GetWindowRect(at(id), &closed);
        // The window's height less the closed box's own, within its
        // borders.
        EXPECT_NEAR(dropped.bottom - dropped.top + (closed.bottom - closed.top),
                    px(layout(id).height) + px(2400), 4)
            << layout(id).name;
    }
    // A fixed single border with a title bar, a close box and a minimise
    // button; files may be dropped on it.
    const LONG style = GetWindowLongW(main_, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX));
    EXPECT_TRUE(GetWindowLongW(main_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    // The inner area as laid out.
    RECT inner{};
    GetClientRect(main_, &inner);
    EXPECT_EQ(inner.right, kInnerWidthPx);
    EXPECT_EQ(inner.bottom, kInnerHeightPx);
    // The progress line is hidden, the others shown.
    EXPECT_FALSE(IsWindowVisible(at(C::Text1)));
    EXPECT_TRUE(IsWindowVisible(at(C::List1)));
    // Each label as high as the lines its text wraps to in its font at its
    // width, and never lower than laid out.
    for (const auto& c : kMainLayout) {
        if (c.kind != Kind::Label || c.id == C::Label3) continue;
        HWND label = at(c.id);
        const std::wstring text = window_text(label);
        RECT lines{0, 0, px(c.width), 0};
        HDC dc = GetDC(label);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
        DrawTextW(dc, text.c_str(), -1, &lines, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
        SelectObject(dc, old);
        ReleaseDC(label, dc);
        RECT r{};
        GetWindowRect(label, &r);
        EXPECT_EQ(r.bottom - r.top, std::max<LONG>(px(c.height), lines.bottom)) << c.name;
    }
    // The count labels' captions wrap: they grew.
    RECT count{};
    GetWindowRect(at(C::Label1), &count);
    EXPECT_GT(count.bottom - count.top, px(layout(C::Label1).height)) << text_of(C::Label1);
    // The folder label as wide as its text.
    HWND label = at(C::Label3);
    RECT lr{};
    GetWindowRect(label, &lr);
    EXPECT_GT(lr.right - lr.left, 2);
}

// Each control's text colour and background as its layout gives them.
TEST_F(FileLists, TheControlsAreInTheirColours) {
    HDC dc = GetDC(main_);
    for (const auto& c : kMainLayout) {
        if (c.kind == Kind::Line || c.kind == Kind::Button) continue;
        SCOPED_TRACE(c.name);
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(4, 5, 6));
        const UINT message =
            c.kind == Kind::Label || c.kind == Kind::Option || c.kind == Kind::Group ||
                    c.kind == Kind::MultiLine || c.kind == Kind::CaptionBox
                ? WM_CTLCOLORSTATIC
            : c.kind == Kind::List || c.kind == Kind::FolderList ? WM_CTLCOLORLISTBOX
                                                                 : WM_CTLCOLOREDIT;
        HWND from = at(c.id);
        if (c.kind == Kind::Combo) from = GetWindow(from, GW_CHILD);
        const auto brush = SendMessageW(main_, message, reinterpret_cast<WPARAM>(dc),
                                        reinterpret_cast<LPARAM>(from));
        if (c.fore >= 0) {
            EXPECT_EQ(GetTextColor(dc), colour_of(c.fore));
        }
        if (c.back >= 0) {
            EXPECT_EQ(GetBkColor(dc), colour_of(c.back));
            LOGBRUSH b{};
            GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof b, &b);
            EXPECT_EQ(b.lbColor, colour_of(c.back));
        } else if (message == WM_CTLCOLORSTATIC || c.back == kButtonFace) {
            EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
        } else if (c.fore >= 0) {
            EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
        }
    }
    ReleaseDC(main_, dc);
}

// The folder list: the drive's root as "X:", the folders down to the
// current one, then its subfolders; a double click opens one. The drive
// list names the drive by its letter and label.
TEST_F(FileLists, TheFolderAndDriveListsShowTheFoldersAndOpenOne) {
    const Names shown = rows(C::Dir1);
    ASSERT_GE(shown.size(), 3u);
    std::string root = display_name(folder_.path().root_name());
    root[0] = static_cast<char>(std::toupper(root[0]));
    EXPECT_EQ(shown.front(), root);
    EXPECT_EQ(shown.back(), "sub");
    const auto current = SendMessageW(at(C::Dir1), LB_GETCURSEL, 0, 0);
    EXPECT_EQ(shown[static_cast<std::size_t>(current)], display_name(folder_.path().filename()));
    std::string drive = display_name(folder_.path().root_name());
    drive[0] = static_cast<char>(std::tolower(drive[0]));
    std::string other = display_name(other_drive().root).substr(0, 2);
    other[0] = static_cast<char>(std::tolower(other[0]));
    EXPECT_EQ(combo_rows(C::Drive1), (Names{drive + " [KRONACARD]", other}));
    EXPECT_EQ(SendMessageW(at(C::Drive1), CB_GETCURSEL, 0, 0), 0);
    // A double click on "sub".
    HWND dir = at(C::Dir1);
    RECT r{};
    SendMessageW(dir, LB_GETITEMRECT, shown.size() - 1, reinterpret_cast<LPARAM>(&r));
    const LPARAM point = MAKELPARAM(r.left + 20, (r.top + r.bottom) / 2);
    SendMessageW(dir, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(dir, WM_LBUTTONUP, 0, point);
    SendMessageW(dir, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    SendMessageW(dir, WM_LBUTTONUP, 0, point);
    pump();
    EXPECT_EQ(rows(C::List1), Names{"inner.TXT"});
    EXPECT_EQ(rows(C::Dir1).back(), "sub");
    EXPECT_EQ(SendMessageW(dir, LB_GETCURSEL, 0, 0),
              static_cast<LRESULT>(rows(C::Dir1).size() - 1));
}

// The text boxes tell the model what is typed, and show what it keeps;
// the option buttons choose the pattern.
TEST_F(FileLists, TypedTextAndTheOptionButtonsReachTheModel) {
    // Typed, the name box takes 8 characters and the start number 5.
    for (const auto& [id, most] : {std::pair{C::Text2, 8}, std::pair{C::Text6, 5}}) {
        SetFocus(at(id));
        type(at(id), L"123456789012");
        EXPECT_EQ(text_of(id).size(), static_cast<std::size_t>(most)) << text_of(id);
        SetWindowTextW(at(id), L"");
    }
    SetWindowTextW(at(C::Text2), L"写真");
    pump();
    EXPECT_EQ(model_->state().Text2.text, "写真");
    SetWindowTextW(at(C::Text6), L"7");
    pump();
    EXPECT_EQ(model_->state().Text6.text, "7");
    // A letter in the start number is refused, and the box emptied.
    SetWindowTextW(at(C::Text6), L"7a");
    pump();
    EXPECT_EQ(model_->state().Text6.text, "");
    EXPECT_EQ(text_of(C::Text6), "");
    SendMessageW(at(C::Option2), BM_CLICK, 0, 0);
    pump();
    EXPECT_TRUE(model_->state().Option2.value);
    EXPECT_EQ(SendMessageW(at(C::Option2), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(at(C::Option1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_FALSE(IsWindowEnabled(at(C::Text6)));
    SendMessageW(at(C::Option1), BM_CLICK, 0, 0);
    pump();
    EXPECT_TRUE(model_->state().Option1.value);
    EXPECT_EQ(SendMessageW(at(C::Option1), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(at(C::Option2), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(IsWindowEnabled(at(C::Text6)));
}

// The menus: a width chosen is checked, as are the photo order and the
// companions when chosen; the undo item enabled only after a run; the
// start button runs.
TEST_F(FileLists, TheMenusShowTheModelsChecksAndARunItsUndo) {
    HMENU menu = GetMenu(main_);
    const auto state = [&](C item) {
        return GetMenuState(menu, kWin32MenuBase + static_cast<int>(item), MF_BYCOMMAND);
    };
    const auto menu_text = [&](C item) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, kWin32MenuBase + static_cast<int>(item), text, 64, MF_BYCOMMAND);
        return utf8(text);
    };
    EXPECT_TRUE(state(C::keta_auto) & MF_CHECKED);
    EXPECT_FALSE(state(C::keta_3) & MF_CHECKED);
    EXPECT_TRUE(state(C::modosu) & MF_GRAYED);
    SendMessageW(main_, WM_COMMAND, kWin32MenuBase + static_cast<int>(C::keta_3), 0);
    pump();
    EXPECT_TRUE(state(C::keta_3) & MF_CHECKED);
    EXPECT_FALSE(state(C::keta_auto) & MF_CHECKED);
    EXPECT_EQ(text_of(C::Label8).empty(), false);
    EXPECT_FALSE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED);
    // Letters take no width: the 設定 menu is greyed, the others not.
    SendMessageW(at(C::Option2), BM_CLICK, 0, 0);
    EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_GRAYED);
    SendMessageW(at(C::Option1), BM_CLICK, 0, 0);
    EXPECT_FALSE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(state(C::satsuei_jun) & MF_CHECKED);
    SendMessageW(main_, WM_COMMAND, kWin32MenuBase + static_cast<int>(C::satsuei_jun), 0);
    EXPECT_TRUE(state(C::satsuei_jun) & MF_CHECKED);
    EXPECT_FALSE(state(C::kanren) & MF_CHECKED);
    SendMessageW(main_, WM_COMMAND, kWin32MenuBase + static_cast<int>(C::kanren), 0);
    EXPECT_TRUE(state(C::kanren) & MF_CHECKED);
    EXPECT_EQ(menu_text(C::kanren), "関連ファイルも同じ名前にする");
    SendMessageW(at(C::Command2), BM_CLICK, 0, 0);
    SetWindowTextW(at(C::Text2), L"x");
    SendMessageW(at(C::Command4), BM_CLICK, 0, 0);
    pump();
    EXPECT_TRUE(fs::exists(folder_.path() / L"x001.TXT")) << folder_.path();
    EXPECT_FALSE(state(C::modosu) & MF_GRAYED);
    EXPECT_EQ(dialogs_.shown.back().text, "変換が終了しました。");
}

// A folder dropped on the window is opened; a file opens its folder.
TEST_F(FileLists, AFolderOrAFileDroppedOnTheWindowOpensIt) {
    fs::create_directory(folder_.path() / L"dropped");
    std::ofstream(folder_.path() / L"dropped" / L"one.TXT") << "1";
    const auto drop = [&](const NativePath& path) {
        const std::wstring name = path.native();
        const std::size_t bytes = sizeof(DROPFILES) + (name.size() + 2) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GHND, bytes);
        auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
        files->pFiles = sizeof(DROPFILES);
        files->fWide = TRUE;
        std::copy(name.begin(), name.end(),
                  reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(files) + sizeof(DROPFILES)));
        GlobalUnlock(memory);
        SendMessageW(main_, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
        pump();
    };
    drop(folder_.path() / L"dropped");
    EXPECT_EQ(rows(C::List1), Names{"one.TXT"});
    drop(folder_.path() / L"alpha.TXT");
    EXPECT_EQ(rows(C::List1), kTexts);
    drop(folder_.path() / L"missing");
    EXPECT_EQ(rows(C::List1), kTexts);
}

// Closing asks the model; the window goes only if it agrees.
TEST_F(FileLists, CloseEndsTheWindow) {
    SendMessageW(main_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(main_));
    MSG m;
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// A list longer than it shows: the page keys move by what is in view less
// one, and the list scrolls to keep the cursor in view.
class LongList : public MainWindowTest {
  protected:
    static Names forty() {
        Names out;
        for (int k = 1; k <= 40; ++k)
            out.push_back("n" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".TXT");
        return out;
    }
    LongList() : MainWindowTest(forty()) {}
    int top() const { return static_cast<int>(SendMessageW(at(C::List1), LB_GETTOPINDEX, 0, 0)); }
    int visible() const {
        RECT r{};
        GetClientRect(at(C::List1), &r);
        return static_cast<int>(r.bottom / SendMessageW(at(C::List1), LB_GETITEMHEIGHT, 0, 0));
    }
    // The name the cursor is on, found by choosing it (and putting it back
    // where it was, at the end of the list).
    std::string at_cursor() {
        keys(at(C::List1), {"Space"});
        const Names chosen = rows(C::List2);
        return chosen.empty() ? "" : chosen.back();
    }
};

TEST_F(LongList, PageKeysMoveByAPageAndTheListScrollsToTheCursor) {
    HWND list = at(C::List1);
    SetFocus(list);
    pump();
    const int shown = visible(), page = shown - 1;
    ASSERT_GT(page, 3);
    ASSERT_LT(shown, 20);
    keys(list, {"PgDn"});
    EXPECT_EQ(top(), 0);
    keys(list, {"PgDn"});
    // The cursor two pages down, on the list's last row in view.
    EXPECT_EQ(top(), 2 * page - shown + 1);
    EXPECT_EQ(at_cursor(), forty()[static_cast<std::size_t>(2 * page)]);
    // One name fewer now; the cursor on the row that took its place.
    keys(list, {"PgUp"});
    EXPECT_EQ(at_cursor(), forty()[static_cast<std::size_t>(page)]);
    keys(list, {"End"});
    EXPECT_EQ(top(), 38 - shown);
    keys(list, {"Home"});
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(at_cursor(), "n01.TXT");
    // The wheel and the scroll bar scroll the list as the list box does.
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    const int wheeled = top();
    EXPECT_GT(wheeled, 0);
    SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(top(), wheeled + 1);
    // Typed: the cursor's row comes into view at the bottom.
    keys(list, {"n", "3", "5"});
    const Names left = rows(C::List1);
    const auto row = std::find(left.begin(), left.end(), "n35.TXT") - left.begin();
    EXPECT_EQ(top(), row - shown + 1);
    EXPECT_EQ(at_cursor(), "n35.TXT");
}

// A name the list cuts short shows whole in a tip over its row while the
// pointer is on it; a name that fits shows none.
class LongNames : public MainWindowTest {
  protected:
    LongNames() : MainWindowTest({long_name(), "short.TXT"}) {}
    static std::string long_name() { return std::string(60, 'L') + ".TXT"; }
    // The list's tip window while it shows.
    static HWND tip() {
        HWND found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM out) -> BOOL {
                wchar_t kind[64] = {};
                GetClassNameW(w, kind, 64);
                if (std::wstring(kind) == TOOLTIPS_CLASSW && IsWindowVisible(w)) {
                    *reinterpret_cast<HWND*>(out) = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    void hover(int row) {
        RECT r{};
        SendMessageW(at(C::List1), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        SendMessageW(at(C::List1), WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 5, r.top + 2));
        pump();
    }
};

TEST_F(LongNames, ACutNameShowsWholeInATip) {
    ASSERT_EQ(rows(C::List1), (Names{long_name(), "short.TXT"}));
    EXPECT_EQ(tip(), nullptr);
    hover(0);
    HWND shown = tip();
    ASSERT_NE(shown, nullptr);
    wchar_t text[256] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = at(C::List1);
    tool.uId = reinterpret_cast<UINT_PTR>(at(C::List1));
    tool.lpszText = text;
    SendMessageW(shown, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(utf8(text), long_name());
    // An ampersand in a name shows as it stands.
    EXPECT_TRUE(GetWindowLongW(shown, GWL_STYLE) & TTS_NOPREFIX);
    // Over its row, 2 pixels in from the list's own left edge.
    RECT at_tip{}, row{};
    GetWindowRect(shown, &at_tip);
    SendMessageW(at(C::List1), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    MapWindowPoints(at(C::List1), HWND_DESKTOP, reinterpret_cast<POINT*>(&row), 2);
    EXPECT_NEAR(at_tip.top, row.top, 2);
    EXPECT_NEAR(at_tip.left, row.left, 2);
    hover(0);  // the same row again: still shown
    EXPECT_EQ(tip(), shown);
    hover(1);
    EXPECT_EQ(tip(), nullptr);
    for (const UINT gone : {WM_MOUSELEAVE, WM_MOUSEWHEEL, WM_VSCROLL, WM_LBUTTONDOWN}) {
        hover(0);
        ASSERT_NE(tip(), nullptr);
        SendMessageW(at(C::List1), gone, 0, MAKELPARAM(1, 200));
        pump();
        EXPECT_EQ(tip(), nullptr) << gone;
    }
    // Below the last row: none.
    hover(0);
    SendMessageW(at(C::List1), WM_MOUSEMOVE, 0, MAKELPARAM(5, 200));
    pump();
    EXPECT_EQ(tip(), nullptr);
    // A name taken out of the list takes its tip away.
    hover(0);
    SendMessageW(at(C::Command2), BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(tip(), nullptr);
}

// Moved to a monitor of 144 DPI: every control at its place and in its
// font at that DPI, the folder rows at least an icon high; the window
// where the system puts it.
TEST_F(FileLists, AMoveTo144DpiLaysTheWindowOutAgain) {
    RECT suggested{10, 20, 700, 500};
    SendMessageW(main_, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    pump();
    const auto px = [](int twips) { return MulDiv(twips, 144, 1440); };
    for (const auto& c : kMainLayout) {
        if (c.id == C::Label3 || c.id == C::Line1) continue;
        SCOPED_TRACE(c.name);
        RECT r{};
        GetWindowRect(at(c.id), &r);
        MapWindowPoints(HWND_DESKTOP, main_, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, px(c.left));
        EXPECT_EQ(r.top, px(c.top));
        EXPECT_EQ(r.right - r.left, px(c.width));
        if (c.kind == Kind::Combo || c.kind == Kind::DriveList) {
            // A drop-down is as high as its own font makes it.
        } else if (c.kind == Kind::Label) {
            EXPECT_GE(r.bottom - r.top, px(c.height));
        } else {
            EXPECT_EQ(r.bottom - r.top, px(c.height));
        }
        if (!c.font) continue;
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(at(c.id), WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(font.lfHeight, -MulDiv(static_cast<int>(c.points * 100), 144, 7200));
    }
    const auto& line = model_->state().Line1;
    RECT l{};
    GetWindowRect(at(C::Line1), &l);
    MapWindowPoints(HWND_DESKTOP, main_, reinterpret_cast<POINT*>(&l), 2);
    EXPECT_EQ(l.left, px(line.x1));
    EXPECT_EQ(l.right, px(line.x2));
    EXPECT_EQ(l.bottom - l.top, 1);
    HWND dir = at(C::Dir1);
    HDC dc = GetDC(dir);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dir, WM_GETFONT, 0, 0)));
    TEXTMETRICW m{};
    GetTextMetricsW(dc, &m);
    SelectObject(dc, old);
    ReleaseDC(dir, dc);
    EXPECT_EQ(SendMessageW(dir, LB_GETITEMHEIGHT, 0, 0),
              std::max<LONG>(m.tmHeight + m.tmExternalLeading + 2, 27));
    RECT w{};
    GetWindowRect(main_, &w);
    EXPECT_EQ(w.left, 10);
    EXPECT_EQ(w.top, 20);
    EXPECT_EQ(w.right, 700);
    EXPECT_EQ(w.bottom, 500);
}

// The drive's root opened: it is the folder list's only open row, named
// by its drive, and chosen.
TEST_F(FileLists, TheDrivesRootIsOneRow) {
    const NativePath root = folder_.path().root_path();
    model_->user_opens_folder_from_outside(root);
    pump();
    const Names shown = rows(C::Dir1);
    ASSERT_FALSE(shown.empty());
    std::string drive = display_name(folder_.path().root_name());
    drive[0] = static_cast<char>(std::toupper(drive[0]));
    EXPECT_EQ(shown.front(), drive);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "."), 0);
    EXPECT_EQ(SendMessageW(at(C::Dir1), LB_GETCURSEL, 0, 0), 0);
}

// What the window draws itself, read from the pixels of a bitmap.
class Drawn {
  public:
    Drawn(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        std::fill(bits_, bits_ + width * height, kUnpainted);
    }
    ~Drawn() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Drawn(const Drawn&) = delete;
    Drawn& operator=(const Drawn&) = delete;
    static constexpr std::uint32_t kUnpainted = 0x00FF00FF;
    HDC dc() const { return dc_; }
    COLORREF at(int x, int y) const {
        const std::uint32_t p = bits_[y * width_ + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // How many pixels of the area are not `colour`.
    int other_than(COLORREF colour, RECT area) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += at(x, y) != colour;
        return n;
    }
    // The first column from the left with a pixel that is not `colour`.
    int first_column_other_than(COLORREF colour) const {
        for (int x = 0; x < width_; ++x)
            for (int y = 0; y < height_; ++y)
                if (at(x, y) != colour) return x;
        return -1;
    }

  private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    std::uint32_t* bits_ = nullptr;
};

// One item drawn as the window draws it on WM_DRAWITEM.
void draw_item(HWND main, HWND control, UINT type, UINT row, UINT state, const Drawn& into,
               RECT area) {
    DRAWITEMSTRUCT item{};
    item.CtlType = type;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    item.itemID = row;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = control;
    item.hDC = into.dc();
    item.rcItem = area;
    // In the control's font, as a control hands its items over to be drawn.
    HGDIOBJ old =
        SelectObject(into.dc(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SendMessageW(main, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    SelectObject(into.dc(), old);
}

TEST_F(FileLists, AButtonIsDrawnInItsColourRaisedOrPressedWithItsCaptionAndFocus) {
    const RECT area{0, 0, 60, 30};
    const COLORREF back = colour_of(layout(C::Command2).back);
    Drawn plain(60, 30), pressed(60, 30), focused(60, 30);
    draw_item(main_, at(C::Command2), ODT_BUTTON, 0, 0, plain, area);
    draw_item(main_, at(C::Command2), ODT_BUTTON, 0, ODS_SELECTED, pressed, area);
    draw_item(main_, at(C::Command2), ODT_BUTTON, 0, ODS_FOCUS, focused, area);
    EXPECT_EQ(plain.at(8, 8), back);
    // The caption "→" in the middle, none at the sides.
    EXPECT_GT(plain.other_than(back, RECT{20, 6, 40, 24}), 0);
    EXPECT_EQ(plain.other_than(back, RECT{4, 6, 12, 24}), 0);
    // The caption on the button's own colour: no box of the text's
    // background behind it.
    EXPECT_EQ(plain.other_than(RGB(255, 255, 255), RECT{6, 6, 54, 24}), 48 * 18);
    // Raised and pressed differ at the edge.
    EXPECT_NE(plain.at(1, 1), pressed.at(1, 1));
    EXPECT_NE(plain.at(0, 0), RGB(0xFF, 0, 0xFF));
    // The focus frame 4 pixels in, only when focused.
    EXPECT_EQ(plain.other_than(back, RECT{6, 4, 54, 5}), 0);
    EXPECT_GT(focused.other_than(back, RECT{6, 4, 54, 5}), 0);
    Drawn other(60, 30);
    draw_item(main_, at(C::Command1), ODT_BUTTON, 0, 0, other, area);
    EXPECT_EQ(other.at(8, 8), colour_of(layout(C::Command1).back));
}

TEST_F(FileLists, TheFolderRowsAreIndentedByDepthAndTheChosenOneHighlighted) {
    HWND dir = at(C::Dir1);
    const Names shown = rows(C::Dir1);
    ASSERT_GE(shown.size(), 3u);
    const COLORREF window = GetSysColor(COLOR_WINDOW), highlight = GetSysColor(COLOR_HIGHLIGHT);
    const RECT area{0, 0, 200, 20};
    Drawn root(200, 20), deeper(200, 20), chosen(200, 20), focused(200, 20), none(200, 20);
    draw_item(main_, dir, ODT_LISTBOX, 0, 0, root, area);
    draw_item(main_, dir, ODT_LISTBOX, 2, 0, deeper, area);
    draw_item(main_, dir, ODT_LISTBOX, 0, ODS_SELECTED, chosen, area);
    draw_item(main_, dir, ODT_LISTBOX, 0, ODS_FOCUS, focused, area);
    draw_item(main_, dir, ODT_LISTBOX, static_cast<UINT>(shown.size()), 0, none, area);
    // Row 2 lies two folders deeper: 16 pixels further in.
    EXPECT_EQ(deeper.first_column_other_than(window) - root.first_column_other_than(window), 16);
    EXPECT_EQ(root.at(199, 10), window);
    EXPECT_EQ(chosen.at(199, 10), highlight);
    EXPECT_EQ(root.other_than(window, RECT{0, 0, 200, 1}), 0);
    EXPECT_GT(focused.other_than(window, RECT{0, 0, 200, 1}), 0);
    EXPECT_EQ(none.at(10, 10), RGB(0xFF, 0, 0xFF));  // no such row: nothing drawn
    // The name after the icon, in the highlight's text colour when chosen,
    // its letters on the highlight itself: as many pixels as they take on
    // the window's colour.
    const RECT name{22, 0, 200, 20};
    EXPECT_GT(root.other_than(window, name), 0);
    EXPECT_GT(chosen.other_than(highlight, name), 0);
    EXPECT_LT(chosen.other_than(GetSysColor(COLOR_HIGHLIGHTTEXT), name), 178 * 20);
    EXPECT_EQ(chosen.other_than(highlight, name), root.other_than(window, name));
    // Before each name a folder's icon (open down to the current folder,
    // closed below it, where the system's icons differ).
    const int current = static_cast<int>(SendMessageW(dir, LB_GETCURSEL, 0, 0));
    const int closed_row = static_cast<int>(shown.size()) - 1;
    ASSERT_GT(closed_row, current);
    Drawn closed(200, 20);
    draw_item(main_, dir, ODT_LISTBOX, static_cast<UINT>(closed_row), 0, closed, area);
    // A subfolder one deeper than the current folder.
    EXPECT_EQ(closed.first_column_other_than(window) - root.first_column_other_than(window),
              (current + 1) * 8);
    const int open_x = 2, closed_x = 2 + (current + 1) * 8;
    EXPECT_GT(root.other_than(window, RECT{open_x, 2, open_x + 16, 18}), 16);
    EXPECT_GT(closed.other_than(window, RECT{closed_x, 2, closed_x + 16, 18}), 16);
}

TEST_F(FileLists, TheFileRowsAreDrawnWithTheCursorOnlyWhileTheListHasTheFocus) {
    HWND list = at(C::List1);
    const COLORREF back = colour_of(layout(C::List1).back);
    const RECT area{0, 0, 150, 16};
    SetFocus(list);
    pump();
    Drawn cursor(150, 16), other(150, 16), unfocused(150, 16), empty(150, 16);
    draw_item(main_, list, ODT_LISTBOX, 0, 0, cursor, area);
    draw_item(main_, list, ODT_LISTBOX, 1, 0, other, area);
    SetFocus(at(C::Text2));
    draw_item(main_, list, ODT_LISTBOX, 0, 0, unfocused, area);
    draw_item(main_, list, ODT_LISTBOX, static_cast<UINT>(-1), 0, empty, area);
    EXPECT_GT(cursor.other_than(back, RECT{0, 0, 150, 1}), 0);
    EXPECT_EQ(other.other_than(back, RECT{0, 0, 150, 1}), 0);
    EXPECT_EQ(unfocused.other_than(back, RECT{0, 0, 150, 1}), 0);
    EXPECT_EQ(empty.other_than(back, area), 0);
    // The name drawn 2 pixels in, in the list's font and text colour, an
    // ampersand as it stands.
    const auto same = [&](const Drawn& drawn, const wchar_t* name) {
        Drawn expected(150, 16);
        HBRUSH brush = CreateSolidBrush(back);
        FillRect(expected.dc(), &area, brush);
        DeleteObject(brush);
        HGDIOBJ old = SelectObject(expected.dc(),
                                   reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
        SetBkMode(expected.dc(), TRANSPARENT);
        SetTextColor(expected.dc(), GetSysColor(COLOR_WINDOWTEXT));
        RECT text = area;
        text.left += 2;
        DrawTextW(expected.dc(), name, -1, &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(expected.dc(), old);
        for (int x = 0; x < 150; ++x)
            for (int y = 0; y < 16; ++y)
                if (drawn.at(x, y) != expected.at(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(same(other, L"Beta.TXT"));
    const auto row = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a&b.TXT"));
    Drawn ampersand(150, 16);
    draw_item(main_, list, ODT_LISTBOX, static_cast<UINT>(row), 0, ampersand, area);
    EXPECT_TRUE(same(ampersand, L"a&b.TXT"));
}

// The rule under the menu bar is a line of the window text's colour.
TEST_F(FileLists, TheRuleIsABlackLine) {
    EXPECT_EQ(GetWindowLongW(at(C::Line1), GWL_STYLE) & SS_TYPEMASK, SS_BLACKRECT);
    // No frame takes a pixel of it: its inside is the whole line.
    RECT outer{}, inner{};
    GetWindowRect(at(C::Line1), &outer);
    GetClientRect(at(C::Line1), &inner);
    EXPECT_EQ(inner.right, outer.right - outer.left);
    EXPECT_EQ(inner.bottom, outer.bottom - outer.top);
}

}  // namespace
}  // namespace kronabel::testing
