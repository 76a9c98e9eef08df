// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/bmpwriter.h"

#include "platform/atomicfile.h"

#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace solnea {

namespace {

// Qt's BMP writer turns a row at a time into the file's 24 bits: through this device each row
// goes straight into the atomic file, and no whole file is ever held in memory.
class AtomicFileDevice final : public QIODevice
{
public:
    explicit AtomicFileDevice(AtomicFile &file)
        : m_file(file)
    { }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        return m_file.append(data, qsizetype(size)) ? size : -1;
    }

private:
    AtomicFile &m_file;
};

constexpr int kHeadBytes = 14 + 40;
// Rows go to the file in chunks of about this size.
constexpr qsizetype kChunkBytes = 1 << 20;

void put16(uchar *at, quint16 value)
{
    qToLittleEndian(value, at);
}

void put32(uchar *at, quint32 value)
{
    qToLittleEndian(value, at);
}

// The file and picture headers as Qt's writer makes them for a picture without alpha.
void writeHead(uchar *head, const QImage &picture, quint32 pixelBytes)
{
    std::memset(head, 0, kHeadBytes);
    head[0] = 'B';
    head[1] = 'M';
    put32(head + 2, kHeadBytes + pixelBytes);
    put32(head + 10, kHeadBytes);
    put32(head + 14, 40);
    put32(head + 18, quint32(picture.width()));
    put32(head + 22, quint32(picture.height())); // bottom up
    put16(head + 26, 1);
    put16(head + 28, 24);
    put32(head + 34, pixelBytes);
    put32(head + 38, quint32(picture.dotsPerMeterX() ? picture.dotsPerMeterX() : 2834));
    put32(head + 42, quint32(picture.dotsPerMeterY() ? picture.dotsPerMeterY() : 2834));
}

// A 32-bit row's blue, green and red bytes, as a BMP row holds them: each pixel is stored as four
// bytes whose last the next one overwrites, the row's last pixel byte by byte.
void packRow(const uchar *from, uchar *to, int width)
{
    for (int x = 0; x + 1 < width; ++x)
        std::memcpy(to + 3 * x, from + 4 * x, 4);
    const int last = width - 1;
    to[3 * last] = from[4 * last];
    to[3 * last + 1] = from[4 * last + 1];
    to[3 * last + 2] = from[4 * last + 2];
}

// An opaque 32-bit picture (a wallpaper) written by rows packed here, a chunk of them at a time.
bool writeOpaque(AtomicFile &file, const QImage &picture)
{
    const int width = picture.width();
    const int height = picture.height();
    const qsizetype row = (qsizetype(width) * 3 + 3) / 4 * 4;
    const qsizetype rows = std::max<qsizetype>(1, kChunkBytes / row);
    uchar head[kHeadBytes];
    writeHead(head, picture, quint32(row * height));
    if (!file.append(reinterpret_cast<const char *>(head), kHeadBytes))
        return false;
    std::vector<uchar> chunk(std::size_t(std::min<qsizetype>(rows, height) * row), 0); // padding stays 0
    for (int y = height - 1; y >= 0;) {
        qsizetype filled = 0;
        for (; y >= 0 && filled + row <= qsizetype(chunk.size()); --y, filled += row)
            packRow(picture.constScanLine(y), chunk.data() + filled, width);
        if (!file.append(reinterpret_cast<const char *>(chunk.data()), filled))
            return false;
    }
    return true;
}

} // namespace

bool writeBmp(AtomicFile &file, const QImage &picture)
{
    if (picture.isNull() || !file.open())
        return false;
    if (picture.format() == QImage::Format_RGB32)
        return writeOpaque(file, picture) && file.commit();
    AtomicFileDevice device(file);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "BMP");
    return writer.write(picture) && file.commit();
}

} // namespace solnea
