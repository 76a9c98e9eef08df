// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "platform/desktopwallpaper.h"

#include <QSize>
#include <QString>

namespace solnea {

class Settings;
struct WallpaperChoice;

// The wallpaper of the current user: its two style values and path kept in the settings, and the
// picture handed to the running desktop.
class WallpaperSettings
{
public:
    WallpaperSettings(Settings &settings, DesktopWallpaper &desktop);

    struct Result {
        DesktopWallpaper::Outcome desktop;
        QString problem; // the values could not be kept (in Japanese); empty when they were
    };
    // Style "0" centres the picture, "2" stretches it. The values are stored in one write with
    // whatever else was set on the settings; the desktop is told in any case, as the user asked
    // for the picture, and the outcome says both. choice, when given, is kept in the same write
    // for the daily redraw.
    Result setWallpaper(
        const QString &picturePath, const QString &style, const WallpaperChoice *choice = nullptr);

    // The style of a calendar's wallpaper follows its preview's shape: "0" for one month of a
    // picture taller than wide, whose preview is as narrow as the picture; "2" for any other,
    // whatever the screen's shape.
    static QString styleFor(CalendarKind layout, QSize picture);

private:
    Settings &m_settings;
    DesktopWallpaper &m_desktop;
};

} // namespace solnea
