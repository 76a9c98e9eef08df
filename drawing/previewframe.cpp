// SPDX-License-Identifier: GPL-3.0-or-later
#include "previewframe.h"

#include "rounding.h"

#include <algorithm>

namespace solnea {

QRect portraitPreviewFrame(
    const ScreenMetrics &screen, QSize picture, const QMargins &decorations, int menuHeight)
{
    const int screenWidth = roundHalfEven(screen.widthTwips, screen.twipsPerPixelX);
    const int height = roundHalfEven(std::int64_t(screen.heightTwips) - 400, screen.twipsPerPixelY);
    const int sides = decorations.left() + decorations.right();
    const int innerHeight = std::max(1, height - decorations.top() - decorations.bottom() - menuHeight);
    const int widest = std::max(1, screenWidth - sides);
    // Range: picture sides up to a few 10^4 and inner heights up to 10^4 keep the product far
    // inside 64 bits.
    const int innerWidth = std::clamp(roundHalfEven(std::int64_t(innerHeight) * std::max(1, picture.width()),
                                          std::max(1, picture.height())),
        1, widest);
    const int width = innerWidth + sides;
    const int quarter = roundHalfEven(screen.widthTwips, std::int64_t(4) * screen.twipsPerPixelX);
    const int left = std::max(0, std::min(quarter, screenWidth - width));
    return QRect(left, 0, width, height);
}

QRect previewFrame(CalendarKind kind, const ScreenMetrics &screen, QSize picture, const QMargins &decorations,
    int menuHeight, Orientation *orientation)
{
    if (kind == CalendarKind::Month && picture.height() > picture.width()) {
        *orientation = Orientation::Portrait;
        return portraitPreviewFrame(screen, picture, decorations, menuHeight);
    }
    *orientation = Orientation::Landscape;
    return QRect(0, 0, roundHalfEven(screen.widthTwips, screen.twipsPerPixelX),
        roundHalfEven(std::int64_t(screen.heightTwips) - 400, screen.twipsPerPixelY));
}

QSize previewInnerSize(const QRect &frame, const QMargins &decorations, int menuHeight)
{
    const int width = std::max(1, frame.width() - decorations.left() - decorations.right());
    const int height = std::max(1, frame.height() - decorations.top() - decorations.bottom());
    return QSize(width, std::max(1, height - menuHeight));
}

} // namespace solnea
