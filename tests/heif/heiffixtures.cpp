// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the small HEIC and AVIF pictures the HEIF tests read: a landscape split red | blue, the
// same stored with a quarter turn in its container, a flat colour tagged Display P3, and a
// phone's photo with a thumbnail item of another colour.
#include <QByteArray>
#include <QColorSpace>

#include <libheif/heif.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

struct Pixel {
    uint8_t r, g, b;
};

heif_image *pixels(int width, int height, const std::function<Pixel(int x, int y)> &pixel)
{
    heif_image *image = nullptr;
    if (heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code
            != heif_error_Ok
        || heif_image_add_plane(image, heif_channel_interleaved, width, height, 8).code != heif_error_Ok) {
        if (image)
            heif_image_release(image);
        return nullptr;
    }
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel p = pixel(x, y);
            uint8_t *at = plane + y * stride + x * 3;
            at[0] = p.r;
            at[1] = p.g;
            at[2] = p.b;
        }
    }
    return image;
}

// thumbnail, when given, is stored as the picture's thumbnail item of at most thumbnailSide
// pixels, as phones store one, in its own colour so that a test sees which was read.
bool write(const std::string &path, heif_compression_format codec, int width, int height,
    const std::function<Pixel(int x, int y)> &pixel, heif_orientation orientation = heif_orientation_normal,
    const QByteArray &icc = {}, const std::function<Pixel(int x, int y)> &thumbnail = {},
    int thumbnailSide = 0)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    bool ok = heif_context_get_encoder_for_format(context, codec, &encoder).code == heif_error_Ok;
    heif_image *image = nullptr;
    if (ok) {
        // Lossless 4:4:4, so that the colours read back are the ones written.
        heif_encoder_set_lossless(encoder, 1);
        heif_encoder_set_parameter(encoder, "chroma", "444");
        image = pixels(width, height, pixel);
        ok = image != nullptr;
    }
    if (ok) {
        if (!icc.isEmpty())
            heif_image_set_raw_color_profile(image, "prof", icc.constData(), size_t(icc.size()));
        heif_encoding_options *options = heif_encoding_options_alloc();
        options->image_orientation = orientation;
        heif_image_handle *handle = nullptr;
        ok = heif_context_encode_image(context, image, encoder, options, &handle).code == heif_error_Ok;
        if (ok && thumbnail) {
            heif_image *small = pixels(width, height, thumbnail);
            ok = small
                && heif_context_encode_thumbnail(
                       context, small, handle, encoder, options, thumbnailSide, nullptr)
                        .code
                    == heif_error_Ok;
            if (small)
                heif_image_release(small);
        }
        if (handle)
            heif_image_handle_release(handle);
        ok = ok && heif_context_write_to_file(context, path.c_str()).code == heif_error_Ok;
        heif_encoding_options_free(options);
    }
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    if (!ok)
        std::fprintf(stderr, "heiffixtures: cannot write %s\n", path.c_str());
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: solnea_heiffixtures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const auto split = [](int x, int) { return x < 48 ? Pixel {230, 20, 20} : Pixel {20, 20, 230}; };
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    const auto flat = [](int, int) { return Pixel {40, 200, 60}; };
    const bool ok = write(folder + "/split.heic", heif_compression_HEVC, 96, 64, split)
        && write(folder + "/split.avif", heif_compression_AV1, 96, 64, split)
        && write(folder + "/turned.heic", heif_compression_HEVC, 96, 64, split, heif_orientation_rotate_90_cw)
        && write(folder + "/p3.heic", heif_compression_HEVC, 64, 64, flat, heif_orientation_normal, p3)
        && write(folder + "/p3.avif", heif_compression_AV1, 64, 64, flat, heif_orientation_normal, p3)
        && write(
            folder + "/phone.heic", heif_compression_HEVC, 640, 480, flat, heif_orientation_normal, {},
            [](int, int) {
                return Pixel {230, 20, 20};
            },
            160);
    return ok ? 0 : 1;
}
