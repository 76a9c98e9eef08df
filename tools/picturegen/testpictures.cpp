// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/picturegen/testpictures.h"

#include <QBuffer>
#include <QFile>

#include <libexif/exif-data.h>

#include <cstdlib>
#include <cstring>

#include <array>
#include <vector>

namespace solnea::picturegen {

// Averages a random base colour with a gradient per channel: red grows to the right, green
// downwards, blue along both. The grain is one offset shared by the three channels, so it changes
// brightness rather than tint. The same arguments give the same pixels, as all randomness comes
// from seed.
QImage photoLike(int width, int height, std::uint32_t seed, int grain)
{
    QImage img(width, height, QImage::Format_RGB32);
    // The + 1 gives seed 0 a state of 1; from a zero state the xorshift below would return only
    // zeros.
    std::uint32_t state = seed * 2654435761u + 1u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    const int r0 = static_cast<int>(next() % 200), g0 = static_cast<int>(next() % 200),
              b0 = static_cast<int>(next() % 200);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        // 0 in the top row, 255 in the bottom one; a picture one row high would otherwise divide
        // by zero.
        const int vy = height > 1 ? 255 * y / (height - 1) : 0;
        for (int x = 0; x < width; ++x) {
            const int vx = width > 1 ? 255 * x / (width - 1) : 0;
            // With grain 10, next() % 21 - 10 gives -10 to 10.
            const int n
                = grain > 0 ? static_cast<int>(next() % static_cast<unsigned>(2 * grain + 1)) - grain : 0;
            const auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
            // Without grain a channel reaches at most (199 + 255) / 2 = 227, so a grain above 28
            // can pass 255, and dark pixels can fall below 0.
            line[x] = qRgb(
                clamp((r0 + vx) / 2 + n), clamp((g0 + vy) / 2 + n), clamp((b0 + (vx + vy) / 2) / 2 + n));
        }
    }
    return img;
}

namespace {

// Packs codes of varying width into bytes, lowest bit first, as GIF wants them. put(256, 9) emits
// the byte 0 and keeps a single 1 bit, above which the next code is placed.
class BitWriter
{
public:
    void put(int code, int bits)
    {
        // Fewer than 8 bits are waiting here and a code has at most 12, so 32 bits are enough.
        m_acc |= static_cast<std::uint32_t>(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.push_back(static_cast<char>(m_acc & 0xFF));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        // The last, partly filled byte is padded with zero bits.
        if (m_count > 0)
            m_bytes.push_back(static_cast<char>(m_acc & 0xFF));
        return QByteArray(m_bytes.data(), static_cast<qsizetype>(m_bytes.size()));
    }

private:
    std::vector<char> m_bytes;
    std::uint32_t m_acc = 0;
    int m_count = 0;
};

// Compresses palette indices as GIF's LZW. current is the code of the longest string matched so
// far; when the next pixel does not extend it to a known string, its code is written, the longer
// string gets a new code, and matching restarts at that pixel.
QByteArray lzw(const std::vector<std::uint8_t> &pixels)
{
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    BitWriter out;
    std::vector<std::int16_t> table(4096 * 256, -1); // (prefix code, byte) -> code
    int bits = 9;
    int nextCode = 258;
    out.put(kClear, bits);
    // Without pixels the stream is just the clear and end codes.
    int current = pixels.empty() ? -1 : pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const int p = pixels[i];
        const std::size_t slot = static_cast<std::size_t>(current) * 256 + static_cast<std::size_t>(p);
        if (table[slot] >= 0) {
            current = table[slot];
            continue;
        }
        out.put(current, bits);
        const int added = nextCode++;
        table[slot] = static_cast<std::int16_t>(added);
        // The decoder adds its entries one code later than this loop, so the width grows only once
        // code 512 itself has been given out, not 511. Widths stop at 12 bits.
        if (added >= (1 << bits) && bits < 12)
            ++bits;
        // All 12-bit codes are used up: the clear code still goes out at the old width, then both
        // sides start again at 9 bits. The pixel p is not written yet and opens the first string
        // of the new table.
        if (added == 4095) {
            out.put(kClear, bits);
            std::fill(table.begin(), table.end(), -1);
            bits = 9;
            nextCode = 258;
        }
        current = p;
    }
    if (current >= 0)
        out.put(current, bits);
    out.put(kEnd, bits);
    return out.finish();
}

void le16(QByteArray &a, int v)
{
    a.append(static_cast<char>(v & 0xFF));
    a.append(static_cast<char>((v >> 8) & 0xFF));
}

} // namespace

bool writeGif(const QImage &source, const QString &path)
{
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();
    // GIF stores width and height in 16 bits; a null picture has width 0 and ends here too.
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return false;

    QByteArray gif("GIF89a");
    le16(gif, w);
    le16(gif, h);
    gif.append(static_cast<char>(0xF7)); // global table of 256 colours
    gif.append('\0');
    gif.append('\0');
    for (int i = 0; i < 256; ++i) { // 6 x 7 x 6 colour cube, the rest black
        // Undoes the index r * 42 + g * 6 + b used for the pixels below, so both must change
        // together. Index 251 gives 5, 6, 5, which is white.
        const int r = i < 252 ? i / 42 : 0, g = i < 252 ? i / 6 % 7 : 0, b = i < 252 ? i % 6 : 0;
        gif.append(static_cast<char>(r * 51));
        gif.append(static_cast<char>(g * 255 / 6));
        gif.append(static_cast<char>(b * 51));
    }
    gif.append(',');
    le16(gif, 0);
    le16(gif, 0);
    le16(gif, w);
    le16(gif, h);
    gif.append('\0');
    // The minimum code size: 8-bit pixels put the clear code at 256 and the end code at 257, as
    // lzw() assumes.
    gif.append(static_cast<char>(8));

    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Rounds to the nearest step: red 200 gives 1127 / 255 = 4, shown as 204.
            const int r = (qRed(line[x]) * 5 + 127) / 255, g = (qGreen(line[x]) * 6 + 127) / 255,
                      b = (qBlue(line[x]) * 5 + 127) / 255;
            pixels.push_back(static_cast<std::uint8_t>(r * 42 + g * 6 + b));
        }
    }
    const QByteArray data = lzw(pixels);
    // Image data come in blocks led by a length byte, so 255 at most: 600 bytes become 255, 255
    // and 90. The zero length after the loop ends them.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = qMin<qsizetype>(255, data.size() - at);
        gif.append(static_cast<char>(n));
        gif.append(data.constData() + at, n);
    }
    gif.append('\0');
    gif.append(';');

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(gif) == gif.size();
}

bool writeDamagedJpeg(const QString &path)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photoLike(64, 48, 7).save(&buffer, "JPEG");
    QFile file(path);
    // SOI and the first segments only, then garbage where the scan should be.
    const QByteArray broken = jpeg.left(40) + QByteArray(64, '\x5a');
    return file.open(QIODevice::WriteOnly) && file.write(broken) == broken.size();
}

// Encodes the thumbnail, builds EXIF data around it and splices the result into the encoded main
// picture. Qt only encodes the two pictures; the orientation is just a tag, and no pixels are
// turned.
bool writeCameraJpeg(const QString &path, const QImage &picture, const QImage &embedded, int orientation)
{
    const auto jpegOf = [](const QImage &image, int quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", quality);
        return bytes;
    };
    const QByteArray small = jpegOf(embedded, 80);
    ExifData *exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry *entry = exif_entry_new();
    // The entry must belong to a directory before it is initialized, since libexif takes the byte
    // order from the owning data. The directory holds its own reference, so the unref below drops
    // only ours.
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
    exif_entry_unref(entry);
    // exif_data_unref() frees the thumbnail with the data, so it needs a malloc'ed copy rather
    // than the QByteArray's own bytes.
    exif->data = static_cast<unsigned char *>(std::malloc(static_cast<std::size_t>(small.size())));
    std::memcpy(exif->data, small.constData(), static_cast<std::size_t>(small.size()));
    exif->size = static_cast<unsigned int>(small.size());
    unsigned char *block = nullptr;
    unsigned int length = 0;
    exif_data_save_data(exif, &block, &length);
    exif_data_unref(exif);
    if (!block)
        return false;
    // APP1 right after the start marker, as cameras write it.
    const QByteArray main = jpegOf(picture, 90);
    QByteArray app1("\xFF\xE1", 2);
    // The segment length is big-endian, whatever the byte order inside the EXIF block, and counts
    // its own two bytes but not the marker: a block of 10000 bytes gives 10002, written 27 12 in
    // hex.
    app1.append(static_cast<char>(((length + 2) >> 8) & 0xFF));
    app1.append(static_cast<char>((length + 2) & 0xFF));
    app1.append(reinterpret_cast<const char *>(block), static_cast<qsizetype>(length));
    std::free(block);
    const QByteArray file = main.left(2) + app1 + main.mid(2);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

} // namespace solnea::picturegen
