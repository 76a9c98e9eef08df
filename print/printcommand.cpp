// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/printcommand.h"

#include "drawing/legiblecalendar.h"
#include "drawing/pagelayout.h"
#include "drawing/pagerenderer.h"
#include "drawing/printedpage.h"
#include "engine/calendar.h"
#include "events/eventfilelocation.h"
#include "events/eventnotes.h"
#include "platform/printersurface.h"
#include "preview/pictureholder.h"
#include "preview/programstate.h"
#include "print/wallpage.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace solnea {

namespace {

// Pictures of the legible look go to paper at up to 240 dots per inch, never more than they hold.
constexpr double kPictureDotsPerInch = 240;
// The legible look is laid out in 1/96 inch, as on a screen.
constexpr double kLegibleUnitsPerInch = 96;

// The device's own font measure, in its dots.
FontMeasure deviceMeasure(QPaintDevice *device, const QString &family)
{
    return [device, family](const QString &text, double pixelSize, bool bold) {
        TextRun run;
        run.family = family;
        run.size = pixelSize;
        run.bold = bold;
        const QFontMetricsF metrics(textRunFont(run), device);
        return QSizeF(metrics.horizontalAdvance(text), metrics.height());
    };
}

} // namespace

PrintCommand::PrintCommand(
    PrinterSurface &printer, const PictureHolder &holder, ProgramState &state, MonthTable &table)
    : m_printer(printer)
    , m_holder(holder)
    , m_state(state)
    , m_table(table)
{ }

bool PrintCommand::run(CalendarKind kind, std::int32_t year, std::int32_t month)
{
    drawPage(kind, year, month);
    try {
        m_printer.endDocument();
        return true;
    } catch (const PrinterFailure &) {
        return false;
    }
}

void PrintCommand::drawPage(CalendarKind kind, std::int32_t year, std::int32_t month)
{
    if (m_look.style == CalendarStyle::Wall) {
        try {
            printWallPage(m_printer, m_holder.picture(), m_look, kind, year, month);
        } catch (const PrinterFailure &) { }
        return;
    }
    const bool portrait = kind == CalendarKind::Month && m_holder.height() > m_holder.width();
    m_state.orientation = portrait ? Orientation::Portrait : Orientation::Landscape;
    try {
        m_printer.setOrientation(portrait ? PrinterSurface::Portrait : PrinterSurface::Landscape);
    } catch (const PrinterFailure &) { }
    const PageLayout page = layoutPage(kind, year, month);
    if (page.size.isEmpty())
        return;
    try {
        QPainter &painter = m_printer.painter();
        painter.save();
        if (m_look.style == CalendarStyle::Legible) {
            const double dotsPerUnit = m_printer.device().logicalDpiX() / kLegibleUnitsPerInch;
            painter.scale(dotsPerUnit, dotsPerUnit);
        }
        renderPage(painter, page, QRectF(QPointF(0, 0), page.size));
        painter.restore();
    } catch (const PrinterFailure &) { }
}

PageLayout PrintCommand::layoutPage(CalendarKind kind, std::int32_t year, std::int32_t month)
{
    QPagedPaintDevice &device = m_printer.device();
    const QPageLayout sheet = device.pageLayout();
    // Points as the printed calendar has always counted them, to the last bit.
    const QSizeF inner = sheet.paintRect(QPageLayout::Point).size() * 72.0 / 72.0;
    if (m_look.style == CalendarStyle::Legible) {
        const QImage &picture = m_holder.picture();
        if (picture.isNull())
            return {};
        const QSizeF area = inner * (kLegibleUnitsPerInch / 72.0);
        // The user's events with the 雑節 and 行事, read when the month is printed.
        const bool withEvents = kind == CalendarKind::Month && m_look.notes.events;
        const MonthNotes notes = withEvents
            ? notesOfMonthWithEvents(year, month, m_look.notes, eventsFilePath())
            : MonthNotes {};
        const auto layout
            = layoutLegibleCalendar(kind, area, year, month, m_look, withEvents ? &notes : nullptr);
        if (!layout
            || buildMonthTable(year, kind == CalendarKind::Year ? 12 : month, m_table) != TableStatus::Ok)
            return {};
        const double scale = std::max(area.width() / picture.width(), area.height() / picture.height());
        const double perUnit = std::min(kPictureDotsPerInch / kLegibleUnitsPerInch, 1.0 / scale);
        return legiblePage(*layout, picture, (area * perUnit).toSize(), m_look.position,
            legibleToday(kind, year, month, m_look.today));
    }
    const PrintedSheet printed {sheet.fullRectPoints().size() * 20.0, inner, double(device.logicalDpiX())};
    return layoutClassicPrintedPage(printed, kind, year, month, m_look, m_holder.picture(),
        deviceMeasure(&device, classicPrintFamily()), m_table);
}

} // namespace solnea
