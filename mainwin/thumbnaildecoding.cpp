/*
 * Spreads the decoding of a path list over the global thread pool and blocks the caller until all
 * images are in.
 */
#include "thumbnaildecoding.h"

#include "picturedecoder.h"

#include <QtConcurrent/QtConcurrentMap>

namespace solnea {

std::vector<QImage> decodeThumbnails(
    const PictureDecoder &decoder, const QStringList &paths, const QSize &size)
{
    return QtConcurrent::blockingMapped<std::vector<QImage>>(
        paths, [&decoder, size](const QString &path) { return decoder.thumbnail(path, size); });
}

} // namespace solnea
