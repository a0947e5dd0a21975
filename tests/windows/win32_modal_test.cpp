// The Windows program's modal windows in this process, under Wine's
// windowless driver: the message boxes and the question with details, the
// details window, the about and quick manual windows, and the event pump.
// Each window is read and answered from a timer that runs in its own
// modal loop, as a person would answer it.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/run_preview.h"
#include "layout/small_windows.h"
#include "win32/small_frame.h"
#include "win32/wide.h"
#include "win32/win32_platform.h"

namespace kronabel::testing {
namespace {

// The steps a person takes in the modal windows of this thread, run from
// a timer inside their modal loops: each step is tried again at every tick
// until it says it is done (its window was there), then the next.
class Steps {
  public:
    explicit Steps(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, tick);
    }
    ~Steps() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    bool done() const { return next_ == steps_.size(); }

  private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        Steps* self = current_;
        if (!self || self->busy_ || self->done()) return;
        self->busy_ = true;
        if (self->steps_[self->next_]()) ++self->next_;
        self->busy_ = false;
    }
    std::vector<std::function<bool()>> steps_;
    std::size_t next_ = 0;
    UINT_PTR timer_ = 0;
    bool busy_ = false;
    static inline Steps* current_ = nullptr;
};

// The visible window of this thread that `owner` owns, if any.
HWND shown_over(HWND owner) {
    struct Search {
        HWND owner, found;
    } search{owner, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM l) -> BOOL {
            auto* s = reinterpret_cast<Search*>(l);
            if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == s->owner) {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A plain window to own the modal ones.
HWND make_owner() {
    static const bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = DefWindowProcW;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"KronabelTestOwner";
        return RegisterClassW(&c) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND owner = CreateWindowExW(0, L"KronabelTestOwner", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 600,
                                 400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(owner, SW_SHOW);
    return owner;
}

std::vector<HWND> children(HWND window) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

std::wstring class_of(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

RECT rect_in(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class Modal : public ::testing::Test {
  protected:
    void SetUp() override { owner_ = make_owner(); }
    void TearDown() override { DestroyWindow(owner_); }
    HWND owner_ = nullptr;
};

// What a message box shows: its text, the buttons, which is the default,
// whether it has an icon; and the answer its pressed button gives.
struct BoxCase {
    const char* name;
    Buttons buttons;
    Icon icon;
    Answer default_button;
    int press;  // IDYES, IDNO or IDOK
    std::vector<int> shown_buttons;
    int default_id;
    Answer answer;
};
class MessageBoxes : public Modal, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxes, ShowTheButtonsIconAndDefaultAndAnswer) {
    const BoxCase& c = GetParam();
    Win32Dialogs dialogs;
    dialogs.set_owner(owner_);
    Message message{"変換が終了しました。"};
    message.title = "変換終了のお知らせです、長い題名";
    message.buttons = c.buttons;
    message.icon = c.icon;
    message.default_button = c.default_button;
    std::vector<int> buttons;
    int default_id = 0;
    bool icon = false, text = false, owner_enabled = true;
    LONG width = 0, buttons_middle = 0, inner_middle = 0;
    int title_width = 0;
    Steps steps({[&] {
        HWND box = shown_over(owner_);
        if (!box) return false;
        owner_enabled = IsWindowEnabled(owner_);
        RECT r{};
        GetWindowRect(box, &r);
        width = r.right - r.left;
        // The title in the caption font, as the box must at least fit it.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
        HDC dc = GetDC(box);
        HGDIOBJ old = SelectObject(dc, font);
        const std::wstring title = window_text(box);
        SIZE size{};
        GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(box, dc);
        DeleteObject(font);
        title_width = 2 * size.cx;
        RECT inner{};
        GetClientRect(box, &inner);
        inner_middle = inner.right / 2;
        LONG left = inner.right, right = 0;
        for (HWND child : children(box)) {
            const std::wstring kind = class_of(child);
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            if (kind == L"Button") {
                const RECT place = rect_in(child, box);
                left = std::min(left, place.left);
                right = std::max(right, place.right);
                buttons.push_back(GetDlgCtrlID(child));
                if ((style & 0x0F) == BS_DEFPUSHBUTTON) default_id = GetDlgCtrlID(child);
            } else if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON &&
                       SendMessageW(child, STM_GETICON, 0, 0)) {
                icon = true;
            } else if (window_text(child) == L"変換が終了しました。") {
                text = true;
            }
        }
        buttons_middle = (left + right) / 2;
        PostMessageW(GetDlgItem(box, c.press), BM_CLICK, 0, 0);
        return true;
    }});
    EXPECT_EQ(dialogs.show(message), c.answer);
    ASSERT_TRUE(steps.done());
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, c.shown_buttons);
    EXPECT_EQ(default_id, c.default_id);
    EXPECT_EQ(icon, c.icon != Icon::None);
    EXPECT_TRUE(text);
    EXPECT_FALSE(owner_enabled);
    EXPECT_GE(width, title_width);
    // Widened for its title, the box keeps its buttons in its middle.
    EXPECT_NEAR(buttons_middle, inner_middle, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxes,
    ::testing::Values(
        BoxCase{
            "AnOkWithoutIcon", Buttons::Ok, Icon::None, Answer::Ok, IDOK, {IDOK}, IDOK, Answer::Ok},
        BoxCase{"AnErrorIsOkWithItsIcon",
                Buttons::Ok,
                Icon::Critical,
                Answer::Ok,
                IDOK,
                {IDOK},
                IDOK,
                Answer::Ok},
        BoxCase{"AQuestionAnsweredYes",
                Buttons::YesNo,
                Icon::Question,
                Answer::Yes,
                IDYES,
                {IDYES, IDNO},
                IDYES,
                Answer::Yes},
        BoxCase{"AQuestionAnsweredNo",
                Buttons::YesNo,
                Icon::Question,
                Answer::Yes,
                IDNO,
                {IDYES, IDNO},
                IDYES,
                Answer::No},
        BoxCase{"AQuestionWhoseDefaultIsNo",
                Buttons::YesNo,
                Icon::None,
                Answer::No,
                IDNO,
                {IDYES, IDNO},
                IDNO,
                Answer::No}),
    [](const auto& info) { return std::string(info.param.name); });

// The details of a run of 300 photos whose 201st would stop it, and whose
// 251st would stop it by its companion's name (the 252nd row).
std::shared_ptr<const RunDetails> long_run() {
    std::vector<NativePath> selection;
    FolderFacts facts;
    for (int k = 0; k < 300; ++k)
        selection.push_back(native_name("photo" + std::to_string(k) + ".JPG"));
    selection[7] = native_name(std::string(120, 'w') + ".JPG");
    for (const auto& name : selection) facts.entries.push_back({name});
    for (const char* name : {"x200.JPG", "photo250.CR2", "x250.CR2"})
        facts.entries.push_back({native_name(name)});
    return std::make_shared<RunDetails>(run_details(
        selection, facts, [](std::size_t k) { return "x" + std::to_string(k) + ".JPG"; },
        [](const NativePath&) { return false; }, {{250, "photo250.CR2", "x250.CR2"}}));
}

// The details window: 70 % of the free area in its middle, the summary
// first, every row in the list, the first stop chosen and in the middle,
// stopping rows in their colour, resized with its controls; Close ends it.
TEST_F(Modal, TheDetailsWindowShowsEveryRowAndTheFirstStopInTheMiddle) {
    const auto details = long_run();
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    Win32Dialogs dialogs;
    dialogs.set_owner(owner_);
    Message question{"300 個の名前を変えます。"};
    question.buttons = Buttons::YesNo;
    question.icon = Icon::Question;
    question.details = details;
    HWND box = nullptr;
    bool checked = false, stayed = false, default_yes = false, has_no = false;
    // The question's details button opens the details over the question;
    // they are read and closed; the question is still there, and Yes
    // answers it.
    Steps steps(
        {[&] {
             box = shown_over(owner_);
             if (!box) return false;
             // Yes is the default button, as in the box without details.
             default_yes =
                 (GetWindowLongW(GetDlgItem(box, IDYES), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
             has_no = GetDlgItem(box, IDNO) != nullptr;
             for (HWND child : children(box))
                 if (window_text(child) == wide(text::kDetailsOpen))
                     PostMessageW(child, BM_CLICK, 0, 0);
             return true;
         },
         [&] {
             HWND dialog = shown_over(box);
             if (!dialog) return false;
             [&] {
                 checked = true;
                 EXPECT_EQ(utf8(window_text(dialog)), text::kDetailsTitle);
                 // Resizable, with a title bar and a close box.
                 const LONG style = GetWindowLongW(dialog, GWL_STYLE);
                 EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME),
                           WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
                 RECT r{};
                 GetWindowRect(dialog, &r);
                 const int width = MulDiv(work.right - work.left, 70, 100);
                 const int height = MulDiv(work.bottom - work.top, 70, 100);
                 EXPECT_EQ(r.right - r.left, width);
                 EXPECT_EQ(r.bottom - r.top, height);
                 EXPECT_EQ(r.left, work.left + (work.right - work.left - width) / 2);
                 EXPECT_EQ(r.top, work.top + (work.bottom - work.top - height) / 2);
                 HWND summary = GetDlgItem(dialog, 1001), list = GetDlgItem(dialog, 1002),
                      close = GetDlgItem(dialog, IDCANCEL);
                 ASSERT_TRUE(summary && list && close);
                 EXPECT_EQ(utf8(window_text(summary)), details->summary());
                 EXPECT_EQ(utf8(window_text(close)), text::kDetailsClose);
                 EXPECT_EQ(GetFocus(), list);
                 EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 301);
                 EXPECT_EQ(
                     SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED),
                     200);
                 EXPECT_EQ(
                     SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED),
                     200);
                 const auto top = SendMessageW(list, LVM_GETTOPINDEX, 0, 0);
                 const auto per_page = SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0);
                 EXPECT_GT(per_page, 3);
                 EXPECT_GE(200, top + per_page / 3) << top << " " << per_page;
                 EXPECT_LT(200, top + per_page - per_page / 3) << top << " " << per_page;
                 for (const int row : {0, 7, 200, 250, 251, 300}) {
                     wchar_t buffer[512] = {};
                     LVITEMW item{};
                     item.iSubItem = 0;
                     item.pszText = buffer;
                     item.cchTextMax = 512;
                     SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
                     EXPECT_EQ(utf8(buffer), details->row_text(static_cast<std::size_t>(row)));
                 }
                 // The column is as wide as the widest row.
                 HDC dc = GetDC(list);
                 HGDIOBJ old = SelectObject(
                     dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
                 const std::wstring widest = wide(details->row_text(7));
                 SIZE size{};
                 GetTextExtentPoint32W(dc, widest.c_str(), static_cast<int>(widest.size()), &size);
                 SelectObject(dc, old);
                 ReleaseDC(list, dc);
                 EXPECT_GE(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), size.cx);
                 // Stopping rows in their colour, the others as the list draws them.
                 const auto draw = [&](DWORD stage, DWORD_PTR row) {
                     NMLVCUSTOMDRAW d{};
                     d.nmcd.hdr.hwndFrom = list;
                     d.nmcd.hdr.idFrom = 1002;
                     d.nmcd.hdr.code = NM_CUSTOMDRAW;
                     d.nmcd.dwDrawStage = stage;
                     d.nmcd.dwItemSpec = row;
                     d.clrText = RGB(1, 2, 3);
                     SendMessageW(dialog, WM_NOTIFY, 1002, reinterpret_cast<LPARAM>(&d));
                     return std::pair{GetWindowLongPtrW(dialog, DWLP_MSGRESULT), d.clrText};
                 };
                 EXPECT_EQ(draw(CDDS_PREPAINT, 0).first, CDRF_NOTIFYITEMDRAW);
                 // The photo its companion stops is marked as the companion is.
                 EXPECT_EQ(details->row(250).stop, Stop::Companion);
                 for (const DWORD_PTR row : {250, 251})
                     EXPECT_EQ(draw(CDDS_ITEMPREPAINT, row),
                               (std::pair<LONG_PTR, COLORREF>{CDRF_NEWFONT, RGB(0xC0, 0, 0)}));
                 EXPECT_EQ(draw(CDDS_ITEMPREPAINT, 3),
                           (std::pair<LONG_PTR, COLORREF>{CDRF_DODEFAULT, RGB(1, 2, 3)}));
                 EXPECT_EQ(draw(CDDS_ITEMPREPAINT, 301),
                           (std::pair<LONG_PTR, COLORREF>{CDRF_DODEFAULT, RGB(1, 2, 3)}));
                 // Made smaller: the summary on top, the list below it, Close in
                 // the bottom right corner, each 8 pixels in.
                 SetWindowPos(dialog, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
                 RECT inner{};
                 GetClientRect(dialog, &inner);
                 const RECT s = rect_in(summary, dialog), l = rect_in(list, dialog),
                            b = rect_in(close, dialog);
                 EXPECT_EQ(s.left, 8);
                 EXPECT_EQ(s.top, 8);
                 EXPECT_EQ(s.right, inner.right - 8);
                 EXPECT_GT(s.bottom, s.top);
                 EXPECT_EQ(l.left, 8);
                 EXPECT_EQ(l.top, s.bottom + 8);
                 EXPECT_EQ(l.right, inner.right - 8);
                 EXPECT_EQ(l.bottom, b.top - 8);
                 EXPECT_EQ(b.right, inner.right - 8);
                 EXPECT_EQ(b.bottom, inner.bottom - 8);
                 EXPECT_EQ(b.right - b.left, 88);
                 EXPECT_EQ(b.bottom - b.top, 26);
                 MINMAXINFO limits{};
                 SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
                 EXPECT_EQ(limits.ptMinTrackSize.x, 320);
                 EXPECT_EQ(limits.ptMinTrackSize.y, 200);
             }();
             PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
             return true;
         },
         [&] {
             if (shown_over(box)) return false;
             stayed = IsWindowVisible(box);
             PostMessageW(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
             return true;
         }});
    EXPECT_EQ(dialogs.show(question), Answer::Yes);
    EXPECT_TRUE(steps.done());
    EXPECT_TRUE(checked);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(default_yes);
    EXPECT_TRUE(has_no);
}

// The about window and the quick manual, over their owner (which takes no
// input meanwhile), in their layout's places and texts; their button
// closes them and gives the owner back.
TEST_F(Modal, TheAboutAndManualWindowsAreModalAndCloseByTheirButton) {
    for (const SmallWindow which : {SmallWindow::About, SmallWindow::Manual}) {
        const bool about = which == SmallWindow::About;
        SCOPED_TRACE(about ? "about" : "manual");
        HWND open = nullptr;
        bool owner_enabled = true;
        std::vector<std::string> texts;
        RECT button_place{}, inner{};
        LOGFONTW button_font{};
        Steps steps({[&] {
            HWND window = shown_over(owner_);
            if (!window) return false;
            owner_enabled = IsWindowEnabled(owner_);
            EXPECT_EQ(window, open);
            // A title bar with a close box, a fixed frame.
            const LONG style = GetWindowLongW(window, GWL_STYLE);
            EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
            EXPECT_TRUE(style & WS_SYSMENU);
            EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_CHILD));
            EXPECT_EQ(utf8(window_text(window)), about ? kAboutTitle : kManualTitle);
            GetClientRect(window, &inner);
            HWND button = nullptr;
            for (HWND child : children(window)) {
                texts.push_back(utf8(window_text(child)));
                if (class_of(child) == L"Button") button = child;
            }
            if (!button) return true;
            EXPECT_EQ(GetFocus(), button);
            button_place = rect_in(button, window);
            // The credits framed, in their own background colour; the other
            // labels on the window's face, in their text colours (black too).
            const std::vector<std::pair<std::wstring, const LabelLayout*>> coloured = {
                {wide(kAboutNameText), &kAboutName}, {wide(kManualIntroText), &kManualIntro}};
            HDC dc = GetDC(window);
            for (HWND child : children(window)) {
                if (class_of(child) != L"Static" || window_text(child).empty()) continue;
                SetBkColor(dc, RGB(1, 2, 3));
                SetTextColor(dc, RGB(1, 2, 3));
                SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(child));
                const bool credits = window_text(child).find(wide(kMaker)) != std::wstring::npos;
                EXPECT_EQ(GetBkColor(dc) == colour_of(kAboutCredits.back), credits)
                    << utf8(window_text(child));
                EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_BORDER) != 0, credits)
                    << utf8(window_text(child));
                for (const auto& [text, layout] : coloured)
                    if (window_text(child) == text) {
                        EXPECT_EQ(GetTextColor(dc), colour_of(layout->fore)) << layout->name;
                    }
            }
            ReleaseDC(window, dc);
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)),
                       sizeof button_font, &button_font);
            // Each label in a font of its own; the program's name bold and
            // italic at its size.
            for (HWND child : children(window)) {
                if (class_of(child) != L"Static" || window_text(child).empty()) continue;
                const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
                EXPECT_NE(font, nullptr) << utf8(window_text(child));
                if (window_text(child) != wide(kAboutNameText)) continue;
                LOGFONTW name_font{};
                GetObjectW(font, sizeof name_font, &name_font);
                EXPECT_EQ(name_font.lfWeight, FW_BOLD);
                EXPECT_TRUE(name_font.lfItalic);
                EXPECT_EQ(name_font.lfHeight,
                          -MulDiv(static_cast<int>(kAboutName.points * 100), 96, 7200));
            }
            // A press on an empty part centres it again; the button ends it.
            SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
            RECT r{};
            GetWindowRect(window, &r);
            EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
            EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
            PostMessageW(button, BM_CLICK, 0, 0);
            return true;
        }});
        run_small_window_modal(owner_, which, open);
        ASSERT_TRUE(steps.done());
        EXPECT_FALSE(owner_enabled);
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_FALSE(IsWindow(open));
        const PlaceLayout& b = about ? kAboutButton : kManualButton;
        const auto px = [](int twips) { return MulDiv(twips, 96, 1440); };
        EXPECT_EQ(button_place.left, px(b.left));
        EXPECT_EQ(button_place.right - button_place.left, px(b.width));
        EXPECT_EQ(button_place.bottom - button_place.top, px(b.height));
        EXPECT_GE(button_place.top, px(b.top));
        EXPECT_EQ(button_font.lfWeight, about ? FW_BOLD : FW_NORMAL);
        if (about) {
            EXPECT_EQ(inner.right > 0, true);
            EXPECT_NE(std::find(texts.begin(), texts.end(), kAboutButtonText), texts.end());
            EXPECT_NE(std::find(texts.begin(), texts.end(), kAboutNameText), texts.end());
            EXPECT_NE(std::find(texts.begin(), texts.end(), KRONABEL_VERSION_LABEL), texts.end());
        } else {
            EXPECT_EQ(inner.right, px(kManualInnerWidth));
            EXPECT_GE(inner.bottom, px(kManualInnerHeight));
            EXPECT_EQ(inner.bottom - px(kManualInnerHeight), button_place.top - px(b.top));
            EXPECT_NE(std::find(texts.begin(), texts.end(), kManualButtonText), texts.end());
            EXPECT_NE(std::find(texts.begin(), texts.end(), kManualHintsText), texts.end());
        }
    }
}

// The about and manual windows through the model's interface: one at a
// time, closed by it.
TEST_F(Modal, TheWindowsInterfaceOpensOneAtATimeAndClosesIt) {
    Win32Windows windows;
    windows.set_main(owner_);
    int shown = 0;
    Steps steps({[&] {
        HWND window = shown_over(owner_);
        if (!window) return false;
        ++shown;
        // Asked again while open: nothing more opens.
        windows.open_modal(WindowId::howto_use);
        windows.close(WindowId::help_m);  // not the one open
        EXPECT_TRUE(IsWindow(window));
        windows.close(WindowId::howto_use);
        EXPECT_FALSE(IsWindow(window));
        return true;
    }});
    windows.open_modal(WindowId::howto_use);
    EXPECT_EQ(shown, 1);
    windows.open_modal(WindowId::maindisp);  // the main window opens no window
    windows.close(WindowId::maindisp);
    EXPECT_FALSE(IsWindow(owner_));
}

// While a run goes, input is dropped and neither kept nor delivered; what
// else is waiting runs, and a quit is passed on.
std::vector<UINT> delivered;
LRESULT CALLBACK record(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message >= 0x80 && message < 0x400) delivered.push_back(message);
    return DefWindowProcW(window, message, w, l);
}

TEST(Win32EventPumpTest, DropsInputDuringARunAndKeepsTheRest) {
    WNDCLASSW c{};
    c.lpfnWndProc = record;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"KronabelTestRecorder";
    RegisterClassW(&c);
    HWND window = CreateWindowExW(0, L"KronabelTestRecorder", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    // Each kind of input at the ends of its range, and what lies just
    // outside them.
    const std::vector<UINT> input = {WM_KEYFIRST,    WM_KEYLAST,      WM_MOUSEFIRST,
                                     WM_MOUSELAST,   WM_NCMOUSEMOVE,  WM_NCXBUTTONDBLCLK,
                                     WM_LBUTTONDOWN, WM_NCLBUTTONDOWN};
    const std::vector<UINT> other = {WM_KEYFIRST - 1,  WM_KEYLAST + 1,     WM_MOUSEFIRST - 1,
                                     WM_MOUSELAST + 1, WM_NCMOUSEMOVE - 1, WM_NCXBUTTONDBLCLK + 1};
    Win32EventPump pump;
    pump.set_running(true);
    for (const UINT m : input) PostMessageW(window, m, 0, 0);
    for (const UINT m : other) PostMessageW(window, m, 0, 0);
    delivered.clear();
    pump.run_pending();
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, window, 0, 0, PM_REMOVE)) << std::hex << m.message;
    EXPECT_EQ(delivered, other);
    // A folder dropped on the window during a run is let go, not opened.
    HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + 4 * sizeof(wchar_t));
    static_cast<DROPFILES*>(GlobalLock(drop))->pFiles = sizeof(DROPFILES);
    GlobalUnlock(drop);
    PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    delivered.clear();
    pump.run_pending();
    EXPECT_EQ(delivered, std::vector<UINT>{});
    // Not running: input is delivered too.
    pump.set_running(false);
    delivered.clear();
    for (const UINT message : input) PostMessageW(window, message, 0, 0);
    pump.run_pending();
    EXPECT_EQ(delivered, input);
    // A key let through is translated: its letter follows it.
    delivered.clear();
    PostMessageW(window, WM_KEYDOWN, 'A', 0x001E0001);
    pump.run_pending();
    EXPECT_EQ(delivered, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    // A quit is posted again for the main loop.
    PostQuitMessage(3);
    pump.run_pending();
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
    // Input before a box is dropped; other messages stay.
    PostMessageW(window, WM_KEYDOWN, 'A', 0);
    PostMessageW(window, WM_MOUSEMOVE, 0, 0);
    PostMessageW(window, WM_APP + 7, 0, 0);
    Win32EventPump::drop_input();
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_APP + 7));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(window);
}

// The screen's size in twips at the system's DPI.
TEST(Win32ScreenTest, IsTheScreenInTwips) {
    Win32Screen screen;
    EXPECT_EQ(screen.width_twips(), GetSystemMetrics(SM_CXSCREEN) * 15);
    EXPECT_EQ(screen.height_twips(), GetSystemMetrics(SM_CYSCREEN) * 15);
}

}  // namespace
}  // namespace kronabel::testing
