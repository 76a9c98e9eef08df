// SPDX-License-Identifier: GPL-3.0-or-later
#include "heif/heifhandler.h"

#include "heif/heifdecodecost.h"

#include <QColorSpace>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QVariant>

#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace solnea {

namespace {

// The same cap the program puts on any picture file before it decodes one.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;
// A side beyond this is refused by libheif before any decoding work.
constexpr int kMaxSide = 65535;
// A grid decodes each of its tiles whole: those of a real photo cover its picture once (48 of
// 512 × 512 for 12 megapixels), with the last row and column partly outside. More than twice the
// picture (and a little for small pictures of large tiles), or more tiles than this, is a file made
// to hold the decoder.
constexpr qint64 kTileSlackPixels = qint64(4) << 20;
constexpr int kMaxTiles = 1024;
// Tiles decoded at once, each held whole beside the picture (YCbCr planes, then RGBA).
constexpr int kDecodingThreads = 4;
constexpr qint64 kBytesPerTilePixel = 3 + 4;

void freeContext(heif_context *context)
{
    heif_context_free(context);
}

void releaseHandle(const heif_image_handle *handle)
{
    heif_image_handle_release(handle);
}

// The picture's colour space from its ICC profile or its nclx colour description; an invalid one
// (none, or one Qt does not know) leaves the values as sRGB.
QColorSpace colourSpaceOf(const heif_image_handle *handle)
{
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        // The size is asked first because libheif fills a buffer of the caller's; a profile of
        // size 0 ends below as an invalid colour space.
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
        if (icc.isEmpty()
            || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return QColorSpace::fromIccProfile(icc);
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx *nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
            return {};
        QColorSpace space;
        // Display P3 is what phones write; BT.709 primaries are sRGB's own.
        if (nclx->color_primaries == heif_color_primaries_SMPTE_EG_432_1
            && nclx->transfer_characteristics == heif_transfer_characteristic_IEC_61966_2_1)
            space = QColorSpace(QColorSpace::Primaries::DciP3D65, QColorSpace::TransferFunction::SRgb);
        // libheif allocated the description for us. No return lies between the successful call and
        // this line, so it is freed once on either outcome of the test above.
        heif_nclx_color_profile_free(nclx);
        return space;
    }
    default:
        return {};
    }
}

} // namespace

HeifHandler::HeifHandler()
    : m_context(nullptr, freeContext)
    , m_handle(nullptr, releaseHandle)
    , m_thumbnail(nullptr, releaseHandle)
{ }

HeifHandler::~HeifHandler() = default;

// Peeking leaves the device where it was, so load can still read from the first byte. The 12 bytes
// hold the box size, the box type and the major brand; a shorter file is refused.
bool HeifHandler::canRead(QIODevice *device)
{
    if (!device)
        return false;
    const QByteArray head = device->peek(12);
    return head.size() == 12
        && heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()))
        == heif_filetype_yes_supported;
}

QByteArray HeifHandler::formatOf(QIODevice *device)
{
    // The major brand of the file type box: AV1 pictures are AVIF, the rest HEIC/HEIF.
    const QByteArray brand = device ? device->peek(12).mid(8, 4) : QByteArray();
    // Without a device, or with too few bytes, the brand is empty and the answer is "heic".
    return brand == "avif" || brand == "avis" ? QByteArray("avif") : QByteArray("heic");
}

bool HeifHandler::canRead() const
{
    // The device is examined only while unread. After load its position has moved on, so the state
    // answers instead.
    if (m_state == State::Failed || (m_state == State::Unread && !canRead(device())))
        return false;
    if (format().isEmpty())
        setFormat(formatOf(device()));
    return true;
}

bool HeifHandler::load()
{
    if (m_state != State::Unread)
        return m_state == State::Ready;
    m_state = State::Failed;
    QIODevice *in = device();
    if (!in || !canRead(in) || (!in->isSequential() && in->size() > kMaxFileBytes))
        return false;
    m_bytes = in->read(kMaxFileBytes + 1);
    if (m_bytes.size() > kMaxFileBytes)
        return false;
    // The cost of the tiles before libheif reads anything: what it will decode, whatever size the
    // file declares.
    const std::optional<HeifDecodeCost> cost = HeifDecodeCost::of(m_bytes);
    if (!cost || cost->tiles > kMaxTiles)
        return false;
    m_context.reset(heif_context_alloc());
    if (!m_context)
        return false;
    heif_context_set_maximum_image_size_limit(m_context.get(), kMaxSide);
    heif_context_set_max_decoding_threads(m_context.get(), kDecodingThreads);
    if (heif_context_read_from_memory_without_copy(
            m_context.get(), m_bytes.constData(), size_t(m_bytes.size()), nullptr)
            .code
        != heif_error_Ok)
        return false;
    heif_image_handle *handle = nullptr;
    if (heif_context_get_primary_image_handle(m_context.get(), &handle).code != heif_error_Ok || !handle)
        return false;
    m_handle.reset(handle);
    m_size = QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    m_alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    if (m_size.isEmpty())
        return false;
    const qint64 pixels = qint64(m_size.width()) * m_size.height();
    if (cost->tilePixels > 2 * pixels + kTileSlackPixels)
        return false;
    // The picture and the tiles held while it is pasted together, within Qt's limit on images.
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    const qint64 held
        = pixels * 4 + std::min(cost->tiles, kDecodingThreads) * cost->largestTile * kBytesPerTilePixel;
    if (limit > 0 && held > limit)
        return false;
    // Phones store one thumbnail, some cameras several: the largest is kept.
    const int count = heif_image_handle_get_number_of_thumbnails(handle);
    if (count > 0 && count <= 16) {
        heif_item_id ids[16];
        heif_image_handle_get_list_of_thumbnail_IDs(handle, ids, count);
        for (int i = 0; i < count; ++i) {
            heif_image_handle *thumbnail = nullptr;
            if (heif_image_handle_get_thumbnail(handle, ids[i], &thumbnail).code != heif_error_Ok
                || !thumbnail)
                continue;
            const QSize size(heif_image_handle_get_width(thumbnail), heif_image_handle_get_height(thumbnail));
            // Only one of the picture's own shape: a padded one would show bands.
            const bool sameShape = !size.isEmpty()
                && std::abs(double(size.width()) / size.height() - double(m_size.width()) / m_size.height())
                    <= 0.03 * m_size.width() / m_size.height();
            if (sameShape && size.width() > m_thumbnailSize.width()) {
                m_thumbnail.reset(thumbnail);
                m_thumbnailSize = size;
            } else {
                heif_image_handle_release(thumbnail);
            }
        }
    }
    m_state = State::Ready;
    return true;
}

QImage HeifHandler::decoded(const heif_image_handle *handle, bool alpha)
{
    heif_image *picture = nullptr;
    if (heif_decode_image(handle, &picture, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
            != heif_error_Ok
        || !picture)
        return {};
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    const QSize size(heif_image_get_width(picture, heif_channel_interleaved),
        heif_image_get_height(picture, heif_channel_interleaved));
    if (!plane || size.isEmpty() || stride % 4 != 0) {
        heif_image_release(picture);
        return {};
    }
    // libheif's plane is the picture's memory: no second copy of a 12 MP photo.
    return QImage(
        plane, size.width(), size.height(), stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888,
        [](void *owner) { heif_image_release(static_cast<heif_image *>(owner)); }, picture);
}

bool HeifHandler::read(QImage *image)
{
    if (!load())
        return false;
    const bool scaled = m_scaledSize.isValid() && !m_scaledSize.isEmpty() && m_scaledSize != m_size;
    const bool fromThumbnail = scaled && m_thumbnail && m_thumbnailSize.width() >= m_scaledSize.width()
        && m_thumbnailSize.height() >= m_scaledSize.height();
    // Qt's allocation limit refuses a picture too large before libheif spends any work on it.
    const QSize decodedSize = fromThumbnail ? m_thumbnailSize : m_size;
    if (QImageReader::allocationLimit() > 0
        && qint64(decodedSize.width()) * decodedSize.height() * 4 > qint64(QImageReader::allocationLimit())
                << 20)
        return false;
    QImage result = decoded(fromThumbnail ? m_thumbnail.get() : m_handle.get(), m_alpha);
    if (result.isNull() || result.size() != decodedSize)
        return false;
    if (scaled)
        result = result.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.setColorSpace(colourSpaceOf(m_handle.get()));
    *image = std::move(result);
    return true;
}

QVariant HeifHandler::option(ImageOption option) const
{
    auto *self = const_cast<HeifHandler *>(this);
    switch (option) {
    case Size:
        return self->load() ? QVariant(m_size) : QVariant();
    case ImageFormat:
        return self->load() ? QVariant(int(m_alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888))
                            : QVariant();
    case ImageTransformation:
        return int(TransformationNone); // libheif has turned the picture already
    case ScaledSize:
        return m_scaledSize;
    case Description:
        if (!self->load() || !m_thumbnail)
            return QString();
        return QStringLiteral("Thumbnail: %1x%2").arg(m_thumbnailSize.width()).arg(m_thumbnailSize.height());
    default:
        return {};
    }
}

void HeifHandler::setOption(ImageOption option, const QVariant &value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool HeifHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ImageFormat || option == ImageTransformation || option == ScaledSize
        || option == Description;
}

} // namespace solnea
