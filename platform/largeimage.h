// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

class QSize;

namespace solnea {

// An image of its own memory: pictures of many megabytes (a decoded photo, a screenful at 4K) are
// placed on transparent huge pages where the kernel gives them on request, so that filling a 96 MB
// photo costs some fifty page faults instead of 24,000, which took as long as a third of its decoding.
// Smaller images, and systems without huge pages, get an ordinary QImage.
QImage allocateLargeImage(const QSize &size, QImage::Format format);

} // namespace solnea
