// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/legiblecalendar.h"

#include "drawing/detailmap.h"
#include "drawing/koyominotes.h"
#include "drawing/legiblepainter.h"
#include "platform/japanesefont.h"

#include <algorithm>
#include <cmath>

namespace solnea {

// Lays out a year or month as plain geometry, then turns that geometry into a page to paint over a
// picture. layoutLegibleCalendar gathers the month's small texts and hands them to the layout
// functions. legiblePage takes the result and works in a fixed order: the panel is moved first,
// the picture is cut to size, and the tones are then read from the pixels under the panels' final
// places. Rings and texts look up their tone by panel index, so the panels must keep their order
// from layout to page. legibleToday uses the same indices to name the day to highlight.
std::optional<LegibleLayout> layoutLegibleCalendar(CalendarKind kind, QSizeF area, std::int32_t year,
    std::int32_t month, const CalendarLook &look, const MonthNotes *notes)
{
    const FontMeasure measure = legibleFontMeasure();
    if (kind == CalendarKind::Year)
        return layoutLegibleYear(area, year, look.era, measure);
    const NoteGroups groups {look.notes.zassetsu, look.notes.gyoji, false, look.notes.kichijitsu};
    // A null pointer for the notes makes placeMonthDays stop after the holiday name.
    if (!look.koyomi && !groups.any() && !notes)
        return layoutLegibleMonth(area, year, month, look.era, nullptr, measure);
    DayNotes days = look.koyomi ? koyomiNotes(year, month, true) : DayNotes {};
    const MonthNotes own = notes ? MonthNotes {} : notesOfMonth(year, month, groups);
    // Notes passed in replace the month's own instead of adding to them, so look.notes has no
    // effect then.
    const MonthNotes &extras = notes ? *notes : own;
    // The bound of 32 keeps the index inside DayNotes whatever dayCount says.
    for (std::int32_t d = 1; d <= extras.dayCount && d < 32; ++d) {
        const DayExtras &e = extras.days[static_cast<std::size_t>(d)];
        // The texts are later joined in this order and shortened from the end, so events are the
        // first to be cut.
        for (const auto *group : {&e.zassetsu, &e.kichijitsu, &e.gyoji, &e.events}) {
            for (const std::string &name : *group)
                days[static_cast<std::size_t>(d)].extras << QString::fromStdString(name);
        }
    }
    return layoutLegibleMonth(area, year, month, look.era, &days, measure);
}

namespace {

// The one panel of a month moved, with everything on it, to position over the photo.
LegibleLayout placedPanel(
    const LegibleLayout &layout, const QImage &picture, const DetailMap &detail, PanelPosition position)
{
    // A year has 13 panels and stays as laid out. A null picture has no size to divide the crop
    // by.
    if (layout.panels.size() != 1 || position == PanelPosition::Bottom || picture.isNull())
        return layout;
    const QSizeF area = layout.area.size();
    const QRectF crop = detail.coveringCrop(picture.size(), area);
    PanelGround ground;
    ground.page = area;
    // The crop as fractions of the picture: a left edge at 400 of 4000 pixels becomes 0.1.
    ground.crop = QRectF(crop.x() / picture.width(), crop.y() / picture.height(),
        crop.width() / picture.width(), crop.height() / picture.height());
    ground.detail = &detail;
    const QRectF panel = layout.panels.front();
    // The margin the month layout keeps below its panel, all round.
    const double margin = layout.area.bottom() - panel.bottom();
    const QRectF safe = layout.area.adjusted(margin, margin, -margin, -margin);
    // Only a translation is applied, so the fitted text sizes still hold.
    const QPointF shift
        = panelAt(choosePanelPosition(position, panel.size(), safe, ground), panel.size(), safe).topLeft()
        - panel.topLeft();
    LegibleLayout moved = layout;
    moved.panels.front().translate(shift);
    for (LegibleText &text : moved.texts)
        text.box.translate(shift);
    for (LegibleRing &ring : moved.rings) {
        ring.centre += shift;
        ring.cell.translate(shift);
    }
    return moved;
}

} // namespace

LegibleToday legibleToday(
    CalendarKind kind, std::int32_t year, std::int32_t month, const std::optional<QDate> &today)
{
    // The default result has panel -1, which matches no text, so no day is highlighted.
    if (!today || today->year() != year || (kind == CalendarKind::Month && today->month() != month))
        return {};
    // For 15 March this gives {0, 15} in a month and {3, 15} in a year, where panel 0 is the
    // title.
    return {kind == CalendarKind::Month ? 0 : today->month(), today->day()};
}

PageLayout legiblePage(const LegibleLayout &given, const QImage &picture, QSize pixels,
    PanelPosition position, LegibleToday today, const FaceFinder *faces, std::optional<QPointF> focus)
{
    PageLayout page;
    page.size = given.area.size();
    const DetailMap detail = DetailMap::of(picture, faces, focus);
    const LegibleLayout layout = placedPanel(given, picture, detail, position);
    const QImage covered = coverPicture(picture, pixels, picture.isNull() ? nullptr : &detail);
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
        // Must match legibleFontMeasure, which measured the boxes unhinted.
        run.hinted = false;
        if (text.role == TextRole::Day && text.panel == today.panel
            && text.text == QString::number(today.day)) {
            // Today: a disc in the accent colour, over the holiday's ring where it has one, and the
            // number in the ink that stands on it.
            const bool light = tones[static_cast<std::size_t>(text.panel)] == PanelTone::Light;
            const QPointF centre = text.box.center();
            // ringFor centres the ring on its number, so a distance under 1 finds this day's ring
            // and leaves its neighbours alone.
            std::erase_if(
                page.rings, [&](const RingItem &r) { return QLineF(r.centre, centre).length() < 1; });
            // A 30 by 40 box gets a disc of radius 24. Rings are painted before texts, so the
            // number stays on top.
            page.rings.push_back({centre, std::max(text.box.width(), text.box.height()) * 0.6, 0,
                inkColour(Ink::Title, light ? PanelTone::Light : PanelTone::Dark), true, true});
            run.colour = light ? QColor(Qt::white) : QColor(0x10, 0x10, 0x10);
        }
        page.texts.push_back(run);
    }
    return page;
}

} // namespace solnea
