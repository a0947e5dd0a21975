#pragma once

// HEIC photos made for the tests by libheif's own encoder (x265): the
// picture of make_photo (left half the colour, right half black), its
// turn recorded as HEIF transformations, as a phone records it, with an
// EXIF block of the date and the same orientation, and a thumbnail.

#include <libheif/heif.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/test_photos.h"

namespace kronabel::testing {

// Writes `photo` as a HEIC file: its orientation (1 … 8, none when 0) as
// irot and imir and in its EXIF block, its date in that block, its
// thumbnail of 160×120 with its left half the thumbnail colour. White,
// black, red and green are drawn as themselves; any other colour as grey.
// Returns false when the encoder or a tool failed.
inline bool make_heic(const std::string& path, const TestPhoto& photo) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
              heif_error_Ok;
    if (ok) heif_encoder_set_lossy_quality(encoder, 90);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation =
        static_cast<heif_orientation>(photo.orientation ? photo.orientation : 1);
    // The picture, and the thumbnail scaled down from a picture of its own
    // to 160×120, each with the photo's transformations.
    heif_image_handle* primary = nullptr;
    heif_image_handle* thumbnail = nullptr;
    const auto encode = [&](int width, int height, const std::string& colour,
                            heif_image_handle** handle) {
        heif_image* image = nullptr;
        if (heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                              &image)
                .code != heif_error_Ok)
            return false;
        heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
        int stride = 0;
        std::uint8_t* rows = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        const std::array<std::uint8_t, 3> lit =
            colour == "white"   ? std::array<std::uint8_t, 3>{255, 255, 255}
            : colour == "black" ? std::array<std::uint8_t, 3>{0, 0, 0}
            : colour == "red"   ? std::array<std::uint8_t, 3>{255, 0, 0}
            : colour == "green" ? std::array<std::uint8_t, 3>{0, 255, 0}
                                : std::array<std::uint8_t, 3>{128, 128, 128};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * 3; ++x)
                rows[y * stride + x] = x / 3 < width / 2 ? lit[x % 3] : 0;
        const bool encoded =
            (handle ? heif_context_encode_image(context, image, encoder, options, handle)
                    : heif_context_encode_thumbnail(context, image, primary, encoder, options, 160,
                                                    &thumbnail))
                .code == heif_error_Ok;
        heif_image_release(image);
        return encoded;
    };
    ok = ok && encode(photo.width, photo.height, photo.colour, &primary);
    if (ok && !photo.thumbnail_colour.empty())
        ok = encode(320, 240, photo.thumbnail_colour, nullptr) && thumbnail;
    if (thumbnail) heif_image_handle_release(thumbnail);
    heif_encoding_options_free(options);
    if (ok && (!photo.taken.empty() || photo.orientation)) {
        // The EXIF block exiftool writes into a JPEG, behind "Exif\0\0" as
        // a phone keeps it, so the block's offset to its TIFF header is 6.
        const std::string jpeg = path + ".exif.jpg", block = path + ".exif";
        ok = make_photo(jpeg, TestPhoto{.width = 16,
                                        .height = 16,
                                        .taken = photo.taken,
                                        .sub_seconds = photo.sub_seconds,
                                        .offset = photo.offset,
                                        .orientation = photo.orientation}) &&
             std::system(("exiftool -b -EXIF " + quoted(jpeg) + " >" + quoted(block)).c_str()) == 0;
        std::ifstream in(block, std::ios::binary);
        const std::string exif =
            std::string("Exif\0\0", 6) +
            std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::remove(jpeg.c_str());
        std::remove(block.c_str());
        ok = ok && exif.size() > 6 &&
             heif_context_add_exif_metadata(context, primary, exif.data(),
                                            static_cast<int>(exif.size()))
                     .code == heif_error_Ok;
    }
    ok = ok && heif_context_write_to_file(context, path.c_str()).code == heif_error_Ok;
    if (primary) heif_image_handle_release(primary);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}

// A HEIC file where the name ends in .heic (in any case), else make_photo's.
inline bool make_any_photo(const std::string& path, const TestPhoto& photo) {
    const std::string end = path.size() >= 5 ? path.substr(path.size() - 5) : std::string();
    return end == ".heic" || end == ".HEIC" ? make_heic(path, photo) : make_photo(path, photo);
}

}  // namespace kronabel::testing
