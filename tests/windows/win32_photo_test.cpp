// The Windows photo tip's pictures: real JPEG files written by WIC, with
// and without an EXIF block (date, orientation, thumbnail) spliced in,
// decoded as the tip decodes them; the picture turned upright for each
// EXIF orientation; and the tip itself beside the main window, in this
// process under Wine's windowless driver.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <wincodec.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "platform/win32_drives.h"
#include "platform/win32_file_system.h"
#include "platform/win32_photo_reader.h"
#include "support/fakes.h"
#include "support/held_photo_reader.h"
#include "win32/background_photo_reader.h"
#include "win32/control_ids.h"
#include "win32/main_frame.h"
#include "win32/photo_decode.h"
#include "win32/wide.h"

namespace kronabel::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// COM for this thread, as the program's threads have it.
class ComThread {
  public:
    ComThread() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComThread() { CoUninitialize(); }
};

// A JPEG of `width` × `height` whose left half is red and right half blue,
// written by WIC.
Bytes jpeg(int width, int height, COLORREF left = RGB(255, 0, 0), COLORREF right = RGB(0, 0, 255)) {
    std::vector<BYTE> pixels(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = x < width / 2 ? left : right;
            BYTE* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    IWICImagingFactory* factory = nullptr;
    IStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    IPropertyBag2* options = nullptr;
    Bytes out;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&factory))) &&
        SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, &options)) &&
        SUCCEEDED(frame->Initialize(options)) &&
        SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) &&
        SUCCEEDED(frame->SetPixelFormat(&format)) &&
        SUCCEEDED(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(width * 3),
                                     static_cast<UINT>(pixels.size()), pixels.data())) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit())) {
        HGLOBAL memory = nullptr;
        GetHGlobalFromStream(stream, &memory);
        const auto* bytes = static_cast<const char*>(GlobalLock(memory));
        STATSTG stat{};
        stream->Stat(&stat, STATFLAG_NONAME);
        out.assign(bytes, static_cast<std::size_t>(stat.cbSize.QuadPart));
        GlobalUnlock(memory);
    }
    for (IUnknown* p : std::initializer_list<IUnknown*>{options, frame, encoder, stream, factory})
        if (p) p->Release();
    return out;
}

// The JPEG with an EXIF block after its start: orientation, the date
// taken, and a thumbnail where one is given (little-endian, as cameras
// write it).
Bytes with_exif(const Bytes& picture, int orientation, const std::string& taken,
                const Bytes& thumbnail = {}) {
    auto u16 = [](int v) { return Bytes{char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    auto u32 = [&](int v) { return u16(v & 0xFFFF) + u16(v >> 16 & 0xFFFF); };
    auto entry = [&](int tag, int type, int count, int value) {
        return u16(tag) + u16(type) + u32(count) + u32(value);
    };
    const bool thumb = !thumbnail.empty();
    const int ifd0 = 8, exif_ifd = ifd0 + 30, ifd1 = exif_ifd + 18;
    const int date = thumb ? ifd1 + 30 : ifd1, picture_at = date + 20;
    Bytes tiff = Bytes("II*\0", 4) + u32(ifd0);
    tiff += u16(2) + entry(0x0112, 3, 1, orientation) + entry(0x8769, 4, 1, exif_ifd) +
            u32(thumb ? ifd1 : 0);
    tiff += u16(1) + entry(0x9003, 2, 20, date) + u32(0);
    if (thumb)
        tiff += u16(2) + entry(0x0201, 4, 1, picture_at) +
                entry(0x0202, 4, 1, static_cast<int>(thumbnail.size())) + u32(0);
    tiff += taken + Bytes(20 - taken.size(), '\0');
    tiff += thumbnail;
    const Bytes body = Bytes("Exif\0\0", 6) + tiff;
    const int length = static_cast<int>(body.size()) + 2;
    return picture.substr(0, 2) + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + body +
           picture.substr(2);
}

class TempFile {
  public:
    explicit TempFile(const Bytes& content, const std::wstring& name = L"photo.JPG") {
        path_ = fs::temp_directory_path() /
                (L"kronabel-photo-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++count_) + L"-" + name);
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    const NativePath& path() const { return path_; }

  private:
    NativePath path_;
    static inline int count_ = 0;
};

COLORREF pixel(const Win32Photo& photo, int x, int y) {
    const std::uint32_t p = photo.pixels[static_cast<std::size_t>(y) * photo.width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Whether two colours are alike within what a JPEG keeps of them.
bool alike(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) < 60 &&
           std::abs(GetGValue(a) - GetGValue(b)) < 60 && std::abs(GetBValue(a) - GetBValue(b)) < 60;
}

// The stored picture [1 2 3 / 4 5 6] turned upright from each EXIF
// orientation.
struct TurnCase {
    const char* name;
    int orientation;
    int width, height;
    std::vector<std::uint32_t> pixels;
};
class Upright : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Upright, TurnsAndMirrorsAsTheOrientationSays) {
    int width = 3, height = 2;
    const auto out = upright_pixels({1, 2, 3, 4, 5, 6}, width, height, GetParam().orientation);
    EXPECT_EQ(width, GetParam().width);
    EXPECT_EQ(height, GetParam().height);
    EXPECT_EQ(out, GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, Upright,
    ::testing::Values(TurnCase{"AsStored", 1, 3, 2, {1, 2, 3, 4, 5, 6}},
                      TurnCase{"Mirrored", 2, 3, 2, {3, 2, 1, 6, 5, 4}},
                      TurnCase{"HalfTurned", 3, 3, 2, {6, 5, 4, 3, 2, 1}},
                      TurnCase{"UpsideDownMirrored", 4, 3, 2, {4, 5, 6, 1, 2, 3}},
                      TurnCase{"Transposed", 5, 2, 3, {1, 4, 2, 5, 3, 6}},
                      TurnCase{"TurnedClockwise", 6, 2, 3, {4, 1, 5, 2, 6, 3}},
                      TurnCase{"Transversed", 7, 2, 3, {6, 3, 5, 2, 4, 1}},
                      TurnCase{"TurnedAnticlockwise", 8, 2, 3, {3, 6, 2, 5, 1, 4}},
                      TurnCase{"NoneBelow", 0, 3, 2, {1, 2, 3, 4, 5, 6}},
                      TurnCase{"NoneAbove", 9, 3, 2, {1, 2, 3, 4, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Upright, LeavesPixelsThatAreNotTheSizeSaidAlone) {
    int width = 3, height = 3;
    EXPECT_EQ(upright_pixels({1, 2, 3, 4, 5, 6}, width, height, 6),
              (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 3);
}

TEST(DecodePhoto, APictureWithoutExifAtItsSizeOrFittedToTheSide) {
    ComThread com;
    const Bytes picture = jpeg(64, 32);
    ASSERT_FALSE(picture.empty());
    TempFile file(picture);
    const Win32Photo whole = decode_photo(file.path(), 256);
    EXPECT_EQ(whole.width, 64);
    EXPECT_EQ(whole.height, 32);
    ASSERT_EQ(whole.pixels.size(), 64u * 32u);
    EXPECT_FALSE(whole.from_preview);
    EXPECT_EQ(whole.orientation, 1);
    EXPECT_EQ(whole.caption, L"64 × 32");
    EXPECT_TRUE(alike(pixel(whole, 8, 16), RGB(255, 0, 0)));
    EXPECT_TRUE(alike(pixel(whole, 56, 16), RGB(0, 0, 255)));
    const Win32Photo fitted = decode_photo(file.path(), 16);
    EXPECT_EQ(fitted.width, 16);
    EXPECT_EQ(fitted.height, 8);
    EXPECT_EQ(fitted.caption, L"64 × 32");
    // A thin picture keeps at least one row.
    TempFile thin(jpeg(200, 1));
    const Win32Photo line = decode_photo(thin.path(), 16);
    EXPECT_EQ(line.width, 16);
    EXPECT_EQ(line.height, 1);
}

TEST(DecodePhoto, TurnedUprightWithItsDateAndTurnedSize) {
    ComThread com;
    TempFile file(with_exif(jpeg(64, 32), 6, "2024:05:06 12:34:56"));
    const Win32Photo photo = decode_photo(file.path(), 256);
    EXPECT_EQ(photo.orientation, 6);
    EXPECT_EQ(photo.width, 32);
    EXPECT_EQ(photo.height, 64);
    EXPECT_EQ(photo.caption, L"2024/05/06 12:34:56　32 × 64");
    // Turned clockwise: the red left half is now on top.
    EXPECT_TRUE(alike(pixel(photo, 16, 8), RGB(255, 0, 0)));
    EXPECT_TRUE(alike(pixel(photo, 16, 56), RGB(0, 0, 255)));
    // Half turned: the size as stored.
    TempFile half(with_exif(jpeg(64, 32), 3, "2024:05:06 12:34:56"));
    const Win32Photo turned = decode_photo(half.path(), 256);
    EXPECT_EQ(turned.caption, L"2024/05/06 12:34:56　64 × 32");
    EXPECT_TRUE(alike(pixel(turned, 8, 16), RGB(0, 0, 255)));
}

TEST(DecodePhoto, TheThumbnailWhenItIsAtLeastHalfTheSide) {
    ComThread com;
    const Bytes green = jpeg(200, 100, RGB(0, 255, 0), RGB(0, 255, 0));
    TempFile file(with_exif(jpeg(64, 32), 1, "2024:05:06 12:34:56", green));
    const Win32Photo photo = decode_photo(file.path(), 256);
    EXPECT_TRUE(photo.from_preview);
    EXPECT_EQ(photo.width, 200);
    EXPECT_EQ(photo.height, 100);
    ASSERT_FALSE(photo.pixels.empty());
    EXPECT_TRUE(alike(pixel(photo, 10, 10), RGB(0, 255, 0)));
    // The photo's own size in the caption, not the thumbnail's.
    EXPECT_EQ(photo.caption, L"2024/05/06 12:34:56　64 × 32");
    // Too small a thumbnail: the picture itself.
    const Bytes small = jpeg(40, 20, RGB(0, 255, 0), RGB(0, 255, 0));
    TempFile other(with_exif(jpeg(64, 32), 1, "2024:05:06 12:34:56", small));
    const Win32Photo own = decode_photo(other.path(), 256);
    EXPECT_FALSE(own.from_preview);
    EXPECT_EQ(own.width, 64);
    EXPECT_TRUE(alike(pixel(own, 8, 16), RGB(255, 0, 0)));
}

TEST(DecodePhoto, NothingOfAFileThatIsNoPicture) {
    ComThread com;
    TempFile text("not a picture at all");
    const Win32Photo none = decode_photo(text.path(), 256);
    EXPECT_TRUE(none.pixels.empty());
    EXPECT_TRUE(none.caption.empty());
    EXPECT_TRUE(decode_photo(text.path().parent_path() / L"missing.JPG", 256).pixels.empty());
}

// Lets the window's posted messages run for up to 60 s until `done`.
template <typename Done>
bool pump_until(Done done) {
    const ULONGLONG until = GetTickCount64() + 60000;
    while (!done()) {
        if (GetTickCount64() > until) return false;
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// The photo tip of the main window over a folder of two photos.
class PhotoTipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / (L"kronabel-tip-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(folder_);
        std::ofstream(folder_ / L"a.JPG", std::ios::binary) << jpeg(64, 32);
        std::ofstream(folder_ / L"b.JPG", std::ios::binary)
            << with_exif(jpeg(64, 32), 6, "2024:05:06 12:34:56");
        drives_ =
            std::make_unique<Win32Drives>(std::vector<Drive>{{folder_.root_path(), ""}}, folder_);
        model_ = std::make_unique<MainWindow>(
            Platform{dialogs_, files_, *drives_, errors_, pump_, windows_, help_, screen_});
        frame_ = std::make_unique<MainFrame>(*model_, *drives_, files_, pump_);
        main_ = frame_->create();
        model_->user_chooses_pattern(2);  // *.JPG
        list_ = GetDlgItem(main_, kWin32ControlBase + static_cast<int>(ControlId::List1));
        tip_ = FindWindowW(L"KronabelPhotoTip", nullptr);
    }
    void TearDown() override {
        DestroyWindow(main_);
        frame_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    void rest_on(int row) {
        RECT r{};
        SendMessageW(list_, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        const LPARAM point = MAKELPARAM(r.left + 5, r.top + 2);
        SendMessageW(list_, WM_MOUSEMOVE, 0, point);
        SendMessageW(list_, WM_MOUSEHOVER, 0, point);
    }
    bool shows(const std::wstring& name) const {
        return IsWindowVisible(tip_) && window_text(tip_) == L"photo " + name;
    }

    ComThread com_;
    NativePath folder_;
    FakeDialogs dialogs_;
    Win32FileSystem files_{fs::temp_directory_path() / L"kronabel-tip-journal"};
    std::unique_ptr<Win32Drives> drives_;
    StandardErrorTexts errors_;
    Win32EventPump pump_;
    FakeWindows windows_;
    FakeHelp help_;
    FakeScreen screen_;
    std::unique_ptr<MainWindow> model_;
    std::unique_ptr<MainFrame> frame_;
    HWND main_ = nullptr, list_ = nullptr, tip_ = nullptr;
};

TEST_F(PhotoTipTest, ShowsThePhotoUnderThePointerBesideTheWindowAndGoes) {
    ASSERT_NE(tip_, nullptr);
    ASSERT_EQ(SendMessageW(list_, LB_GETCOUNT, 0, 0), 2);
    EXPECT_FALSE(IsWindowVisible(tip_));
    rest_on(0);
    ASSERT_TRUE(pump_until([&] { return shows(L"a.JPG"); }));
    // Level with the row, outside the main window on the list's side (the
    // left), as wide as the picture or its caption and as high as the
    // picture with its caption's two lines (the name, then the size).
    RECT tip{}, frame{}, row{};
    GetWindowRect(tip_, &tip);
    GetWindowRect(main_, &frame);
    SendMessageW(list_, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    MapWindowPoints(list_, HWND_DESKTOP, reinterpret_cast<POINT*>(&row), 2);
    EXPECT_EQ(tip.top, row.top);
    EXPECT_EQ(tip.bottom - tip.top, 32 + 2 * 18 + 8);
    EXPECT_GE(tip.right - tip.left, 64 + 8);
    if (frame.left - (tip.right - tip.left) - 4 >= 0)
        EXPECT_EQ(tip.right, frame.left - 4);
    else
        EXPECT_GE(tip.left, frame.left);
    // The pointer moved within the row: the tip stays.
    {
        RECT inside{};
        SendMessageW(list_, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&inside));
        SendMessageW(list_, WM_MOUSEMOVE, 0, MAKELPARAM(inside.left + 30, inside.top + 3));
    }
    EXPECT_TRUE(shows(L"a.JPG"));
    // The pointer on another row: the tip goes until it rests there.
    {
        RECT next{};
        SendMessageW(list_, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&next));
        SendMessageW(list_, WM_MOUSEMOVE, 0, MAKELPARAM(next.left + 5, next.top + 2));
        EXPECT_FALSE(IsWindowVisible(tip_));
    }
    rest_on(0);
    ASSERT_TRUE(pump_until([&] { return shows(L"a.JPG"); }));
    // The pointer gone from the list: the tip goes.
    SendMessageW(list_, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(tip_));
    // Resting below the last row shows none.
    {
        RECT last{};
        SendMessageW(list_, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&last));
        const LPARAM below = MAKELPARAM(last.left + 5, last.bottom + 20);
        SendMessageW(list_, WM_MOUSEMOVE, 0, below);
        SendMessageW(list_, WM_MOUSEHOVER, 0, below);
        const ULONGLONG until = GetTickCount64() + 1500;
        pump_until([&] { return GetTickCount64() > until; });
        EXPECT_FALSE(IsWindowVisible(tip_));
    }
    // The cursor moved by a key shows the photo at the cursor.
    SetFocus(list_);
    SendMessageW(list_, WM_KEYDOWN, VK_END, 0);
    ASSERT_TRUE(pump_until([&] { return shows(L"b.JPG"); }));
    RECT turned{};
    GetWindowRect(tip_, &turned);
    EXPECT_EQ(turned.bottom - turned.top, 64 + 2 * 18 + 8);
    // A press, the wheel, or the focus gone: the tip goes.
    for (const UINT gone : {WM_LBUTTONDOWN, WM_MOUSEWHEEL, WM_RBUTTONDOWN, WM_KILLFOCUS}) {
        rest_on(1);
        ASSERT_TRUE(pump_until([&] { return shows(L"b.JPG"); }));
        SendMessageW(list_, gone, 0, MAKELPARAM(1, 300));
        EXPECT_FALSE(IsWindowVisible(tip_)) << gone;
    }
    // During a run none is shown.
    frame_->run_state_changed(true);
    rest_on(0);
    const ULONGLONG until = GetTickCount64() + 1500;
    pump_until([&] { return GetTickCount64() > until; });
    EXPECT_FALSE(IsWindowVisible(tip_));
    frame_->run_state_changed(false);
    rest_on(0);
    EXPECT_TRUE(pump_until([&] { return shows(L"a.JPG"); }));
    // The pointer itself resting on a row: the system tells the list, and
    // its photo shows.
    SendMessageW(list_, WM_MOUSELEAVE, 0, 0);
    RECT second{};
    SendMessageW(list_, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    POINT on{second.left + 5, second.top + 2};
    ClientToScreen(list_, &on);
    SetCursorPos(on.x, on.y);
    SendMessageW(list_, WM_MOUSEMOVE, 0, MAKELPARAM(second.left + 5, second.top + 2));
    ASSERT_TRUE(pump_until([&] { return shows(L"b.JPG"); }));
    // The pointer moved off the window: the system tells the list it has
    // left, and the tip goes (before the keys below ask for photos).
    RECT outer{};
    GetWindowRect(main_, &outer);
    SetCursorPos(outer.left > 0 ? outer.left - 1 : outer.right + 1, outer.top);
    ASSERT_TRUE(pump_until([&] { return !IsWindowVisible(tip_); }));
    // The names chosen away by the keys: the photo at the new cursor, and
    // none once the list is empty.
    SetFocus(list_);
    SendMessageW(list_, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(list_, WM_KEYDOWN, VK_END, 0);
    ASSERT_TRUE(pump_until([&] { return shows(L"b.JPG"); }));
    SendMessageW(list_, WM_KEYDOWN, VK_SPACE, 0);
    ASSERT_TRUE(pump_until([&] { return shows(L"a.JPG"); }));
    SendMessageW(list_, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(SendMessageW(list_, LB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(IsWindowVisible(tip_));
}

// The main window over two photos taken in the other order than their
// names', their dates read by the program's reader on a thread of its own.
class PhotoOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  (L"kronabel-order-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(folder_);
        std::ofstream(folder_ / L"A.JPG", std::ios::binary)
            << with_exif(jpeg(16, 16), 1, "2024:05:01 10:00:02");
        std::ofstream(folder_ / L"B.JPG", std::ios::binary)
            << with_exif(jpeg(16, 16), 1, "2024:05:01 10:00:01");
        drives_ =
            std::make_unique<Win32Drives>(std::vector<Drive>{{folder_.root_path(), ""}}, folder_);
        model_ = std::make_unique<MainWindow>(Platform{dialogs_, files_, *drives_, errors_, pump_,
                                                       windows_, help_, screen_, &listing_});
        frame_ = std::make_unique<MainFrame>(*model_, *drives_, files_, pump_);
        main_ = frame_->create();
        model_->user_chooses_pattern(2);  // *.JPG
    }
    void TearDown() override {
        held_.allow(1000);
        DestroyWindow(main_);
        frame_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    HWND at(ControlId id) const {
        return GetDlgItem(main_, kWin32ControlBase + static_cast<int>(id));
    }
    std::vector<std::wstring> rows() const {
        std::vector<std::wstring> out;
        HWND list = at(ControlId::List1);
        const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (int row = 0; row < count; ++row) {
            std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, row, 0)),
                              L'\0');
            SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
            out.push_back(text);
        }
        return out;
    }
    void order() {
        SendMessageW(main_, WM_COMMAND, kWin32MenuBase + static_cast<int>(ControlId::satsuei_jun),
                     0);
    }

    ComThread com_;
    NativePath folder_;
    FakeDialogs dialogs_;
    Win32FileSystem files_{fs::temp_directory_path() / L"kronabel-order-journal"};
    std::unique_ptr<Win32Drives> drives_;
    StandardErrorTexts errors_;
    Win32EventPump pump_;
    FakeWindows windows_;
    FakeHelp help_;
    FakeScreen screen_;
    HeldPhotoReader<Win32PhotoReader> held_;
    BackgroundPhotoReader listing_{held_};
    std::unique_ptr<MainWindow> model_;
    std::unique_ptr<MainFrame> frame_;
    HWND main_ = nullptr;
};

using Rows = std::vector<std::wstring>;

// The window takes keys while the dates are read, List1 empty until the
// order is known; the dates of a listing replaced meanwhile order nothing.
TEST_F(PhotoOrderTest, IsReadWhileTheWindowTakesInput) {
    ASSERT_EQ(rows(), (Rows{L"A.JPG", L"B.JPG"}));
    order();
    EXPECT_TRUE(pump_until([&] { return held_.asked() == 1; }));
    EXPECT_EQ(rows(), Rows{});
    PostMessageW(at(ControlId::Text2), WM_CHAR, L'a', 1);
    EXPECT_TRUE(pump_until([&] { return window_text(at(ControlId::Text2)) == L"a"; }));
    held_.allow(1);
    EXPECT_TRUE(pump_until([&] { return rows() == Rows{L"B.JPG", L"A.JPG"}; }));

    // Listed again, then turned off (name order at once) and on while that
    // read is held: its dates, read before the last one begins, leave
    // List1 empty until the last one's come.
    model_->user_chooses_pattern(2);
    EXPECT_TRUE(pump_until([&] { return held_.asked() == 2; }));
    order();
    EXPECT_EQ(rows(), (Rows{L"A.JPG", L"B.JPG"}));
    order();
    held_.allow(2);
    EXPECT_TRUE(pump_until([&] { return held_.asked() == 3; }));
    int rounds = 0;
    pump_until([&] { return ++rounds > 10; });
    EXPECT_EQ(rows(), Rows{});
    held_.allow(3);
    EXPECT_TRUE(pump_until([&] { return rows() == Rows{L"B.JPG", L"A.JPG"}; }));
    // Each listing was read once.
    rounds = 0;
    pump_until([&] { return ++rounds > 10; });
    EXPECT_EQ(held_.asked(), 3);
}

}  // namespace
}  // namespace kronabel::testing
