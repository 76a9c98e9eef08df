// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pngencoder.h"

#include <QImage>
#include <QThread>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace solnea {

namespace {

struct Band {
    int firstRow = 0;
    int rowCount = 0;
    bool last = false;
    QByteArray deflated;
    uLong adler = 1; // of the filtered rows
    uLong rawLength = 0; // their length
};

void appendBytes(png_structp writer, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(writer))
        ->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

// Each row as PNG's Sub filter gives it (every byte less the one a pixel to its left), which
// photos compress far better than raw rows; a raw deflate block that ends on a byte boundary
// (a sync flush) unless it is the last, so the bands follow each other in one stream.
void compress(const QImage &image, Band &band)
{
    const int width = image.width();
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
    std::vector<unsigned char> raw(rowBytes * static_cast<std::size_t>(band.rowCount));
    for (int r = 0; r < band.rowCount; ++r) {
        const QRgb *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(band.firstRow + r));
        unsigned char *row = raw.data() + rowBytes * static_cast<std::size_t>(r);
        row[0] = 1; // Sub
        unsigned char left[3] = {0, 0, 0};
        for (int x = 0; x < width; ++x) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(qRed(pixels[x])),
                static_cast<unsigned char>(qGreen(pixels[x])), static_cast<unsigned char>(qBlue(pixels[x]))};
            for (int c = 0; c < 3; ++c) {
                row[1 + 3 * x + c] = static_cast<unsigned char>(rgb[c] - left[c]);
                left[c] = rgb[c];
            }
        }
    }
    band.rawLength = static_cast<uLong>(raw.size());
    band.adler = adler32(1, raw.data(), static_cast<uInt>(raw.size()));

    z_stream z {};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    band.deflated.resize(static_cast<qsizetype>(deflateBound(&z, band.rawLength) + 16));
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef *>(band.deflated.data());
    z.avail_out = static_cast<uInt>(band.deflated.size());
    deflate(&z, band.last ? Z_FINISH : Z_SYNC_FLUSH);
    band.deflated.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
}

} // namespace

QByteArray encodePng(const QImage &source)
{
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return {};

    // Bands of at least 64 rows: fewer joins than cores would not help, smaller ones cost ratio.
    const int bandCount = std::clamp(image.height() / 64, 1, std::max(1, QThread::idealThreadCount() * 2));
    std::vector<Band> bands(static_cast<std::size_t>(bandCount));
    for (int i = 0; i < bandCount; ++i) {
        Band &b = bands[static_cast<std::size_t>(i)];
        b.firstRow = image.height() * i / bandCount;
        b.rowCount = image.height() * (i + 1) / bandCount - b.firstRow;
        b.last = i == bandCount - 1;
    }
    // Plain threads: Qt's global pool is gone once an application has ended, and this may run
    // without one.
    const int workers = std::min(bandCount, std::max(1, QThread::idealThreadCount()));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&bands, &image, w, workers] {
            for (std::size_t i = static_cast<std::size_t>(w); i < bands.size();
                 i += static_cast<std::size_t>(workers))
                compress(image, bands[i]);
        });
    }
    for (std::thread &t : threads)
        t.join();

    uLong adler = 1;
    for (const Band &b : bands)
        adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.rawLength));
    unsigned char check[4];
    png_save_uint_32(check, static_cast<png_uint_32>(adler));

    // libpng writes the file: signature, header, the chunks with their checks. The picture's data
    // is the bands' one zlib stream, handed over as it is, one IDAT chunk for each band.
    QByteArray png;
    png.reserve(image.width() * image.height());
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        return {};
    }
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        return {};
    }
    png_set_write_fn(writer, &png, appendBytes, nullptr);
    png_set_IHDR(writer, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    static constexpr png_byte kIdat[5] = "IDAT";
    for (std::size_t i = 0; i < bands.size(); ++i) {
        QByteArray &data = bands[i].deflated;
        if (i == 0)
            data.prepend("\x78\x01", 2); // zlib header: deflate, 32 KB window, fastest level
        if (i + 1 == bands.size())
            data.append(reinterpret_cast<const char *>(check), 4);
        png_write_chunk(
            writer, kIdat, reinterpret_cast<png_const_bytep>(data.constData()), png_size_t(data.size()));
    }
    static constexpr png_byte kIend[5] = "IEND";
    png_write_chunk(writer, kIend, nullptr, 0);
    png_destroy_write_struct(&writer, &info);
    return png;
}

} // namespace solnea
