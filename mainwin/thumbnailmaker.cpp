// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/thumbnailmaker.h"

#include "platform/picturedecoder.h"
#include "platform/thumbnailcache.h"

#include "platform/filename.h"

#include <sys/stat.h>

namespace solnea {

namespace {

// Fitted into cell, in a format the panel paints without converting.
QImage fittedInto(const QImage &picture, const QSize &cell)
{
    const QSize target = picture.size().scaled(cell, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // Converted first: smooth scaling of indexed or one-bit pixels gives noise.
    const QImage pixels = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return pixels.size() == target ? pixels
                                   : pixels.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

ThumbnailMaker::ThumbnailMaker(const PictureDecoder &decoder, ThumbnailCache &cache)
    : m_decoder(decoder)
    , m_cache(cache)
{ }

QImage ThumbnailMaker::make(const QString &path, const QSize &cell, const std::atomic<bool> *cancelled) const
{
    // By the name's exact bytes, which Qt's own file calls would miss for names that are not UTF-8.
    struct stat file {
    };
    if (::stat(encodeFileName(path).constData(), &file) != 0 || !S_ISREG(file.st_mode))
        return {};
    const qint64 modified = file.st_mtim.tv_sec;
    const int side = qMax(cell.width(), cell.height());

    QImage picture;
    switch (m_cache.find(path, modified, side, &picture)) {
    case ThumbnailCache::Lookup::Found:
        return fittedInto(picture, cell);
    case ThumbnailCache::Lookup::Unreadable:
        return {};
    case ThumbnailCache::Lookup::Missing:
        break;
    }

    // Made at one of the shared cache's sizes, so that other programs can use the entry as well.
    const int stored = side <= ThumbnailCache::normalSide ? ThumbnailCache::normalSide
        : side <= ThumbnailCache::largeSide               ? ThumbnailCache::largeSide
                                                          : qMax(side, int(ThumbnailCache::xLargeSide));
    PictureFacts facts;
    picture = m_decoder.cellThumbnail(path, cell, stored, &facts, cancelled);
    if (cancelled && cancelled->load())
        return {};
    if (picture.isNull()) {
        m_cache.storeUnreadable(path, modified);
        return {};
    }
    m_cache.store(path, modified, picture, facts);
    return fittedInto(picture, cell);
}

} // namespace solnea
