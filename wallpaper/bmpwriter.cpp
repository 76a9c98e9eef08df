// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmpwriter.h"

#include "atomicfile.h"

#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace solnea {

namespace {

constexpr qsizetype kHeader = 54; // BITMAPFILEHEADER and BITMAPINFOHEADER

void writeHeader(uchar *head, int w, int h, qsizetype row)
{
    const qsizetype size = kHeader + row * h;
    head[0] = 'B';
    head[1] = 'M';
    qToLittleEndian(quint32(size), head + 2);
    qToLittleEndian(quint32(0), head + 6);
    qToLittleEndian(quint32(kHeader), head + 10);
    qToLittleEndian(quint32(40), head + 14);
    qToLittleEndian(qint32(w), head + 18);
    qToLittleEndian(qint32(h), head + 22);
    qToLittleEndian(quint16(1), head + 26);
    qToLittleEndian(quint16(24), head + 28);
    qToLittleEndian(quint32(0), head + 30); // BI_RGB
    qToLittleEndian(quint32(row * h), head + 34);
    qToLittleEndian(quint32(2835), head + 38); // 72 dpi
    qToLittleEndian(quint32(2835), head + 42);
    qToLittleEndian(quint32(0), head + 46);
    qToLittleEndian(quint32(0), head + 50);
}

// One 24-bit file row from a picture row (RGB32); the row's padding is left as it is (zero).
void writeRow(const uchar *from, uchar *to, int w)
{
    const QRgb *pixels = reinterpret_cast<const QRgb *>(from);
    for (int x = 0; x < w; ++x) {
        to[std::size_t(x) * 3] = uchar(qBlue(pixels[x]));
        to[std::size_t(x) * 3 + 1] = uchar(qGreen(pixels[x]));
        to[std::size_t(x) * 3 + 2] = uchar(qRed(pixels[x]));
    }
}

} // namespace

bool writeBmp(AtomicFile &file, const QImage &picture)
{
    if (picture.isNull())
        return false;
    const QImage source
        = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    const int w = source.width();
    const int h = source.height();
    const qsizetype row = (qsizetype(w) * 3 + 3) / 4 * 4;
    const int rowsAtOnce = int(std::clamp<qsizetype>((qsizetype(256) << 10) / row, 1, h));
    uchar head[kHeader];
    writeHeader(head, w, h, row);
    if (!file.open() || !file.append(reinterpret_cast<const char *>(head), kHeader))
        return false;
    std::vector<uchar> chunk(std::size_t(row * rowsAtOnce), 0);
    // The file's rows go bottom up.
    for (int y = 0; y < h;) {
        const int rows = std::min(rowsAtOnce, h - y);
        for (int k = 0; k < rows; ++k)
            writeRow(source.constScanLine(h - 1 - y - k), chunk.data() + k * row, w);
        if (!file.append(reinterpret_cast<const char *>(chunk.data()), row * rows))
            return false;
        y += rows;
    }
    return file.commit();
}

} // namespace solnea
