// SPDX-License-Identifier: GPL-3.0-or-later
#include "legiblecalendar.h"

#include "japanesefont.h"
#include "koyominotes.h"
#include "legiblepainter.h"

#include <algorithm>
#include <cmath>

namespace solnea {

std::optional<LegibleLayout> layoutLegibleCalendar(CalendarKind kind, QSizeF area, std::int32_t year,
    std::int32_t month, const CalendarLook &look, const MonthNotes *notes)
{
    const FontMeasure measure = legibleFontMeasure();
    if (kind == CalendarKind::Year)
        return layoutLegibleYear(area, year, look.era, measure);
    const NoteGroups groups {look.notes.zassetsu, look.notes.gyoji, false};
    if (!look.koyomi && !groups.any() && !notes)
        return layoutLegibleMonth(area, year, month, look.era, nullptr, measure);
    DayNotes days = look.koyomi ? koyomiNotes(year, month, true) : DayNotes {};
    const MonthNotes own = notes ? MonthNotes {} : notesOfMonth(year, month, groups);
    const MonthNotes &extras = notes ? *notes : own;
    for (std::int32_t d = 1; d <= extras.dayCount && d < 32; ++d) {
        const DayExtras &e = extras.days[static_cast<std::size_t>(d)];
        for (const auto *group : {&e.zassetsu, &e.gyoji, &e.events}) {
            for (const std::string &name : *group)
                days[static_cast<std::size_t>(d)].extras << QString::fromStdString(name);
        }
    }
    return layoutLegibleMonth(area, year, month, look.era, &days, measure);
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
        run.size = text.pixelSize;
        run.bold = text.bold;
        run.colour = inkColour(text.ink, tones[static_cast<std::size_t>(text.panel)]);
        run.role = text.role;
        run.hinted = false;
        page.texts.push_back(run);
    }
    return page;
}

} // namespace solnea
