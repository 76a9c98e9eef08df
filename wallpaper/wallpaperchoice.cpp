// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/wallpaperchoice.h"

#include "drawing/calendarrequest.h"
#include "platform/settings.h"

namespace solnea {

WallpaperChoice WallpaperChoice::of(const CalendarRequest &request)
{
    return {request.picturePath, request.kind, request.look.style, request.look.era, request.look.koyomi};
}

std::optional<WallpaperChoice> WallpaperChoice::read(const Settings &settings)
{
    WallpaperChoice choice;
    choice.picture = settings.wallpaperPicture();
    if (choice.picture.isEmpty())
        return std::nullopt;
    choice.kind
        = settings.wallpaperLayout() == Settings::Layout::Year ? CalendarKind::Year : CalendarKind::Month;
    choice.style
        = calendarStyleFromName(settings.wallpaperStyle().toStdString()).value_or(CalendarStyle::Classic);
    choice.era = settings.wallpaperEra();
    choice.koyomi = settings.wallpaperKoyomi();
    return choice;
}

void WallpaperChoice::write(Settings &settings) const
{
    settings.setWallpaperPicture(picture);
    settings.setWallpaperLayout(
        kind == CalendarKind::Year ? Settings::Layout::Year : Settings::Layout::Month);
    const std::string_view name = calendarStyleName(style);
    settings.setWallpaperStyle(QString::fromLatin1(name.data(), qsizetype(name.size())));
    settings.setWallpaperEra(era);
    settings.setWallpaperKoyomi(koyomi);
}

} // namespace solnea
