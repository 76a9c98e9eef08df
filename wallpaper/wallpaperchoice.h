// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace solnea {

class Settings;
struct CalendarRequest;

// The wallpaper set last, by the window's 壁紙に設定 or by `solnea wallpaper`: what the daily
// redraw draws again, with the day's date. The notes, the panel's place and the week's start are
// the window's own settings, read at every redraw.
struct WallpaperChoice {
    QString picture;
    CalendarKind kind = CalendarKind::Month;
    CalendarStyle style = CalendarStyle::Classic;
    bool era = false;
    bool koyomi = false;
    std::optional<QPointF> focus; // the point of the photo its cut keeps (--focus)

    static WallpaperChoice of(const CalendarRequest &request);
    // None before any wallpaper was set (or only by a version that kept no picture).
    static std::optional<WallpaperChoice> read(const Settings &settings);
    // Into settings, saved with the next save.
    void write(Settings &settings) const;
};

} // namespace solnea
