/*
 * Makes a photo file into a small upright picture with a caption. The main path reads the head of
 * the file for its EXIF data, opens the file through WIC for its full size, and then takes pixels
 * from the embedded thumbnail or, failing that, from the photo itself. Both sources go through the
 * same scaling step, so the turning to upright and the caption that follow need not know which was
 * used. A result without pixels is the sign of failure.
 */
#include "photo_decode.h"

#include <wincodec.h>

#include <algorithm>

#include "platform/exif_reader.h"
#include "platform/win32_photo_reader.h"

namespace kronabel {

namespace {

// A COM pointer released at the end of its scope.
template <typename T>
class Com {
  public:
    // Copying is deleted because two holders of one pointer would release it twice. `put` hands
    // out the address without releasing what is there, so it is for a holder that is still empty.
    Com() = default;
    ~Com() {
        if (p_) p_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    T** put() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

// The frame's pixels scaled to fit `side`, as 32-bit BGRA.
bool read_pixels(IWICImagingFactory* factory, IWICBitmapSource* frame, int side, Win32Photo& out) {
    UINT w = 0, h = 0;
    // An empty frame has to stop here, since the scale below divides by the longer side.
    if (FAILED(frame->GetSize(&w, &h)) || w == 0 || h == 0) return false;
    // The scale is capped at 1, so a small picture is never enlarged. With a side of 500, 4000 ×
    // 3000 gives 0.125 and so 500 × 375.
    const double scale = std::min(1.0, static_cast<double>(side) / std::max(w, h));
    const UINT sw = std::max(1u, static_cast<UINT>(w * scale));
    // A very long, thin picture would round down to no rows: 8000 × 10 at a side of 500 gives a
    // height of 0.625, cut to 0 and raised to 1 here.
    const UINT sh = std::max(1u, static_cast<UINT>(h * scale));
    Com<IWICBitmapScaler> scaler;
    Com<IWICFormatConverter> converter;
    // The order matters: the converter takes the scaler as its source, so the scaler must be
    // initialised first. The pixels are pulled through both only by CopyPixels.
    if (FAILED(factory->CreateBitmapScaler(scaler.put())) ||
        FAILED(scaler->Initialize(frame, sw, sh, WICBitmapInterpolationModeFant)) ||
        FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(scaler.get(), GUID_WICPixelFormat32bppBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)))
        return false;
    out.pixels.assign(static_cast<std::size_t>(sw) * sh, 0);
    // One row is sw * 4 bytes without padding. After a failure here `pixels` is filled with zeros
    // while the width and height are not set, so the caller must go by the result and not by
    // `pixels`.
    if (FAILED(converter->CopyPixels(nullptr, sw * 4, sw * sh * 4,
                                     reinterpret_cast<BYTE*>(out.pixels.data()))))
        return false;
    out.width = static_cast<int>(sw);
    out.height = static_cast<int>(sh);
    return true;
}

// EXIF writes dates with colons: "2024:05:01 12:30:00" becomes "2024/05/01 12:30:00". Trailing
// blanks and nulls go first, and what is then shorter than ten characters keeps its form, as
// positions 4 and 7 might not exist.
std::wstring date_text(const std::string& taken) {
    std::wstring text(taken.begin(), taken.end());
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\0')) text.pop_back();
    if (text.size() >= 10) text[4] = text[7] = L'/';
    return text;
}

}  // namespace

// Orientation 1, a value out of range, or a pixel count that does not match the size returns the
// pixels as they are and leaves `width` and `height` alone.
std::vector<std::uint32_t> upright_pixels(const std::vector<std::uint32_t>& pixels, int& width,
                                          int& height, int orientation) {
    const int w = width, h = height;
    if (orientation < 2 || orientation > 8 ||
        pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return pixels;
    const bool turned = orientation >= 5;
    const int ow = turned ? h : w, oh = turned ? w : h;
    std::vector<std::uint32_t> out(pixels.size());
    // Where each pixel (x, y) of the stored picture goes: mirrored first
    // (2, 4, 5, 7), then turned clockwise by 180° (3, 4), 90° (6, 7) or
    // 270° (5, 8).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // In a picture 3 wide and 2 high with orientation 6, pixel (0, 0) goes to (1, 0), the
            // top right of the 2 × 3 result. With orientation 5 the mirroring gives mx = 2, then
            // ny = 0, so (0, 0) stays where it is and the whole is a transpose.
            int mx = x;
            if (orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7)
                mx = w - 1 - x;
            int nx = mx, ny = y;
            switch (orientation) {
                case 3:
                case 4:
                    nx = w - 1 - mx;
                    ny = h - 1 - y;
                    break;
                case 6:
                case 7:
                    nx = h - 1 - y;
                    ny = mx;
                    break;
                case 5:
                case 8:
                    nx = y;
                    ny = w - 1 - mx;
                    break;
                default:
                    break;
            }
            // The result's rows are `ow` long and the source's `w`; these differ when the picture
            // is turned by a quarter.
            out[static_cast<std::size_t>(ny) * ow + nx] =
                pixels[static_cast<std::size_t>(y) * w + x];
        }
    width = ow;
    height = oh;
    return out;
}

Win32Photo decode_photo(const NativePath& file, int side) {
    Win32Photo out;
    std::int64_t modified = 0;
    const auto head = read_file_head(file, kExifHeadBytes, modified);
    if (!head) return out;
    const auto exif = read_exif(*head);
    if (exif) out.orientation = exif->orientation;
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(factory.put()))))
        return out;
    // The photo's own size, from its header (WIC decodes nothing yet).
    UINT photo_w = 0, photo_h = 0;
    // A failure here does not end the work: the thumbnail may still serve, and the caption then
    // goes without the size.
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    if (SUCCEEDED(factory->CreateDecoderFromFilename(
            file.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, decoder.put())) &&
        SUCCEEDED(decoder->GetFrame(0, frame.put())))
        frame->GetSize(&photo_w, &photo_h);
    // The EXIF thumbnail, when it is at least half the side.
    if (exif && exif->thumbnail_length > 0) {
        // The stream reads straight from the bytes of `head` without copying them, so `head` must
        // outlive the decoder and frame made from it.
        Com<IWICStream> stream;
        Com<IWICBitmapDecoder> thumb_decoder;
        Com<IWICBitmapFrameDecode> thumb;
        UINT tw = 0, th = 0;
        // A thumbnail of 160 × 120 counts as 320 here: enough for a side of 300, too small for
        // 400.
        if (SUCCEEDED(factory->CreateStream(stream.put())) &&
            SUCCEEDED(stream->InitializeFromMemory(
                const_cast<BYTE*>(head->data() + exif->thumbnail_offset),
                static_cast<DWORD>(exif->thumbnail_length))) &&
            SUCCEEDED(factory->CreateDecoderFromStream(
                stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, thumb_decoder.put())) &&
            SUCCEEDED(thumb_decoder->GetFrame(0, thumb.put())) &&
            SUCCEEDED(thumb->GetSize(&tw, &th)) && std::max(tw, th) * 2 >= static_cast<UINT>(side))
            out.from_preview = read_pixels(factory.get(), thumb.get(), side, out);
    }
    // Reached with no thumbnail, one too small, or one that failed to decode. A fresh result is
    // returned on failure so that no half-filled pixels get out.
    if (!out.from_preview && (!frame || !read_pixels(factory.get(), frame.get(), side, out)))
        return Win32Photo{};
    out.pixels = upright_pixels(out.pixels, out.width, out.height, out.orientation);
    // The size read from the file is that of the stored picture, so a quarter turn swaps it too:
    // 6000 × 4000 with orientation 6 is captioned 4000 × 6000.
    if (out.orientation >= 5) std::swap(photo_w, photo_h);
    std::wstring caption;
    if (exif && !exif->taken.empty()) caption = date_text(exif->taken);
    if (photo_w && photo_h) {
        if (!caption.empty()) caption += L"　";
        caption += std::to_wstring(photo_w) + L" × " + std::to_wstring(photo_h);
    }
    out.caption = caption;
    return out;
}

}  // namespace kronabel
