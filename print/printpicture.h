// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace solnea {

// A picture made ready for a printed page once, before any page shows it: converted to sRGB when
// it carries another colour profile, and no larger than maxScale of its size (1: as it is).
// Drawing this one image on every page that shows it stores it once in a PDF.
QImage pictureForPrint(const QImage &picture, double maxScale);

} // namespace solnea
