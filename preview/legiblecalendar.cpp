/*
 * Picks the year or month layout for a calendar, then paints such a layout over a picture. Both
 * steps share the LegibleLayout, so the one painted must be the one laid out for the same area.
 */
#include "legiblecalendar.h"

#include "koyominotes.h"
#include "legiblepainter.h"

#include <QPainter>

namespace solnea {

std::optional<LegibleLayout> layoutLegibleCalendar(
    CalendarKind kind, QSizeF area, std::int32_t year, std::int32_t month, const CalendarLook &look)
{
    const FontMeasure measure = legibleFontMeasure();
    // A year ignores the month and look.koyomi.
    if (kind == CalendarKind::Year)
        return layoutLegibleYear(area, year, look.era, measure);
    if (!look.koyomi)
        return layoutLegibleMonth(area, year, month, look.era, nullptr, measure);
    // The layout gets only a pointer to these notes, so they have to outlive the call.
    const DayNotes notes = koyomiNotes(year, month, true);
    return layoutLegibleMonth(area, year, month, look.era, &notes, measure);
}

void paintLegibleCalendar(QPainter &painter, const QImage &picture, QSize pixels, const LegibleLayout &layout)
{
    // The tones are taken from the picture as fitted to the area, the same image the background
    // paints, so they suit what lies behind each panel.
    const QImage covered = coverPicture(picture, pixels);
    const std::vector<PanelTone> tones = panelTones(covered, layout);
    paintLegibleBackground(painter, covered, layout, tones);
    paintLegibleForeground(painter, layout, tones);
}

} // namespace solnea
