// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/wallpage.h"

#include "drawing/detailmap.h"
#include "drawing/pagerenderer.h"
#include "drawing/walllayout.h"
#include "events/eventfilelocation.h"
#include "events/eventsource.h"
#include "platform/japanesefont.h"
#include "platform/printersurface.h"
#include "print/printpicture.h"
#include "print/twelvemonthcommand.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <iostream>
#include <map>

namespace solnea {

namespace {

// Each photo of layout stored at no more than print detail for the place it takes on a sheet of
// sheet points: a camera's whole photo on one page would make the PDF larger for nothing a
// printer shows.
void keepToPrintDetail(PageLayout &layout, QSizeF sheet)
{
    if (layout.size.isEmpty())
        return;
    const double inchesPerUnit = sheet.width() / 72.0 / layout.size.width();
    std::map<qint64, QImage> smaller; // one image for every place of the same picture
    for (PhotoPlacement &placed : layout.photos) {
        const QImage &picture = placed.picture;
        if (picture.isNull() || placed.target.isEmpty())
            continue;
        const QRectF source = placed.source.isEmpty() ? QRectF(picture.rect()) : placed.source;
        const double ppi = std::max(source.width() / (placed.target.width() * inchesPerUnit),
            source.height() / (placed.target.height() * inchesPerUnit));
        if (ppi <= kMaxPrintPpi)
            continue;
        QImage &ready = smaller[picture.cacheKey()];
        if (ready.isNull())
            ready = pictureForPrint(picture, kMaxPrintPpi / ppi);
        const double sx = double(ready.width()) / picture.width();
        const double sy = double(ready.height()) / picture.height();
        if (!placed.source.isEmpty())
            placed.source
                = QRectF(source.x() * sx, source.y() * sy, source.width() * sx, source.height() * sy);
        placed.picture = ready;
    }
}

} // namespace

PageLayout layoutWallPage(CalendarKind kind, QSizeF size, const CalendarLook &look, std::int32_t year,
    std::int32_t month, const QImage &picture, const FaceFinder *faces)
{
    WallSheet sheet;
    // The page scaled so that its short side is A4's: the wall look's sizes are measured on it.
    const double scale = 210 * kWallUnitsPerMm / std::max(1.0, std::min(size.width(), size.height()));
    sheet.trim = size * scale;
    WallOptions options;
    options.family = wallFontFamily();
    options.era = look.era;
    options.abroad = look.abroad;
    options.imprint = look.imprint;
    // Marked only when a day was named: the window's today never reaches paper.
    if (look.today && look.today->year() == year && look.today->month() == month)
        options.today = look.today->day();
    const TextMeasure measure = wallTextMeasure(options.family);
    // The photo's frame sits around its faces (or the focus), on the year's page too.
    const DetailMap subject = DetailMap::of(picture, faces, look.focus);
    if (kind == CalendarKind::Year)
        return layoutWallYear(sheet, options, year, {picture, {0.5, 0.5}, &subject}, measure);
    TwelveMonthPlan plan;
    plan.look = look;
    // --notes (or the window's choice) when it names any; else the events alone, as cal.
    if (look.notes.any())
        plan.notes = look.notes;
    // The user's events in their cells, as cal shows them, when there is a file of them.
    EventSource events(eventsFilePath());
    const bool haveEvents = eventsFileExists(events.path()) && events.refusal().empty();
    // Said where the page goes to: render and the wallpaper are commands.
    for (const std::string &w : haveEvents ? events.warnings() : std::vector<std::string> {})
        std::cerr << "solnea: 注意: " << w << '\n';
    if (!events.refusal().empty())
        std::cerr << "solnea: 注意: " << events.refusal() << "（予定は載せていません）\n";
    WallNotes notes;
    std::vector<std::string> cut;
    const WallNotes *shown = wallNotesOf(plan, year, month, notes, haveEvents ? &events : nullptr, &cut);
    for (const std::string &w : cut)
        std::cerr << "solnea: 注意: " << w << '\n';
    return layoutWallMonth(sheet, options, year, month, {picture, {0.5, 0.5}, &subject}, shown, measure);
}

QImage renderWallPage(CalendarKind kind, QSize size, const CalendarLook &look, std::int32_t year,
    std::int32_t month, const QImage &picture, const FaceFinder *faces)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(
        painter, layoutWallPage(kind, QSizeF(size), look, year, month, picture, faces), QRectF(image.rect()));
    return image;
}

void paintOnSheet(PrinterSurface &printer, const PageLayout &layout)
{
    const QPageLayout sheet = printer.device().pageLayout();
    const QRectF full = sheet.fullRectPoints();
    const QRectF paint = sheet.paintRectPoints();
    const double dotsPerPoint = printer.device().logicalDpiX() / 72.0;
    QPainter &painter = printer.painter();
    painter.save();
    // The painter counts device dots from the printable area: points from the sheet's corner.
    painter.scale(dotsPerPoint, dotsPerPoint);
    painter.translate(full.topLeft() - paint.topLeft());
    renderPage(painter, layout, QRectF(QPointF(0, 0), full.size()));
    painter.restore();
}

void printWallPage(PrinterSurface &printer, const QImage &picture, const CalendarLook &look,
    CalendarKind kind, std::int32_t year, std::int32_t month, const FaceFinder *faces)
{
    printer.setOrientation(kind == CalendarKind::Year ? PrinterSurface::Landscape : PrinterSurface::Portrait);
    const QSizeF sheet = printer.device().pageLayout().fullRectPoints().size();
    PageLayout layout = layoutWallPage(kind, sheet, look, year, month, picture, faces);
    keepToPrintDetail(layout, sheet);
    paintOnSheet(printer, layout);
}

} // namespace solnea
