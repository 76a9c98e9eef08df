#include "previewcommand.h"

#include "calendar.h"
#include "calendarlayout.h"
#include "calendartext.h"
#include "classicnotes.h"
#include "era.h"
#include "koyominotes.h"
#include "legiblecalendar.h"
#include "legiblepainter.h"
#include "previewframe.h"
#include "previewwindow.h"
#include "previewwindowslot.h"
#include "programstate.h"
#include "rounding.h"
#include "screenmetrics.h"

#include <QPainter>

#include <utility>

namespace solnea {

namespace {

void realise(PreviewWindow &form, const CalendarLayout &layout)
{
    LabelArray &labels = form.labels();
    for (int i = labels.count(); i <= layout.elementCount; ++i)
        labels.load(i);
    for (const CircleSpec &c : layout.circles)
        form.drawCircle(c.centre, c.radius, paletteColour(c.colour));
    for (const LabelSpec &placement : layout.labels) {
        PreviewLabel &label = labels[placement.index];
        label.box.moveTopLeft(placement.topLeft);
        labels.setCaption(placement.index, placement.caption);
        label.foreColor = paletteColour(placement.colour);
        label.visible = true;
    }
}

} // namespace

bool calendarFits(CalendarKind kind, std::int32_t year, std::int32_t month)
{
    return monthFits(year, kind == CalendarKind::Year ? 12 : month);
}

PreviewCommand::PreviewCommand(
    PreviewWindowSlot &preview, const ScreenSource &screen, ProgramState &state, MonthTable &table)
    : m_preview(preview)
    , m_screen(screen)
    , m_state(state)
    , m_table(table)
{ }

bool PreviewCommand::prepare(CalendarKind kind, std::int32_t year, std::int32_t month)
{
    if (!calendarFits(kind, year, month))
        return false;
    // The legible look paints its own covering picture: the window set-up gets none to stretch,
    // only the picture's size, which decides the window's shape.
    PictureHolder &holder = m_preview.window().pictureHolder();
    const PictureHolder kept = holder;
    if (m_look.style == CalendarStyle::Legible)
        holder.setPicture(QImage(), QSize(kept.width(), kept.height()));
    if (kind == CalendarKind::Year)
        prepareYearWindow();
    else
        prepareMonthWindow();
    const bool shown = holder.visible();
    holder = kept;
    holder.setVisible(shown);
    if (m_look.style == CalendarStyle::Legible)
        showLegibleCalendar(kind, year, month);
    else if (kind == CalendarKind::Year)
        showYearCalendar(year);
    else
        showMonthCalendar(year, month);
    m_state.shown = {kind == CalendarKind::Year, year, month, m_look.era, m_look.koyomi};
    return true;
}

void PreviewCommand::prepareMonthWindow()
{
    PreviewWindow &form = m_preview.window();
    const ScreenMetrics s = m_screen.metrics();
    PictureHolder &holder = form.pictureHolder();
    const int w = holder.width();
    const int h = holder.height();
    if (h > w) {
        form.setFrame(portraitPreviewFrame(s, QSize(w, h), form.decorationMargins(), form.menuBarHeight()));
        m_state.orientation = Orientation::Portrait;
    } else {
        form.setFrameTwips(0, 0, s.widthTwips, s.heightTwips - 400, s.twipsPerPixelX, s.twipsPerPixelY);
        m_state.orientation = Orientation::Landscape;
    }
    holder.setVisible(false);
    form.paintPicture(holder.picture(), 0, 0, form.innerWidth(), form.innerHeight());
}

void PreviewCommand::prepareYearWindow()
{
    PreviewWindow &form = m_preview.window();
    const ScreenMetrics s = m_screen.metrics();
    form.setFrameTwips(0, 0, s.widthTwips, s.heightTwips - 400, s.twipsPerPixelX, s.twipsPerPixelY);
    PictureHolder &holder = form.pictureHolder();
    holder.setVisible(false);
    // The whole inner area: a picture cut to the screen less 80 rows left a white band below it.
    form.paintPicture(holder.picture(), 0, 0, form.innerWidth(), form.innerHeight());
    m_state.orientation = Orientation::Landscape;
}

void PreviewCommand::showMonthCalendar(std::int32_t year, std::int32_t month)
{
    PreviewWindow &form = m_preview.window();
    const LabelArray &labels = form.labels();
    auto layout = layoutMonthCalendar(
        form.innerWidth(), form.innerHeight(), m_state.orientation, year, month,
        [&labels](const QString &text) { return labels.textSize(text); }, m_table);
    if (!layout)
        return;
    if (m_look.era)
        layout->labels.front().caption = QString::fromStdString(monthTitleWithEra(year, month));
    realise(form, *layout);
    if (!m_look.koyomi)
        return;
    const auto notes = layoutClassicNotes(
        *layout, form.innerWidth(), koyomiNotes(year, month, false),
        [&labels](const QString &text) { return labels.textSize(text); }, legibleFontMeasure());
    form.paintOnSurface([&notes](QPainter &painter) {
        painter.setPen(paletteColour(PaletteBlack));
        for (const ClassicNote &note : notes) {
            painter.setFont(legibleFont(note.pixelSize, false));
            painter.drawText(note.box, Qt::AlignCenter | Qt::TextDontClip, note.text);
        }
    });
}

void PreviewCommand::showYearCalendar(std::int32_t year)
{
    PreviewWindow &form = m_preview.window();
    const auto layout
        = layoutYearCalendar(m_screen.metrics(), LabelArray::templateBox().size(), year, m_table);
    if (layout)
        realise(form, *layout);
}

void PreviewCommand::showLegibleCalendar(CalendarKind kind, std::int32_t year, std::int32_t month)
{
    PreviewWindow &form = m_preview.window();
    const QSize area(form.innerWidth(), form.innerHeight());
    const auto layout = layoutLegibleCalendar(kind, area, year, month, m_look);
    if (!layout)
        return;
    // The month table stays what the classic calendars leave: the month shown, or December.
    if (buildMonthTable(year, kind == CalendarKind::Year ? 12 : month, m_table) != TableStatus::Ok)
        return;
    const QImage picture
        = m_stillReading ? std::exchange(m_stillReading, nullptr)() : form.pictureHolder().picture();
    // The picture at the screen's own pixels, so a scale factor of 2 stays sharp.
    const QSize pixels = (QSizeF(area) * form.devicePixelRatioF()).toSize();
    form.paintOnSurface([&](QPainter &painter) { paintLegibleCalendar(painter, picture, pixels, *layout); });
}

} // namespace solnea
