// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <atomic>

class QSize;

namespace solnea {

class PictureDecoder;
class ThumbnailCache;

// One file's thumbnail, fitted into a cell with its proportions kept: from the shared cache when it
// holds a current entry, else from the camera's EXIF thumbnail when that is large enough, else
// decoded (and then stored in the cache). Safe to call from many threads at once.
class ThumbnailMaker
{
public:
    ThumbnailMaker(const PictureDecoder &decoder, ThumbnailCache &cache);

    // Null when the file cannot be read as a picture, or when cancelled turned true meanwhile
    // (nothing is then stored). cell is in device pixels.
    QImage make(const QString &path, const QSize &cell, const std::atomic<bool> *cancelled = nullptr) const;

private:
    const PictureDecoder &m_decoder;
    ThumbnailCache &m_cache;
};

} // namespace solnea
