// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/picturefacts.h"

#include <QImage>
#include <QString>

namespace solnea {

// Thumbnails kept between runs, keyed by a picture file's absolute path and its modification
// time in whole seconds since 1970. May be used from any thread at once.
class ThumbnailCache
{
public:
    enum class Lookup { Missing, Found, Unreadable };

    virtual ~ThumbnailCache() = default;
    // A stored thumbnail whose longer side is at least minimumSide, or the note that the file was
    // found unreadable; entries made for another modification time count as missing.
    virtual Lookup find(const QString &path, qint64 modified, int minimumSide, QImage *thumbnail) const = 0;
    // Keeps the thumbnail: normalSide pixels on its longer side, and largeSide and xLargeSide as
    // well when it is that large. facts fill the entry's optional fields. A valid entry another program keeps
    // stays.
    virtual void store(
        const QString &path, qint64 modified, const QImage &thumbnail, const PictureFacts &facts)
        = 0;
    virtual void storeUnreadable(const QString &path, qint64 modified) = 0;

    static constexpr int normalSide = 128;
    static constexpr int largeSide = 256;
    static constexpr int xLargeSide = 512; // the grid's largest cells at two device pixels to one
};

} // namespace solnea
