#include "pngencoder.h"

#include <QImage>
#include <QThread>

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
    uLong crc = 0; // of the deflated bytes, for the chunk's check
};

void putBigEndian(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

void putChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    putBigEndian(out, static_cast<quint32>(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const uLong crc = crc32(
        0, reinterpret_cast<const Bytef *>(out.constData() + start), static_cast<uInt>(out.size() - start));
    putBigEndian(out, static_cast<quint32>(crc));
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
    band.crc = crc32(0, reinterpret_cast<const Bytef *>(band.deflated.constData()),
        static_cast<uInt>(band.deflated.size()));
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
    qsizetype deflatedLength = 0;
    for (const Band &b : bands) {
        adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.rawLength));
        deflatedLength += b.deflated.size();
    }
    QByteArray tail;
    putBigEndian(tail, static_cast<quint32>(adler));

    QByteArray header;
    putBigEndian(header, static_cast<quint32>(image.width()));
    putBigEndian(header, static_cast<quint32>(image.height()));
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, standard filters, no interlace

    // The picture's chunk goes together in one pass, its check joined from the bands' own: a
    // screenful of photo is ten megabytes, too much to copy and check once more on one thread.
    const QByteArray start("IDAT\x78\x01", 6); // zlib header: deflate, 32 KB window, fastest level
    const qsizetype dataLength = 2 + deflatedLength + 4;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(8 + 25 + 12 + dataLength + 12);
    putChunk(png, "IHDR", header);
    putBigEndian(png, static_cast<quint32>(dataLength));
    png.append(start);
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(start.constData()), 6);
    for (const Band &b : bands) {
        png.append(b.deflated);
        crc = crc32_combine(crc, b.crc, static_cast<z_off_t>(b.deflated.size()));
    }
    png.append(tail);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(tail.constData()), 4);
    putBigEndian(png, static_cast<quint32>(crc));
    putChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace solnea
