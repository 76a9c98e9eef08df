// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/wallpaperchoice.h"

#include "drawing/calendarrequest.h"
#include "platform/settings.h"

namespace solnea {

// Carries a wallpaper choice between a calendar request and the stored settings. One path copies
// the fields out of a request, another writes them into settings, and a third rebuilds them from
// there. Writing and reading must agree on each value's text form, because nothing but the
// settings connects them. An empty picture path reads as no choice at all, while an unknown style
// name falls back to Classic.
WallpaperChoice WallpaperChoice::of(const CalendarRequest &request)
{
    // Filled by position, so the order must follow the struct's fields; era and koyomi are both
    // bool, and swapping them would still compile.
    return {request.picturePath, request.kind, request.look.style, request.look.era, request.look.koyomi,
        request.look.focus};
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
    // Written by write() below: anything else is no point and reads as none.
    const QStringList point = settings.wallpaperFocus().split(u',');
    bool xOk = false;
    bool yOk = false;
    const double x = point.size() == 2 ? point[0].toDouble(&xOk) : 0;
    const double y = point.size() == 2 ? point[1].toDouble(&yOk) : 0;
    // "0.25,0.5" passes; "1.2,0.5" parses but is out of range, and an empty string has one part,
    // leaving both flags false.
    if (xOk && yOk && x >= 0 && x <= 1 && y >= 0 && y <= 1)
        choice.focus = QPointF(x, y);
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
    // arg() formats with a point whatever the locale, so the comma stays a clear separator for
    // read().
    settings.setWallpaperFocus(
        focus ? QStringLiteral("%1,%2").arg(focus->x(), 0, 'g', 6).arg(focus->y(), 0, 'g', 6) : QString());
}

} // namespace solnea
