// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/wallpapersettings.h"

#include "platform/settings.h"
#include "wallpaper/wallpaperchoice.h"

namespace solnea {

// Both references are borrowed, so the settings and the desktop must outlive this object.
WallpaperSettings::WallpaperSettings(Settings &settings, DesktopWallpaper &desktop)
    : m_settings(settings)
    , m_desktop(desktop)
{ }

WallpaperSettings::Result WallpaperSettings::setWallpaper(
    const QString &picturePath, const QString &style, const WallpaperChoice *choice)
{
    // The same style fills both style values, and these and the choice must be set before save()
    // to share its write.
    m_settings.setDesktop({style, style, picturePath});
    if (choice)
        choice->write(m_settings);
    Result result;
    if (!m_settings.save())
        result.problem = m_settings.problem();
    // Only an exact "0" centres; any other string, even an empty one, stretches.
    const WallpaperFit fit = style == QLatin1String("0") ? WallpaperFit::Centred : WallpaperFit::Stretched;
    result.desktop = m_desktop.apply(picturePath, fit);
    return result;
}

QString WallpaperSettings::styleFor(CalendarKind layout, QSize picture)
{
    // The comparison is strict: for a month, 800x1200 gives "0", but a square 800x800 gives "2".
    return layout == CalendarKind::Month && picture.height() > picture.width() ? QStringLiteral("0")
                                                                               : QStringLiteral("2");
}

} // namespace solnea
