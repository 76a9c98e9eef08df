// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmpinplace.h"

#include "atomicfile.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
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

// The k-th 24-bit file row from the picture row at from (RGB32), through a row of its own, so
// that to may overlap from.
void writeRow(const uchar *from, uchar *to, int w, std::vector<uchar> &row)
{
    const QRgb *pixels = reinterpret_cast<const QRgb *>(from);
    for (int x = 0; x < w; ++x) {
        row[std::size_t(x) * 3] = uchar(qBlue(pixels[x]));
        row[std::size_t(x) * 3 + 1] = uchar(qGreen(pixels[x]));
        row[std::size_t(x) * 3 + 2] = uchar(qRed(pixels[x]));
    }
    std::memcpy(to, row.data(), row.size());
}

} // namespace

BmpInPlace::BmpInPlace(QImage picture)
    : m_memory(std::move(picture))
{
    if (m_memory.isNull())
        return;
    if (m_memory.format() != QImage::Format_RGB32 && m_memory.format() != QImage::Format_ARGB32)
        m_memory = m_memory.convertToFormat(QImage::Format_RGB32);
    const int w = m_memory.width();
    const int h = m_memory.height();
    const qsizetype row = (qsizetype(w) * 3 + 3) / 4 * 4;
    const qsizetype stride = m_memory.bytesPerLine();
    std::vector<uchar> line(std::size_t(row), 0);
    m_size = kHeader + row * h;
    if (stride - row < kHeader) {
        // Too narrow for the shorter rows to make room for the header: small enough to copy.
        m_owned.resize(m_size);
        uchar *to = reinterpret_cast<uchar *>(m_owned.data());
        for (int y = 0; y < h; ++y)
            writeRow(m_memory.constScanLine(h - 1 - y), to + kHeader + y * row, w, line);
        writeHeader(to, w, h, row);
        m_memory = QImage();
        return;
    }
    uchar *const bits = m_memory.bits(); // detaches: a caller's copy stays whole
    // The file's rows go bottom up: turned over first, the k-th file row comes from the k-th
    // picture row, and as a 24-bit row is shorter than a 32-bit one, it lands before every row
    // still unread.
    std::vector<uchar> spare(static_cast<std::size_t>(stride));
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.data(), bits + top * stride, std::size_t(stride));
        std::memcpy(bits + top * stride, bits + bottom * stride, std::size_t(stride));
        std::memcpy(bits + bottom * stride, spare.data(), std::size_t(stride));
    }
    for (int y = 0; y < h; ++y)
        writeRow(bits + y * stride, bits + kHeader + y * row, w, line);
    writeHeader(bits, w, h, row);
}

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
    // About a megabyte at a time: few writes, little memory.
    const int rowsAtOnce = int(std::max<qsizetype>(1, (qsizetype(1) << 20) / row));
    std::vector<uchar> line(std::size_t(row), 0);
    std::vector<uchar> chunk(std::size_t(std::max<qsizetype>(kHeader, row * std::min(rowsAtOnce, h))));
    writeHeader(chunk.data(), w, h, row);
    if (!file.open() || !file.append(reinterpret_cast<const char *>(chunk.data()), kHeader))
        return false;
    for (int y = 0; y < h;) {
        const int rows = std::min(rowsAtOnce, h - y);
        for (int k = 0; k < rows; ++k)
            writeRow(source.constScanLine(h - 1 - y - k), chunk.data() + k * row, w, line);
        if (!file.append(reinterpret_cast<const char *>(chunk.data()), row * rows))
            return false;
        y += rows;
    }
    return file.commit();
}

QByteArray BmpInPlace::bytes() const
{
    if (!m_owned.isEmpty())
        return m_owned;
    return m_size ? QByteArray::fromRawData(reinterpret_cast<const char *>(m_memory.constBits()), m_size)
                  : QByteArray();
}

} // namespace solnea
