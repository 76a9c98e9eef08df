// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <atomic>

class QIODevice;
class QSize;

namespace solnea {

// A JPEG decoded by libjpeg's own scaling in eighths (1/8, 2/8 … 8/8) at the smallest size that
// still covers minimum, straight into the one image that is returned: a 100 megapixel photo wanted
// for an A4 page at 300 dpi is held as 4500 x 3150 pixels, never at its own size nor twice.
// Qt's reader only halves, and then smooths into a second image. The EXIF turn is not applied.
// Null for what libjpeg cannot decode into 32 or 8 bits per pixel (CMYK), for damaged data and
// when cancelled.
class JpegScaler
{
public:
    // Halvings: 1/8, 2/8, 4/8 or the whole, the sizes the calendars' pixels were made at. Eighths:
    // any of 1/8 … 8/8, as libjpeg gives them, for a print that takes only the detail it needs.
    enum class Steps { Halvings, Eighths };

    // The size libjpeg gives for own scaled by eighths, at least minimum (own when minimum is larger).
    static QSize coveringSize(const QSize &own, const QSize &minimum, Steps steps = Steps::Halvings);
    static QImage decode(QIODevice *device, const QSize &minimum,
        const std::atomic<bool> *cancelled = nullptr, Steps steps = Steps::Halvings);
};

} // namespace solnea
