#include "picturedecoder.h"

#include "filename.h"
#include "largeimage.h"
#include "nativefiles.h"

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
    // Markers before the frame are APPn and tables; EXIF data can take up to 64 KiB each.
    const QByteArray head = file->read(1 << 20);
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(head[i]); };
    qsizetype at = 2;
    while (at + 4 <= head.size()) {
        if (byte(at) != 0xFF)
            return frame;
        const unsigned marker = byte(at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const qsizetype length = (byte(at + 2) << 8) | byte(at + 3);
        const bool isFrame
            = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            if (at + 10 > head.size())
                return frame;
            const int height = (byte(at + 5) << 8) | byte(at + 6);
            const int width = (byte(at + 7) << 8) | byte(at + 8);
            const int components = byte(at + 9);
            if (at + 10 + 3 * components > head.size())
                return frame;
            int hMax = 1;
            int vMax = 1;
            for (int c = 0; c < components; ++c) {
                const int factors = byte(at + 11 + 3 * c);
                hMax = qMax(hMax, factors >> 4);
                vMax = qMax(vMax, factors & 15);
            }
            qint64 bytes = 0;
            for (int c = 0; c < components; ++c) {
                const int factors = byte(at + 11 + 3 * c);
                const qint64 w
                    = (static_cast<qint64>(width) * qMax(1, factors >> 4) + 8 * hMax - 1) / (8 * hMax);
                const qint64 h
                    = (static_cast<qint64>(height) * qMax(1, factors & 15) + 8 * vMax - 1) / (8 * vMax);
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

qint64 QtPictureDecoder::decodeMemory(const QString &path, const QSize &scaledTo)
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    const QSize own = reader.size();
    const QByteArray format = reader.format();
    if (format.isEmpty())
        return -1;
    if (!own.isValid())
        return 64ll << 20; // a size only the decode itself finds: count it as a large picture
    const bool scaled = scaledTo.isValid() && scaledTo != own;
    const qint64 result = scaled ? pixelBytes(scaledTo) : 0;
    if (format == "jpeg") {
        const JpegFrame frame = readJpegFrame(path);
        // Scaled JPEG decoding goes by eighths and is then smoothed to the exact size.
        int denominator = 1;
        while (scaled && denominator < 8 && own.width() / (denominator * 2) >= scaledTo.width()
            && own.height() / (denominator * 2) >= scaledTo.height())
            denominator *= 2;
        const QSize decoded(
            (own.width() + denominator - 1) / denominator, (own.height() + denominator - 1) / denominator);
        return pixelBytes(decoded) + result + (frame.progressive ? frame.coefficientBytes : 0);
    }
    // GIF and BMP cannot decode scaled: the whole picture is held, then scaled.
    const QSize held = format == "gif" ? own.expandedTo(gifScreen(path)) : own;
    return pixelBytes(held) + result;
}

QSize QtPictureDecoder::shownJpegSize(const QString &path)
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    const QSize size = reader.size();
    if (reader.format() != "jpeg" || !size.isValid())
        return {};
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

QImage QtPictureDecoder::decode(const QString &path, const QSize &scaledTo, qint64 cap) const
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setAutoTransform(true);
    const QSize own = reader.size();
    if (own.isValid() && static_cast<qint64>(own.width()) * own.height() > m_maxPixels)
        return {};
    if (!reader.canRead())
        return {};
    const qint64 cost = decodeMemory(path, scaledTo);
    if (cost < 0 || (cap > 0 && cost > cap))
        return {};
    const bool whole = !scaledTo.isValid() || reader.format() != "jpeg";
    if (scaledTo.isValid())
        reader.setScaledSize(scaledTo);
    const qint64 held = m_budget->acquire(cost, whole);
    QImage image;
    // A photo is read into an image of exactly the size and format the reader gives, so that it
    // lands on huge pages. Only JPEG: other readers may take what an image holds as a frame before.
    if (reader.format() == "jpeg")
        image = allocateLargeImage(scaledTo.isValid() ? scaledTo : own, reader.imageFormat());
    if (!reader.read(&image))
        image = QImage();
    m_budget->release(held, whole);
    return image;
}

QImage QtPictureDecoder::thumbnail(const QString &path, const QSize &size) const
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    const QSize own = reader.size();
    // The stored picture is fitted; after its EXIF turn it is fitted into the box once more.
    const QSize target = fitted(own, size);
    QImage image = decode(path, own.isValid() ? target : QSize(), m_thumbnailCap);
    if (image.isNull())
        return {};
    const QSize inBox = fitted(image.size(), size);
    if (image.size() != inBox)
        image = image.scaled(inBox, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage QtPictureDecoder::full(const QString &path) const
{
    return decode(path, QSize(), 0);
}

QImage QtPictureDecoder::covering(const QString &path, const QSize &minimum, QSize *ownSize) const
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    const QSize declared = reader.size();
    QSize scaledTo;
    // JPEG scales by 1/2, 1/4 or 1/8 while decoding; take the strongest that still covers minimum.
    if (declared.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        int denominator = 1;
        while (denominator < 8 && declared.width() / (denominator * 2) >= minimum.width()
            && declared.height() / (denominator * 2) >= minimum.height())
            denominator *= 2;
        if (denominator > 1)
            scaledTo = QSize(declared.width() / denominator, declared.height() / denominator);
    }
    QImage image = decode(path, scaledTo, 0);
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
