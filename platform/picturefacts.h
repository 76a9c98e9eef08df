// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>

namespace solnea {

// What a picture file is, besides its pixels: what a thumbnail entry records for other readers.
struct PictureFacts {
    qint64 bytes = -1; // the file's size; unknown when negative
    QSize size; // the picture's own, as shown (after its EXIF turn)
    QByteArray mimeType; // "image/jpeg"; empty when unknown
};

} // namespace solnea
