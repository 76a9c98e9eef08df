// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picturedecoder.h"

#include "platform/filename.h"
#include "platform/jpegscaler.h"
#include "platform/largeimage.h"
#include "platform/safefile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QTransform>
#include <QWaitCondition>
#include <QtEndian>

#include <climits>

#include <libexif/exif-data.h>

#include <memory>

namespace solnea {

// Bytes that decodes in flight may hold together, and the number of whole-picture decodes at once
// (one per core); a decode larger than the whole budget waits until it runs alone.
class QtPictureDecoder::Budget
{
public:
    explicit Budget(qint64 bytes)
        : m_total(bytes)
        , m_free(bytes)
        , m_wholeDecodes(qMax(1, QThread::idealThreadCount()))
    { }

    qint64 acquire(qint64 bytes, bool whole)
    {
        if (whole)
            m_wholeDecodes.acquire();
        bytes = qMin(bytes, m_total);
        QMutexLocker lock(&m_mutex);
        while (m_free < bytes)
            m_released.wait(&m_mutex);
        m_free -= bytes;
        return bytes;
    }

    void release(qint64 bytes, bool whole)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_free += bytes;
            m_released.wakeAll();
        }
        if (whole)
            m_wholeDecodes.release();
    }

private:
    QMutex m_mutex;
    QWaitCondition m_released;
    const qint64 m_total;
    qint64 m_free;
    QSemaphore m_wholeDecodes;
};

namespace {

// Qt's own cap on one image allocation (128 MB by default) would refuse large phone photos; the
// pixel limit checked before decoding guards against absurd sizes instead.
constexpr int kAllocationLimitMb = 2048;
// No format stores a side longer than this that any program here could show.
constexpr int kMaxSide = 100'000;
// Where a camera's EXIF segment, with its small picture, is looked for.
constexpr qint64 kExifSearchBytes = 128 << 10;

// Everything is drawn, printed and captured as sRGB: a picture with another embedded profile
// (Display P3, Adobe RGB) is converted once, so it looks as in other viewers and on paper.
void toSrgb(QImage &image)
{
    const QColorSpace space = image.colorSpace();
    if (image.isNull() || !space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return;
    // Qt converts only true-colour pixels; indexed, mono and grey pictures are widened first.
    if (image.depth() < 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.convertToColorSpace(QColorSpace::SRgb);
}

// The file read through a cancelled flag: once it turns true every read fails, and the format's
// decoder stops at its next read instead of finishing a picture nobody waits for.
class CancellableDevice final : public QIODevice
{
public:
    CancellableDevice(QIODevice *file, const std::atomic<bool> *cancelled)
        : m_file(file)
        , m_cancelled(cancelled)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file->size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file->seek(pos); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_cancelled->load(std::memory_order_relaxed))
            return -1;
        return m_file->read(data, maxSize);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_file;
    const std::atomic<bool> *m_cancelled;
};

QByteArray mimeTypeOf(const QByteArray &format)
{
    if (format == "jpg")
        return QByteArrayLiteral("image/jpeg");
    return format.isEmpty() ? QByteArray() : QByteArrayLiteral("image/") + format;
}

// What a JPEG's frame header says about the decoder's memory.
struct JpegFrame {
    bool found = false;
    bool progressive = false;
    int components = 0;
    qint64 coefficientBytes = 0; // the whole-picture coefficient buffer a progressive decode keeps
    QSize size;
};

// A BMP's size as its header states it; a negative height only means rows stored top down.
struct BmpHead {
    QSize size;
    bool truncated = false; // uncompressed rows that the file is too short to hold
};

BmpHead readBmpHead(QIODevice *file)
{
    BmpHead bmp;
    const QByteArray head = file->peek(34);
    if (head.size() < 34 || qFromLittleEndian<quint32>(head.constData() + 14) < 40)
        return bmp;
    const qint64 width = qFromLittleEndian<qint32>(head.constData() + 18);
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(head.constData() + 22)));
    bmp.size = QSize(
        int(qBound<qint64>(-1, width, qint64(INT_MAX))), int(qBound<qint64>(-1, height, qint64(INT_MAX))));
    const qint64 offset = qFromLittleEndian<quint32>(head.constData() + 10);
    const int bits = qFromLittleEndian<quint16>(head.constData() + 28);
    const quint32 compression = qFromLittleEndian<quint32>(head.constData() + 30);
    // Rows stored as they are (BI_RGB, BI_BITFIELDS) have a known length; Qt's reader would fill
    // what is missing, so 118 bytes could claim hundreds of megabytes.
    if ((compression == 0 || compression == 3) && width > 0)
        bmp.truncated = file->size() < offset + (width * bits + 31) / 32 * 4 * height;
    return bmp;
}

JpegFrame readJpegFrame(QIODevice *file)
{
    JpegFrame frame;
    // Only the markers' own heads are read: what stands before the frame (EXIF data, colour
    // profiles, tables) is stepped over, however long it is.
    const auto byte
        = [](const QByteArray &bytes, qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    qint64 at = 2;
    for (int markers = 0; markers < 1024 && file->seek(at); ++markers) {
        const QByteArray head = file->read(4);
        if (head.size() < 4 || byte(head, 0) != 0xFF)
            return frame;
        const unsigned marker = byte(head, 1);
        if (marker == 0xFF) {
            ++at; // a fill byte
            continue;
        }
        const qint64 length = (byte(head, 2) << 8) | byte(head, 3);
        const bool isFrame
            = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            // Precision, height, width, the number of components, then three bytes for each.
            const QByteArray body = file->read(qMax<qint64>(0, length - 2));
            if (body.size() < 6)
                return frame;
            const int height = (byte(body, 1) << 8) | byte(body, 2);
            const int width = (byte(body, 3) << 8) | byte(body, 4);
            const int components = byte(body, 5);
            if (body.size() < 6 + 3 * components)
                return frame;
            const auto factors = [&](int c) { return int(byte(body, 7 + 3 * c)); };
            int hMax = 1;
            int vMax = 1;
            for (int c = 0; c < components; ++c) {
                hMax = qMax(hMax, factors(c) >> 4);
                vMax = qMax(vMax, factors(c) & 15);
            }
            qint64 bytes = 0;
            for (int c = 0; c < components; ++c) {
                const qint64 w
                    = (static_cast<qint64>(width) * qMax(1, factors(c) >> 4) + 8 * hMax - 1) / (8 * hMax);
                const qint64 h
                    = (static_cast<qint64>(height) * qMax(1, factors(c) & 15) + 8 * vMax - 1) / (8 * vMax);
                bytes += w * h * 64 * 2;
            }
            frame.found = true;
            frame.size = QSize(width, height);
            frame.components = components;
            frame.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            frame.coefficientBytes = bytes;
            return frame;
        }
        if (marker == 0xDA || length < 2)
            return frame;
        at += 2 + length;
    }
    return frame;
}

// Qt's GIF decoder paints every frame onto a picture of the logical screen's size, whatever size
// the frames themselves declare.
QSize gifScreen(QIODevice *file)
{
    const QByteArray head = file->peek(10);
    if (head.size() < 10)
        return {};
    const auto word = [&](int at) {
        return static_cast<unsigned char>(head[at]) | (static_cast<unsigned char>(head[at + 1]) << 8);
    };
    return QSize(word(6), word(8));
}

// What the file's own header says, read before any decoder sees it.
struct Header {
    JpegFrame frame; // JPEG
    QSize gifScreen; // GIF
    BmpHead bmp; // BMP
};

Header readHeader(QIODevice *file)
{
    Header header;
    const QByteArray magic = file->peek(4);
    if (magic.startsWith("\xFF\xD8"))
        header.frame = readJpegFrame(file);
    else if (magic.startsWith("GIF8"))
        header.gifScreen = gifScreen(file);
    else if (magic.startsWith("BM"))
        header.bmp = readBmpHead(file);
    file->seek(0);
    return header;
}

bool isHeif(const QByteArray &format)
{
    return format == "heic" || format == "avif";
}

// A size only the decode itself finds is counted as a large picture, and the decode may allocate
// no more than that.
constexpr qint64 kUnknownSizeBytes = 64ll << 20;

qint64 pixelBytes(const QSize &size)
{
    return 4 * static_cast<qint64>(size.width()) * size.height();
}

// The largest power of two, up to 8, by which a JPEG can be divided while decoding and still
// cover minimum in both directions.
int halvingsCovering(const QSize &own, const QSize &minimum)
{
    int denominator = 1;
    while (denominator < 8 && own.width() / (denominator * 2) >= minimum.width()
        && own.height() / (denominator * 2) >= minimum.height())
        denominator *= 2;
    return denominator;
}

// The bytes the decoder holds to decode a picture of the given format and declared size at
// scaledTo (its own size when invalid).
qint64 decodeMemory(const Header &header, const QByteArray &format, const QSize &own, const QSize &scaledTo,
    const QSize &heifThumbnail)
{
    if (!own.isValid())
        return kUnknownSizeBytes;
    const bool scaled = scaledTo.isValid() && scaledTo != own;
    const qint64 result = scaled ? pixelBytes(scaledTo) : 0;
    if (isHeif(format)) {
        // A covering thumbnail is decoded instead of the photo. A whole photo is counted by its
        // RGBA picture alone, although libheif holds about as much again while it decodes:
        // counted whole, the budget would let only two 12 MP photos decode at once.
        if (scaled && heifThumbnail.width() >= scaledTo.width()
            && heifThumbnail.height() >= scaledTo.height())
            return pixelBytes(heifThumbnail) * 2 + result;
        return pixelBytes(own) + result;
    }
    if (format == "jpeg") {
        // Scaled JPEG decoding goes by halvings and is then smoothed to the exact size.
        const int denominator = scaled ? halvingsCovering(own, scaledTo) : 1;
        const QSize decoded(
            (own.width() + denominator - 1) / denominator, (own.height() + denominator - 1) / denominator);
        const JpegFrame &frame = header.frame;
        return pixelBytes(decoded) + result + (frame.progressive ? frame.coefficientBytes : 0);
    }
    // GIF and BMP cannot decode scaled: the whole picture is held, then scaled.
    const QSize held = format == "gif" ? own.expandedTo(header.gifScreen) : own;
    return pixelBytes(held) + result;
}

// The size of the thumbnail a HEIF file keeps, as our plugin names it; invalid when none.
QSize heifThumbnailOf(const QImageReader &reader)
{
    const QList<QString> size = reader.text(QStringLiteral("Thumbnail")).split(u'x');
    return size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
}

// Qt's reading of an EXIF turn: mirrored first, then turned a quarter clockwise.
QImage applied(QImage image, QImageIOHandler::Transformations turn)
{
    if (image.isNull() || turn == QImageIOHandler::TransformationNone)
        return image;
    if (turn == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    image.mirror(turn & QImageIOHandler::TransformationMirror, turn & QImageIOHandler::TransformationFlip);
    if (turn & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

QSize fitted(const QSize &own, const QSize &box)
{
    if (own.isEmpty())
        return box;
    const QSize fit = own.scaled(box, Qt::KeepAspectRatio);
    return fit.expandedTo(QSize(1, 1));
}

// The orientations of EXIF tag 0x0112, 1 to 8.
QImage turned(const QImage &image, int orientation)
{
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.transformed(QTransform().rotate(180));
    case 4:
        return image.mirrored(false, true);
    case 5:
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7:
        return image.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

// A picture that would only be enlarged to fill the cell is too small to use.
bool coversCell(const QImage &picture, const QSize &cell)
{
    const QSize target = picture.size().scaled(cell, Qt::KeepAspectRatio);
    return !picture.isNull() && picture.width() >= target.width() && picture.height() >= target.height();
}

// Some cameras pad the small picture to 4:3 whatever the photo's shape: such bands must not show.
bool sameShape(const QSize &small, const QSize &own)
{
    const double ownShape = double(own.width()) / own.height();
    const double smallShape = double(small.width()) / small.height();
    return qAbs(smallShape - ownShape) <= 0.03 * ownShape;
}

// The EXIF segment of a JPEG's head: its orientation and its small picture's JPEG data.
struct ExifFacts {
    int orientation = 1;
    QByteArray small;
};

ExifFacts exifFacts(const QByteArray &head)
{
    ExifFacts facts;
    const std::unique_ptr<ExifData, void (*)(ExifData *)> exif(
        exif_data_new_from_data(
            reinterpret_cast<const unsigned char *>(head.constData()), unsigned(head.size())),
        exif_data_unref);
    if (!exif)
        return facts;
    if (ExifEntry *entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
        facts.orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
    if (exif->data && exif->size > 0)
        facts.small = QByteArray(reinterpret_cast<const char *>(exif->data), int(exif->size));
    return facts;
}

} // namespace

QImage PictureDecoder::cellThumbnail(const QString &path, const QSize &cell, int stored, PictureFacts *facts,
    const std::atomic<bool> *cancelled) const
{
    QImage small = embeddedThumbnail(path, facts);
    if (coversCell(small, cell))
        return small;
    return thumbnail(path, QSize(stored, stored), facts, cancelled);
}

QtPictureDecoder::QtPictureDecoder(qint64 maxPixels, qint64 budgetBytes, qint64 thumbnailCapBytes)
    : m_maxPixels(maxPixels)
    , m_thumbnailCap(thumbnailCapBytes)
    , m_budget(std::make_unique<Budget>(budgetBytes))
{ }

QtPictureDecoder::~QtPictureDecoder() = default;

QSize QtPictureDecoder::shownSize(const QString &path, bool jpegOnly)
{
    SafeFile file = SafeFile::open(path, {kMaxFileBytes, SafeFile::Links::Follow});
    if (!file.isOpen())
        return {};
    QImageReader reader(file.device());
    const QSize size = reader.size();
    if ((jpegOnly && reader.format() != "jpeg") || !size.isValid())
        return {};
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

QSize QtPictureDecoder::shownJpegSize(const QString &path)
{
    return shownSize(path, true);
}

QString QtPictureDecoder::unreadableReason(const QString &path)
{
    const SafeFile file = SafeFile::open(path, {kMaxFileBytes, SafeFile::Links::Follow});
    if (!file.isOpen())
        return file.reason();
    return QStringLiteral("画像として読めないか、大きすぎます");
}

QImage QtPictureDecoder::decode(const QString &path,
    const std::function<QSize(const QImageReader &)> &scaleFor, qint64 cap, QSize *declared,
    PictureFacts *facts, const std::atomic<bool> *cancelled, bool byEighths, JpegScaler::Steps steps) const
{
    SafeFile file = SafeFile::open(path, {kMaxFileBytes, SafeFile::Links::Follow});
    if (!file.isOpen())
        return {};
    const Header header = readHeader(file.device());
    std::unique_ptr<CancellableDevice> watched;
    if (cancelled)
        watched = std::make_unique<CancellableDevice>(file.device(), cancelled);
    // Only the device: given a name, Qt's reader would try other suffixes and other files.
    QImageReader reader(watched ? static_cast<QIODevice *>(watched.get()) : file.device());
    reader.setAutoTransform(true);
    QSize own = reader.size();
    const QByteArray format = reader.format();
    // Qt leaves the size of a BMP stored top down unknown; its header states it all the same.
    if (format == "bmp" && header.bmp.truncated)
        return {};
    if (!own.isValid() && format == "bmp" && header.bmp.size.isValid())
        own = header.bmp.size;
    if (declared)
        *declared = own;
    if (own.isValid()
        && (own.width() > kMaxSide || own.height() > kMaxSide
            || static_cast<qint64>(own.width()) * own.height() > m_maxPixels))
        return {};
    if (format.isEmpty() || !reader.canRead())
        return {};
    if (facts) {
        facts->bytes = file.size();
        facts->mimeType = mimeTypeOf(format);
        if (own.isValid())
            facts->size
                = reader.transformation() & QImageIOHandler::TransformationRotate90 ? own.transposed() : own;
    }
    const QSize scaledTo = scaleFor(reader);
    // At its own size too: libjpeg writes the 32-bit pixels itself, where Qt's reader converts
    // each row of 24 into them. Not CMYK, which only Qt's reader takes.
    const bool eighths = byEighths && format == "jpeg" && scaledTo.isValid()
        && (scaledTo != own || (header.frame.components > 0 && header.frame.components <= 3));
    const QImageIOHandler::Transformations turn = reader.transformation();
    // The eighths land in the one image returned; only a quarter turn needs a second.
    const qint64 cost = eighths
        ? pixelBytes(scaledTo) * ((turn & QImageIOHandler::TransformationRotate90) ? 2 : 1)
            + (header.frame.progressive ? header.frame.coefficientBytes : 0)
        : decodeMemory(header, format, own, scaledTo, heifThumbnailOf(reader));
    if (cap > 0 && cost > cap)
        return {};
    // Where the size is known the budget has counted it; where not, the decode may take no more
    // than the budget holds for it, so a tiny file cannot claim a huge picture.
    reader.setAllocationLimit(own.isValid() ? kAllocationLimitMb : int(kUnknownSizeBytes >> 20));
    const bool scalesWhileDecoding = format == "jpeg" || isHeif(format);
    const bool whole = !scaledTo.isValid() || scaledTo == own || !scalesWhileDecoding;
    // Only JPEG decodes smaller, and HEIF from its own thumbnail; other readers would scale what
    // they decoded, indexed or one-bit pixels included, which the callers do better after the
    // conversion below.
    if (scaledTo.isValid() && scaledTo != own && scalesWhileDecoding)
        reader.setScaledSize(scaledTo);
    const qint64 held = m_budget->acquire(cost, whole);
    QImage image;
    if (eighths) {
        if (file.device()->seek(0))
            image = applied(JpegScaler::decode(file.device(), scaledTo, cancelled, steps), turn);
        m_budget->release(held, whole);
        toSrgb(image); // at any eighth, as Qt's reader gives a whole picture
        return image;
    }
    // A photo is read into an image of exactly the size and format the reader gives, so that it
    // lands on huge pages. Only JPEG: other readers may take what an image holds as a frame before.
    if (format == "jpeg")
        image = allocateLargeImage(scaledTo.isValid() ? scaledTo : own, reader.imageFormat());
    if (!reader.read(&image) || (cancelled && cancelled->load()))
        image = QImage();
    m_budget->release(held, whole);
    // Smooth scaling works on 32-bit pixels; indexed and one-bit pictures would be scaled as noise.
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
        || image.format() == QImage::Format_Indexed8)
        image = image.convertToFormat(
            image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    toSrgb(image);
    if (facts && !facts->size.isValid() && !image.isNull() && !scaledTo.isValid())
        facts->size = image.size();
    return image;
}

QImage QtPictureDecoder::thumbnail(
    const QString &path, const QSize &size, PictureFacts *facts, const std::atomic<bool> *cancelled) const
{
    // The stored picture is fitted; after its EXIF turn it is fitted into the box once more.
    QImage image = decode(
        path,
        [&size](const QImageReader &reader) {
            const QSize own = reader.size();
            return own.isValid() ? fitted(own, size) : QSize();
        },
        m_thumbnailCap, nullptr, facts, cancelled);
    if (image.isNull())
        return {};
    const QSize inBox = fitted(image.size(), size);
    if (image.size() != inBox)
        image = image.scaled(inBox, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage QtPictureDecoder::full(const QString &path) const
{
    return decode(
        path, [](const QImageReader &) { return QSize(); }, 0);
}

QImage QtPictureDecoder::covering(const QString &path, const QSize &minimum, QSize *ownSize) const
{
    return coveringBy(path, minimum, ownSize, JpegScaler::Steps::Halvings);
}

QImage QtPictureDecoder::coveringForPrint(const QString &path, const QSize &minimum, QSize *ownSize) const
{
    return coveringBy(path, minimum, ownSize, JpegScaler::Steps::Eighths);
}

QImage QtPictureDecoder::coveringBy(
    const QString &path, const QSize &minimum, QSize *ownSize, JpegScaler::Steps steps) const
{
    QSize declared;
    // JPEG scales by eighths while decoding; take the smallest that still covers minimum.
    QImage image = decode(
        path,
        [&minimum, steps](const QImageReader &reader) {
            const QSize own = reader.size();
            if (!own.isValid() || reader.format() != "jpeg")
                return QSize();
            // minimum is meant for the picture as shown: before its quarter turn it is the other way.
            const bool quarter = reader.transformation() & QImageIOHandler::TransformationRotate90;
            return JpegScaler::coveringSize(own, quarter ? minimum.transposed() : minimum, steps);
        },
        0, &declared, nullptr, nullptr, true, steps);
    if (image.isNull())
        return {};
    // The orientation is applied after decoding: swap the declared size with the picture.
    const bool turnedOver = (image.width() > image.height()) != (declared.width() > declared.height());
    *ownSize = !declared.isValid() ? image.size() : turnedOver ? declared.transposed() : declared;
    return image;
}

QImage QtPictureDecoder::embeddedThumbnail(const QString &path, PictureFacts *facts) const
{
    SafeFile file = SafeFile::open(path, {kMaxFileBytes, SafeFile::Links::Follow});
    if (!file.isOpen())
        return {};
    // The EXIF segment is at most 64 KiB and comes before the picture's own data.
    const QByteArray head = file.device()->read(kExifSearchBytes);
    if (!head.startsWith("\xFF\xD8") || !file.device()->seek(0))
        return {};
    QImageReader reader(file.device());
    if (reader.format() != "jpeg")
        return {};
    const QSize own = reader.size();
    const std::unique_ptr<ExifData, void (*)(ExifData *)> exif(
        exif_data_new_from_data(
            reinterpret_cast<const unsigned char *>(head.constData()), unsigned(head.size())),
        exif_data_unref);
    if (!exif || !exif->data || exif->size == 0)
        return {};
    QImage small = QImage::fromData(exif->data, static_cast<int>(exif->size), "JPEG");
    if (small.isNull() || !own.isValid())
        return {};
    // Some cameras pad the small picture to 4:3 whatever the photo's shape: such bands must not show.
    const double ownShape = double(own.width()) / own.height();
    const double smallShape = double(small.width()) / small.height();
    if (qAbs(smallShape - ownShape) > 0.03 * ownShape)
        return {};
    int orientation = 1;
    if (ExifEntry *entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
        orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
    if (facts) {
        facts->bytes = file.size();
        facts->mimeType = QByteArrayLiteral("image/jpeg");
        facts->size = orientation >= 5 && orientation <= 8 ? own.transposed() : own;
    }
    return turned(small, orientation);
}

QImage QtPictureDecoder::cellThumbnail(const QString &path, const QSize &cell, int stored,
    PictureFacts *facts, const std::atomic<bool> *cancelled) const
{
    SafeFile file = SafeFile::open(path, {kMaxFileBytes, SafeFile::Links::Follow});
    if (!file.isOpen())
        return {};
    QIODevice *device = file.device();
    const QByteArray head = device->read(kExifSearchBytes);
    if (!head.startsWith("\xFF\xD8"))
        return thumbnail(path, QSize(stored, stored), facts, cancelled);
    const JpegFrame frame = readJpegFrame(device);
    const QSize own = frame.size;
    if (!frame.found || own.isEmpty() || own.width() > kMaxSide || own.height() > kMaxSide
        || static_cast<qint64>(own.width()) * own.height() > m_maxPixels)
        return {};
    const ExifFacts exif = exifFacts(head);
    const bool quarter = exif.orientation >= 5 && exif.orientation <= 8;
    if (facts) {
        facts->bytes = file.size();
        facts->mimeType = QByteArrayLiteral("image/jpeg");
        facts->size = quarter ? own.transposed() : own;
    }
    if (!exif.small.isEmpty()) {
        QBuffer buffer;
        buffer.setData(exif.small);
        buffer.open(QIODevice::ReadOnly);
        const QImage small = JpegScaler::decode(&buffer, QSize(kMaxSide, kMaxSide));
        if (!small.isNull() && sameShape(small.size(), own)) {
            QImage shown = turned(small, exif.orientation);
            if (coversCell(shown, cell))
                return shown;
        }
    }

    const QSize box(stored, stored);
    const QSize decoded = JpegScaler::coveringSize(own, fitted(own, box));
    const qint64 cost
        = pixelBytes(decoded) * (quarter ? 2 : 1) + (frame.progressive ? frame.coefficientBytes : 0);
    if (m_thumbnailCap > 0 && cost > m_thumbnailCap)
        return {};
    QImage image;
    const qint64 held = m_budget->acquire(cost, false);
    if (device->seek(0))
        image = JpegScaler::decode(device, decoded, cancelled);
    m_budget->release(held, false);
    if (image.isNull()) {
        // What libjpeg cannot decode into RGB (CMYK) Qt's reader still may.
        if (cancelled && cancelled->load())
            return {};
        return thumbnail(path, box, facts, cancelled);
    }
    image = turned(image, exif.orientation);
    toSrgb(image);
    const QSize inBox = fitted(image.size(), box);
    if (image.size() != inBox)
        image = image.scaled(inBox, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace solnea
