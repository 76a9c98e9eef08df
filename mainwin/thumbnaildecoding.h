#pragma once

#include <QImage>
#include <QStringList>

#include <vector>

class QSize;

namespace solnea {

class PictureDecoder;

// Decodes the thumbnails of paths on all cores; result i belongs to paths[i] and is null where
// that file could not be decoded, exactly as decoding one after the other would give.
std::vector<QImage> decodeThumbnails(
    const PictureDecoder &decoder, const QStringList &paths, const QSize &size);

} // namespace solnea
