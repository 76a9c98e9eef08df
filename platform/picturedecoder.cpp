#include "picturedecoder.h"

#include "filename.h"
#include "nativefiles.h"

#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QWaitCondition>

namespace solnea {

// Bytes that decodes in flight may hold together; a decode larger than the whole budget waits
// until it runs alone.
class QtPictureDecoder::Budget
{
public:
    explicit Budget(qint64 bytes)
        : m_total(bytes)
        , m_free(bytes)
    { }

    qint64 acquire(qint64 bytes)
    {
        bytes = qMin(bytes, m_total);
        QMutexLocker lock(&m_mutex);
        while (m_free < bytes)
            m_released.wait(&m_mutex);
        m_free -= bytes;
        return bytes;
    }

    void release(qint64 bytes)
    {
        QMutexLocker lock(&m_mutex);
        m_free += bytes;
        m_released.wakeAll();
    }

private:
    QMutex m_mutex;
    QWaitCondition m_released;
    const qint64 m_total;
    qint64 m_free;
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

bool prepare(QImageReader &reader, qint64 maxPixels, QSize *declared)
{
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > maxPixels)
        return false;
    *declared = size;
    return reader.canRead();
}

} // namespace

QtPictureDecoder::QtPictureDecoder(qint64 maxPixels, qint64 budgetBytes)
    : m_maxPixels(maxPixels)
    , m_budget(std::make_unique<Budget>(budgetBytes))
{ }

QtPictureDecoder::~QtPictureDecoder() = default;

QImage QtPictureDecoder::thumbnail(const QString &path, const QSize &size) const
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    QSize declared;
    if (!prepare(reader, m_maxPixels, &declared))
        return {};
    // JPEG decodes straight at about the wanted size (DCT scaling); other formats decode whole
    // and are scaled afterwards, so they count their whole size against the budget.
    const bool scalesWhileDecoding = reader.supportsOption(QImageIOHandler::ScaledSize);
    qint64 cost = 4 * static_cast<qint64>(declared.isValid() ? declared.width() : 4096)
        * (declared.isValid() ? declared.height() : 4096);
    if (scalesWhileDecoding)
        cost = cost / 64 + 4 * static_cast<qint64>(size.width()) * size.height() * 4;
    reader.setScaledSize(size);
    const qint64 held = m_budget->acquire(cost);
    QImage image = reader.read();
    m_budget->release(held);
    if (image.isNull())
        return {};
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage QtPictureDecoder::full(const QString &path) const
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    QSize declared;
    if (!prepare(reader, m_maxPixels, &declared))
        return {};
    return reader.read();
}

} // namespace solnea

namespace solnea {

QImage QtPictureDecoder::covering(const QString &path, const QSize &minimum, QSize *ownSize) const
{
    QImageReader reader;
    const std::unique_ptr<QFile> raw = open(reader, path);
    QSize declared;
    if (!prepare(reader, m_maxPixels, &declared))
        return {};
    // JPEG scales by 1/2, 1/4 or 1/8 while decoding; take the strongest that still covers minimum.
    if (declared.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        int denominator = 1;
        while (denominator < 8 && declared.width() / (denominator * 2) >= minimum.width()
            && declared.height() / (denominator * 2) >= minimum.height())
            denominator *= 2;
        if (denominator > 1)
            reader.setScaledSize(QSize(declared.width() / denominator, declared.height() / denominator));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The orientation is applied after decoding: swap the declared size with the picture.
    const bool turned = (image.width() > image.height()) != (declared.width() > declared.height());
    *ownSize = !declared.isValid() ? image.size() : turned ? declared.transposed() : declared;
    return image;
}

} // namespace solnea
