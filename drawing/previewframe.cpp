// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/previewframe.h"

#include "engine/rounding.h"

#include <algorithm>

namespace solnea {

// Works out where the preview window goes on the screen and how much of it is left to draw in.
// previewFrame picks the shape, leaving a tall picture's month to portraitPreviewFrame;
// previewInnerSize then takes the decorations and menu bar off such a frame.
QRect portraitPreviewFrame(const ScreenMetrics &screen, QSize picture, const QMargins &decorations, int)
{
    const int screenWidth = roundHalfEven(screen.widthTwips, screen.twipsPerPixelX);
    const int height = roundHalfEven(std::int64_t(screen.heightTwips) - 400, screen.twipsPerPixelY);
    // The frame is as many pixels wide as the picture, clamped only where the screen is narrower.
    const int width = std::min(
        std::max(picture.width(), decorations.left() + decorations.right() + 1), std::max(1, screenWidth));
    const int quarter = roundHalfEven(screen.widthTwips, std::int64_t(4) * screen.twipsPerPixelX);
    // On a screen 1920 wide, a frame 1000 wide starts at the quarter, 480; one 1600 wide must
    // start at 320 to stay on the screen.
    const int left = std::max(0, std::min(quarter, screenWidth - width));
    return QRect(left, 0, width, height);
}

QRect previewFrame(CalendarKind kind, const ScreenMetrics &screen, QSize picture, const QMargins &decorations,
    int menuHeight, Orientation *orientation)
{
    // A square picture counts as landscape, and a year does whatever its picture.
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
    // Never less than 1 x 1, however much the frame loses.
    return QSize(width, std::max(1, height - menuHeight));
}

} // namespace solnea
