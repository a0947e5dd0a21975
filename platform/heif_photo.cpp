/*
 * Recognises HEIF photos and reads their EXIF block, size and a reduced RGB picture through
 * libheif. The type check looks only at a file's first bytes and is separate from the reading. A
 * read opens the primary image, takes its EXIF block and size, and then, if a picture is wanted,
 * decodes a large enough thumbnail or else the image itself. Failures are not reported as errors:
 * the fields not yet filled keep their defaults.
 */
#include "heif_photo.h"

#include <fcntl.h>
#include <libheif/heif.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace kronabel {

namespace {

// libheif's objects, each released by its own call.
struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(const heif_image* i) const { heif_image_release(i); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<const heif_image_handle, HandleFree>;
using Image = std::unique_ptr<const heif_image, ImageFree>;

// The file's primary image, or none where it cannot be read.
Handle primary_of(const NativePath& file, Context& context) {
    // Photos may be read on several threads at once, so libheif is set up by whichever comes first
    // while the others wait.
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
    // The context goes into the caller's pointer, so it lives on after this function returns the
    // handle.
    context.reset(heif_context_alloc());
    if (!context) return nullptr;
    if (heif_context_read_from_file(context.get(), file.c_str(), nullptr).code != heif_error_Ok)
        return nullptr;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok)
        return nullptr;
    return Handle(handle);
}

std::string exif_of(const heif_image_handle* image) {
    heif_item_id id = 0;
    // At most one ID is asked for, so any further EXIF blocks are ignored.
    if (heif_image_handle_get_list_of_metadata_block_IDs(image, "Exif", &id, 1) < 1) return {};
    std::string block(heif_image_handle_get_metadata_size(image, id), '\0');
    // The size is tested first because the offset below reads four bytes.
    if (block.size() < 4 ||
        heif_image_handle_get_metadata(image, id, block.data()).code != heif_error_Ok)
        return {};
    // The block begins with the offset of its TIFF header after these
    // four bytes.
    const std::size_t skip = 4 + ((std::size_t{static_cast<unsigned char>(block[0])} << 24) |
                                  (std::size_t{static_cast<unsigned char>(block[1])} << 16) |
                                  (std::size_t{static_cast<unsigned char>(block[2])} << 8) |
                                  std::size_t{static_cast<unsigned char>(block[3])});
    // With first bytes 0, 0, 0, 6 the skip is 10. A skip past the end gives an empty string, where
    // substr would throw.
    return skip < block.size() ? block.substr(skip) : std::string();
}

// The smallest thumbnail whose longer side is at least half of `side`.
Handle thumbnail_of(const heif_image_handle* image, int side) {
    const int count = heif_image_handle_get_number_of_thumbnails(image);
    if (count <= 0) return nullptr;
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(image, ids.data(), count);
    Handle best;
    int best_longer = 0;
    for (const heif_item_id id : ids) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(image, id, &thumbnail).code != heif_error_Ok) continue;
        // Owned at once, so a thumbnail passed over below is still released.
        Handle held(thumbnail);
        const int longer = std::max(heif_image_handle_get_width(thumbnail),
                                    heif_image_handle_get_height(thumbnail));
        // For a side of 300, a longer side of 160 will do (320) but 140 will not (280). Between
        // equals the first stays.
        if (longer * 2 < side || (best && best_longer <= longer)) continue;
        best = std::move(held);
        best_longer = longer;
    }
    return best;
}

// The image decoded to 8-bit RGB rows, its transformations applied, and
// made smaller by the largest whole factor that keeps its longer side at
// least `side`, each pixel the mean of its block: a phone's 12-megapixel
// photo is not copied whole for a picture of `side` pixels.
bool decode_into(const heif_image_handle* handle, int side, PhotoPreview& out) {
    heif_image* decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          nullptr)
            .code != heif_error_Ok)
        return false;
    const Image image(decoded);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* rows =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    // Rows may be padded, so the stride can exceed three bytes per pixel, but a smaller one would
    // make rows overlap.
    if (!rows || width <= 0 || height <= 0 || stride < width * 3) return false;
    // 4000 by 3000 for a side of 1000 gives 4, so 1000 by 750; 1900 wide gives 1 and stays as it
    // is.
    const int factor = std::max(1, std::max(width, height) / std::max(side, 1));
    // Division drops the remainder: with factor 4, a width of 4003 gives 1000 and the last three
    // columns are not read.
    const int w = width / factor, h = height / factor;
    const auto row = static_cast<std::size_t>(w) * 3;
    out.rgb.resize(row * static_cast<std::size_t>(h));
    std::vector<unsigned> sums(row);
    const unsigned block = static_cast<unsigned>(factor) * static_cast<unsigned>(factor);
    for (int y = 0; y < h; ++y) {
        // The sums serve one output row at a time and must start from zero for each.
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const std::uint8_t* in = rows + static_cast<std::ptrdiff_t>(y * factor + dy) * stride;
            for (std::size_t x = 0; x < row; x += 3)
                for (int dx = 0; dx < factor; ++dx, in += 3) {
                    sums[x] += in[0];
                    sums[x + 1] += in[1];
                    sums[x + 2] += in[2];
                }
        }
        std::uint8_t* to = out.rgb.data() + row * static_cast<std::size_t>(y);
        // The mean is rounded down: a sum of 101 over a block of 4 gives 25.
        for (std::size_t i = 0; i < row; ++i) to[i] = static_cast<std::uint8_t>(sums[i] / block);
    }
    out.rgb_width = w;
    out.rgb_height = h;
    return true;
}

}  // namespace

bool is_heif_file(const NativePath& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    std::array<std::uint8_t, 12> head{};
    const ssize_t got = ::read(fd, head.data(), head.size());
    ::close(fd);
    // A file shorter than twelve bytes or a failed read counts as no HEIF.
    return got == static_cast<ssize_t>(head.size()) &&
           heif_check_filetype(head.data(), static_cast<int>(head.size())) ==
               heif_filetype_yes_supported;
}

HeifPhoto read_heif(const NativePath& file, int side) {
    HeifPhoto out;
    // Declared before the handle, so it is destroyed after it.
    Context context;
    const Handle image = primary_of(file, context);
    if (!image) return out;
    out.exif = exif_of(image.get());
    PhotoPreview& preview = out.preview;
    // The size as the photo stands, its transformations applied.
    preview.width = heif_image_handle_get_width(image.get());
    preview.height = heif_image_handle_get_height(image.get());
    if (side <= 0) return out;
    // A thumbnail that fails to decode leaves the preview untouched, since decode_into writes only
    // after its last check; the image itself is then tried.
    if (const Handle thumbnail = thumbnail_of(image.get(), side);
        thumbnail && decode_into(thumbnail.get(), side, preview)) {
        preview.rgb_from_preview = true;
        return out;
    }
    // The result is not needed: if this fails too, the size and EXIF block are still returned.
    decode_into(image.get(), side, preview);
    return out;
}

}  // namespace kronabel
