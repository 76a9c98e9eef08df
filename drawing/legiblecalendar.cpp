#include "legiblecalendar.h"

#include "japanesefont.h"
#include "koyominotes.h"
#include "legiblepainter.h"

#include <algorithm>
#include <cmath>

namespace solnea {

std::optional<LegibleLayout> layoutLegibleCalendar(
    CalendarKind kind, QSizeF area, std::int32_t year, std::int32_t month, const CalendarLook &look)
{
    const FontMeasure measure = legibleFontMeasure();
    if (kind == CalendarKind::Year)
        return layoutLegibleYear(area, year, look.era, measure);
    if (!look.koyomi)
        return layoutLegibleMonth(area, year, month, look.era, nullptr, measure);
    const DayNotes notes = koyomiNotes(year, month, true);
    return layoutLegibleMonth(area, year, month, look.era, &notes, measure);
}

PageLayout legiblePage(const LegibleLayout &layout, const QImage &picture, QSize pixels)
{
    PageLayout page;
    page.size = layout.area.size();
    const QImage covered = coverPicture(picture, pixels);
    const std::vector<PanelTone> tones = panelTones(covered, layout);
    page.photos.push_back({covered, {}, layout.area, {}, true});
    for (std::size_t i = 0; i < layout.panels.size(); ++i)
        page.boxes.push_back({layout.panels[i], panelFill(tones[i]), {}, 0, 0, false});
    for (const LegibleRing &ring : layout.rings) {
        const PanelTone tone = tones[static_cast<std::size_t>(ring.panel)];
        page.rings.push_back(
            {ring.centre, ring.radius, ring.penWidth, inkColour(Ink::Red, tone), false, true});
    }
    const QString family = calendarFontFamily();
    for (const LegibleText &text : layout.texts) {
        TextRun run;
        run.box = text.box;
        run.text = text.text;
        run.family = family;
        run.size = std::max(1.0, std::floor(text.pixelSize)); // what legibleFont takes of it
        run.bold = text.bold;
        run.colour = inkColour(text.ink, tones[static_cast<std::size_t>(text.panel)]);
        run.role = text.role;
        run.hinted = false;
        page.texts.push_back(run);
    }
    return page;
}

} // namespace solnea
