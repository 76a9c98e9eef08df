// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

namespace solnea::picturegen {

// A photo-like picture: smooth colour gradients with grain, so JPEG sizes resemble real photos.
QImage photoLike(int width, int height, std::uint32_t seed, int grain = 24);

// Writes img as an 8-bit GIF89a (a fixed 252-colour palette); Qt reads GIF but cannot write it.
bool writeGif(const QImage &img, const QString &path);

// Writes a file that starts like a JPEG but breaks off after the header: no decoder can read it.
bool writeDamagedJpeg(const QString &path);

// Writes picture as a camera would: a JPEG whose EXIF data carry the orientation tag (1 to 8) and
// embedded as the small thumbnail.
bool writeCameraJpeg(const QString &path, const QImage &picture, const QImage &embedded, int orientation);

} // namespace solnea::picturegen
