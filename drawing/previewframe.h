// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "platform/screenmetrics.h"

#include <QMargins>
#include <QRect>
#include <QSize>

namespace solnea {

// The one-month preview of a portrait picture, in screen pixels, decorations included: as high as
// the other previews (the screen less 400 twips), as many pixels wide as the picture whenever the
// screen is that wide (else the screen's width), and fully on it: its left edge at a quarter of
// the screen width (half to even) when it fits there, else as far left as it must go.
// decorations are the window manager's frame; the picture is stretched over the inner area.
QRect portraitPreviewFrame(
    const ScreenMetrics &screen, QSize picture, const QMargins &decorations, int menuHeight);

// The preview window's frame for a calendar over a picture of that size: the portrait frame for
// the month of a tall picture, else the screen's width and its height less 400 twips. orientation
// receives the calendar's orientation.
QRect previewFrame(CalendarKind kind, const ScreenMetrics &screen, QSize picture, const QMargins &decorations,
    int menuHeight, Orientation *orientation);

// The drawing area of a window with that frame: inside the decorations, below the menu bar.
QSize previewInnerSize(const QRect &frame, const QMargins &decorations, int menuHeight);

// The menu bar of the preview in Qt's own style at 96 dots per inch: what the pictures drawn
// without a window (render, the wallpaper command) leave out, so that they show what it shows.
constexpr int kPreviewMenuBarHeight = 19;

} // namespace solnea
