// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jpegscaler.h"

#include "platform/largeimage.h"

#include <QColorSpace>
#include <QIODevice>
#include <QSize>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace solnea {

namespace {

constexpr std::size_t kReadChunk = 64 << 10;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

struct Source {
    jpeg_source_mgr base;
    QIODevice *device;
    const std::atomic<bool> *cancelled;
    bool cut = false; // the data ended before the picture did
    JOCTET buffer[kReadChunk];
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

boolean fillInput(j_decompress_ptr info)
{
    auto *source = reinterpret_cast<Source *>(info->src);
    const qint64 n = source->cancelled && source->cancelled->load(std::memory_order_relaxed)
        ? -1
        : source->device->read(reinterpret_cast<char *>(source->buffer), kReadChunk);
    if (n <= 0) {
        // Cut short: libjpeg is told the picture ends, and the decode counts as failed.
        source->cut = true;
        source->base.next_input_byte = kEndOfImage;
        source->base.bytes_in_buffer = 2;
        return TRUE;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = std::size_t(n);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    auto *source = reinterpret_cast<Source *>(info->src);
    while (count > long(source->base.bytes_in_buffer)) {
        count -= long(source->base.bytes_in_buffer);
        fillInput(info);
    }
    source->base.next_input_byte += count;
    source->base.bytes_in_buffer -= std::size_t(count);
}

void noOp(j_decompress_ptr)
{ }

// An eighth of a side as libjpeg gives it: rounded up.
int eighthOf(int side, int m)
{
    return int((std::int64_t(side) * m + 7) / 8);
}

int eighthsCovering(const QSize &own, const QSize &minimum, JpegScaler::Steps steps)
{
    if (steps == JpegScaler::Steps::Eighths) {
        int m = 1;
        while (m < 8
            && (eighthOf(own.width(), m) < minimum.width() || eighthOf(own.height(), m) < minimum.height()))
            ++m;
        return m;
    }
    // Halvings only, each counted in whole pixels rounded down: a picture decoded at 3/8 or 7/8
    // and then scaled differs in every pixel from one decoded whole or halved, and the calendars
    // keep the pixels they have always had.
    int m = 8;
    while (m > 1 && own.width() / (16 / m) >= minimum.width() && own.height() / (16 / m) >= minimum.height())
        m /= 2;
    return m;
}

// Runs the decode; only plain values live here, as libjpeg's errors jump out of it.
bool run(jpeg_decompress_struct *info, ErrorManager *errors, const QSize &minimum, JpegScaler::Steps steps,
    QImage *image, QByteArray *icc, const std::atomic<bool> *cancelled)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_save_markers(info, JPEG_APP0 + 2, 0xFFFF); // colour profiles
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    const bool grey = info->jpeg_color_space == JCS_GRAYSCALE;
    if (!grey && info->jpeg_color_space != JCS_YCbCr && info->jpeg_color_space != JCS_RGB)
        return false; // CMYK and YCCK: Qt's reader handles them
    info->out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    info->scale_num
        = unsigned(eighthsCovering(QSize(int(info->image_width), int(info->image_height)), minimum, steps));
    info->scale_denom = 8;
    info->dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(info);
    *image = allocateLargeImage(QSize(int(info->output_width), int(info->output_height)),
        grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image->isNull())
        return false;
    JOCTET *profile = nullptr;
    unsigned profileLength = 0;
    if (jpeg_read_icc_profile(info, &profile, &profileLength) && profile) {
        *icc = QByteArray(reinterpret_cast<const char *>(profile), int(profileLength));
        std::free(profile);
    }
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = image->scanLine(int(info->output_scanline));
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(info);
    return !(cancelled && cancelled->load());
}

} // namespace

QSize JpegScaler::coveringSize(const QSize &own, const QSize &minimum, Steps steps)
{
    const int m = eighthsCovering(own, minimum, steps);
    if (steps == Steps::Eighths)
        return QSize(eighthOf(own.width(), m), eighthOf(own.height(), m));
    return QSize(own.width() / (8 / m), own.height() / (8 / m));
}

QImage JpegScaler::decode(
    QIODevice *device, const QSize &minimum, const std::atomic<bool> *cancelled, Steps steps)
{
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit
        = [](j_common_ptr common) { std::longjmp(reinterpret_cast<ErrorManager *>(common->err)->jump, 1); };
    errors.base.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info);
    auto source = std::make_unique<Source>();
    source->base.init_source = noOp;
    source->base.fill_input_buffer = fillInput;
    source->base.skip_input_data = skipInput;
    source->base.resync_to_restart = jpeg_resync_to_restart;
    source->base.term_source = noOp;
    source->device = device;
    source->cancelled = cancelled;
    info.src = &source->base;
    QImage image;
    QByteArray icc;
    const bool decoded = run(&info, &errors, minimum, steps, &image, &icc, cancelled) && !source->cut;
    const QSize own(int(info.image_width), int(info.image_height));
    jpeg_destroy_decompress(&info);
    if (!decoded)
        return {};
    // libjpeg rounds a halved side up; the size asked for is rounded down, as Qt's reader scales it.
    const QSize asked = coveringSize(own, minimum, steps);
    if (image.size() != asked && !asked.isEmpty())
        image = image.scaled(asked, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!icc.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(icc));
    return image;
}

} // namespace solnea
