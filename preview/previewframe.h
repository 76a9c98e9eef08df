#pragma once

#include "screenmetrics.h"

#include <QMargins>
#include <QRect>
#include <QSize>

namespace solnea {

// The one-month preview of a portrait picture, in screen pixels, decorations included: as high as
// the other previews (the screen less 400 twips), with an inner area of the picture's proportions,
// never wider than the screen, and fully on it: its left edge at a quarter of the screen width
// (half to even) when it fits there, else as far left as it must go. decorations are the window
// manager's frame, menuHeight the menu bar's, both taken from the inner height.
QRect portraitPreviewFrame(
    const ScreenMetrics &screen, QSize picture, const QMargins &decorations, int menuHeight);

} // namespace solnea
