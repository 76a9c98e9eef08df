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
    // The lambda keeps the raw device pointer, so the device must outlive the measure. Taking the
    // metrics for the device, not the screen, gives widths in the printer's own dots.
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
    PrinterSurface &printer, CalendarRequest request, MonthTable &table, const FaceFinder *faces)
    : m_printer(printer)
    , m_request(std::move(request))
    , m_table(table)
    , m_faces(faces)
{ }

JobOutcome PrintCommand::run()
{
    drawPage();
    return m_printer.endDocument();
}

void PrintCommand::drawPage()
{
    const CalendarRequest &r = m_request;
    if (r.look.style == CalendarStyle::Wall) {
        try {
            // A failure here ends only the drawing: run still goes on to endDocument, and that
            // outcome is what its caller learns.
            printWallPage(m_printer, r.picture, r.look, r.kind, r.year, r.month, m_faces);
        } catch (const PrinterFailure &) { }
        return;
    }
    const bool portrait = r.orientation() == Orientation::Portrait;
    try {
        // The turn has to come before layoutPage, which reads the paint rectangle of the sheet as
        // it then stands.
        m_printer.setOrientation(portrait ? PrinterSurface::Portrait : PrinterSurface::Landscape);
    } catch (const PrinterFailure &) { }
    const PageLayout page = layoutPage();
    if (page.size.isEmpty())
        return;
    try {
        QPainter &painter = m_printer.painter();
        painter.save();
        if (r.look.style == CalendarStyle::Legible) {
            // A 600 dpi printer gives 600 / 96 = 6.25 dots per unit; save and restore keep this
            // scale off whatever the same painter draws next.
            const double dotsPerUnit = m_printer.device().logicalDpiX() / kLegibleUnitsPerInch;
            painter.scale(dotsPerUnit, dotsPerUnit);
        }
        renderPage(painter, page, QRectF(QPointF(0, 0), page.size));
        painter.restore();
    } catch (const PrinterFailure &) { }
}

PageLayout PrintCommand::layoutPage()
{
    const CalendarRequest &r = m_request;
    const CalendarKind kind = r.kind;
    const std::int32_t year = r.year;
    const std::int32_t month = r.month;
    const CalendarLook &look = r.look;
    QPagedPaintDevice &device = m_printer.device();
    const QPageLayout sheet = device.pageLayout();
    // Points as the printed calendar has always counted them, to the last bit.
    const QSizeF inner = sheet.paintRect(QPageLayout::Point).size() * 72.0 / 72.0;
    if (look.style == CalendarStyle::Legible) {
        const QImage &picture = r.picture;
        if (picture.isNull())
            return {};
        // Points become 1/96 inch units: a paint area of 540 x 720 points is laid out as 720 x
        // 960.
        const QSizeF area = inner * (kLegibleUnitsPerInch / 72.0);
        // The user's events with the 雑節 and 行事, read when the month is printed.
        const bool withEvents = kind == CalendarKind::Month && look.notes.events;
        const MonthNotes notes
            = withEvents ? notesOfMonthWithEvents(year, month, look.notes, eventsFilePath()) : MonthNotes {};
        const auto layout
            = layoutLegibleCalendar(kind, area, year, month, look, withEvents ? &notes : nullptr);
        // The table is filled only once the layout exists, and a year page asks for month 12.
        // Failure of either returns an empty page, for which drawPage draws nothing.
        if (!layout
            || buildMonthTable(year, kind == CalendarKind::Year ? 12 : month, m_table) != TableStatus::Ok)
            return {};
        // The larger ratio makes the picture cover the area, and 1 / scale is then how many of its
        // pixels fall on one unit. On an area of 720 x 960 a 3600 x 4800 picture has 5 per unit,
        // capped at 240 / 96 = 2.5, so 1800 x 2400 is asked for; a 1440 x 1920 one keeps its 2.
        const double scale = std::max(area.width() / picture.width(), area.height() / picture.height());
        const double perUnit = std::min(kPictureDotsPerInch / kLegibleUnitsPerInch, 1.0 / scale);
        return legiblePage(*layout, picture, (area * perUnit).toSize(), look.position,
            legibleToday(kind, year, month, look.today), m_faces, look.focus);
    }
    // The full sheet goes in as twentieths of a point, 595 x 842 becoming 11900 x 16840, beside
    // the paint area in points.
    const PrintedSheet printed {sheet.fullRectPoints().size() * 20.0, inner, double(device.logicalDpiX())};
    return layoutClassicPrintedPage(
        printed, kind, year, month, look, r.picture, deviceMeasure(&device, classicPrintFamily()), m_table);
}

} // namespace solnea
