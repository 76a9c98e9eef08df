#include "picturedecoder.h"

#include "filename.h"
#include "largeimage.h"
#include "nativefiles.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QTransform>
#include <QWaitCondition>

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

// Names that are not valid UTF-8 are opened by their bytes; Qt would look for another name.
std::unique_ptr<QFile> open(QImageReader &reader, const QString &path)
{
    if (!hasRawBytes(path)) {
        reader.setFileName(path);
        return nullptr;
    }
    std::unique_ptr<QFile> file = openForReading(path);
    reader.setDevice(file.get());
    return file;
}

// What a JPEG's frame header says about the decoder's memory.
struct JpegFrame {
    bool found = false;
    bool progressive = false;
    qint64 coefficientBytes = 0; // the whole-picture coefficient buffer a progressive decode keeps
};

JpegFrame readJpegFrame(const QString &path)
{
    JpegFrame frame;
    const std::unique_ptr<QFile> file = openForReading(path);
    if (!file)
        return frame;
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
QSize gifScreen(const QString &path)
{
    const std::unique_ptr<QFile> file = openForReading(path);
    if (!file)
        return {};
    const QByteArray head = file->read(10);
    if (head.size() < 10)
        return {};
    const auto word = [&](int at) {
        return static_cast<unsigned char>(head[at]) | (static_cast<unsigned char>(head[at + 1]) << 8);
    };
    return QSize(word(6), word(8));
}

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
qint64 decodeMemory(const QString &path, const QByteArray &format, const QSize &own, const QSize &scaledTo)
{
    if (!own.isValid())
        return 64ll << 20; // a size only the decode itself finds: count it as a large picture
    const bool scaled = scaledTo.isValid() && scaledTo != own;
    const qint64 result = scaled ? pixelBytes(scaledTo) : 0;
    if (format == "jpeg") {
        // Scaled JPEG decoding goes by halvings and is then smoothed to the exact size.
        const int denominator = scaled ? halvingsCovering(own, scaledTo) : 1;
        const QSize decoded(
            (own.width() + denominator - 1) / denominator, (own.height() + denominator - 1) / denominator);
        const JpegFrame frame = readJpegFrame(path);
        return pixelBytes(decoded) + result + (frame.progressive ? frame.coefficientBytes : 0);
    }
    // GIF and BMP cannot decode scaled: the whole picture is held, then scaled.
    const QSize held = format == "gif" ? own.expandedTo(gifScreen(path)) : own;
    return pixelBytes(held) + result;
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

} // namespace

QtPictureDecoder::QtPictureDecoder(qint64 maxPixels, qint64 budgetBytes, qint64 thumbnailCapBytes)
    : m_maxPixels(maxPixels)
    , m_thumbnailCap(thumbnailCapBytes)
    , m_budget(std::make_unique<Budget>(budgetBytes))
{ }

QtPictureDecoder::~QtPictureDecoder() = default;

QSize QtPictureDecoder::shownJpegSize(const QString &path)
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    const QSize size = reader.size();
    if (reader.format() != "jpeg" || !size.isValid())
        return {};
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

QImage QtPictureDecoder::decode(const QString &path,
    const std::function<QSize(const QImageReader &)> &scaleFor, qint64 cap, QSize *declared) const
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setAutoTransform(true);
    const QSize own = reader.size();
    if (declared)
        *declared = own;
    if (own.isValid() && static_cast<qint64>(own.width()) * own.height() > m_maxPixels)
        return {};
    const QByteArray format = reader.format();
    if (format.isEmpty() || !reader.canRead())
        return {};
    const QSize scaledTo = scaleFor(reader);
    const qint64 cost = decodeMemory(path, format, own, scaledTo);
    if (cap > 0 && cost > cap)
        return {};
    const bool whole = !scaledTo.isValid() || format != "jpeg";
    if (scaledTo.isValid())
        reader.setScaledSize(scaledTo);
    const qint64 held = m_budget->acquire(cost, whole);
    QImage image;
    // A photo is read into an image of exactly the size and format the reader gives, so that it
    // lands on huge pages. Only JPEG: other readers may take what an image holds as a frame before.
    if (format == "jpeg")
        image = allocateLargeImage(scaledTo.isValid() ? scaledTo : own, reader.imageFormat());
    if (!reader.read(&image))
        image = QImage();
    m_budget->release(held, whole);
    toSrgb(image);
    return image;
}

QImage QtPictureDecoder::thumbnail(const QString &path, const QSize &size) const
{
    // The stored picture is fitted; after its EXIF turn it is fitted into the box once more.
    QImage image = decode(
        path,
        [&size](const QImageReader &reader) {
            const QSize own = reader.size();
            return own.isValid() ? fitted(own, size) : QSize();
        },
        m_thumbnailCap);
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
    QSize declared;
    // JPEG scales by 1/2, 1/4 or 1/8 while decoding; take the strongest that still covers minimum.
    QImage image = decode(
        path,
        [&minimum](const QImageReader &reader) {
            const QSize own = reader.size();
            if (!own.isValid() || !reader.supportsOption(QImageIOHandler::ScaledSize))
                return QSize();
            const int denominator = halvingsCovering(own, minimum);
            return denominator > 1 ? QSize(own.width() / denominator, own.height() / denominator) : QSize();
        },
        0, &declared);
    if (image.isNull())
        return {};
    // The orientation is applied after decoding: swap the declared size with the picture.
    const bool turnedOver = (image.width() > image.height()) != (declared.width() > declared.height());
    *ownSize = !declared.isValid() ? image.size() : turnedOver ? declared.transposed() : declared;
    return image;
}

QImage QtPictureDecoder::embeddedThumbnail(const QString &path) const
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    if (reader.format() != "jpeg")
        return {};
    const QSize own = reader.size();
    const std::unique_ptr<ExifData, void (*)(ExifData *)> exif(
        exif_data_new_from_file(encodeFileName(path).constData()), exif_data_unref);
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
    return turned(small, orientation);
}

} // namespace solnea
