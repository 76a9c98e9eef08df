#include "printcommand.h"

#include "calendar.h"
#include "calendartext.h"
#include "koyominotes.h"
#include "era.h"
#include "legiblecalendar.h"
#include "pictureholder.h"
#include "printersurface.h"
#include "programstate.h"
#include "wallpage.h"

#include <algorithm>
#include <cmath>

namespace solnea {

namespace {

const QString kFontName = QStringLiteral("ＭＳ ゴシック");
constexpr double kPictureDotsPerInch = 240;

// Half to even, as a position read back from the printer is made whole.
double whole(double v)
{
    return std::nearbyint(v);
}

// The year sheet goes on past a failing operation.
template<typename F> void skipping(F step)
{
    try {
        step();
    } catch (const PrinterFailure &) { }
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
    if (m_look.style == CalendarStyle::Legible) {
        skipping([&] { printLegiblePage(kind, year, month); });
        return;
    }
    if (m_look.style == CalendarStyle::Wall) {
        skipping([&] { printWallPage(m_printer, m_holder.picture(), m_look, kind, year, month); });
        return;
    }
    skipping([&] { kind == CalendarKind::Year ? setUpYearPage() : setUpMonthPage(); });
    skipping([&] { kind == CalendarKind::Year ? printYearCalendar(year) : printMonthCalendar(year, month); });
}

void PrintCommand::setUpMonthPage()
{
    PrinterSurface &p = m_printer;
    p.setScaleMode(PrinterSurface::Twips);
    const int w = m_holder.width();
    const int h = m_holder.height();
    m_state.orientation = h > w ? Orientation::Portrait : Orientation::Landscape;
    p.setOrientation(
        m_state.orientation == Orientation::Portrait ? PrinterSurface::Portrait : PrinterSurface::Landscape);
    const double pw = whole(p.sheetWidth());
    const double ph = whole(p.sheetHeight());
    p.paintPicture(m_holder.picture(), 0, 0, pw, ph);
}

void PrintCommand::setUpYearPage()
{
    PrinterSurface &p = m_printer;
    p.setOrientation(PrinterSurface::Landscape);
    p.setScaleMode(PrinterSurface::Twips);
    const double pw = whole(p.sheetWidth());
    const double ph = whole(p.sheetHeight());
    p.paintPicture(m_holder.picture(), 0, 0, pw, ph);
    m_state.orientation = Orientation::Landscape; // last: a failure above leaves the previous value
}

void PrintCommand::printMonthCalendar(std::int32_t year, std::int32_t month)
{
    PrinterSurface &p = m_printer;
    p.setFontName(kFontName);
    p.setFontBold(true);
    p.setFontSize(30);
    p.setScaleMode(PrinterSurface::Points);
    p.setDrawWidth(10);

    const QString text = m_look.era ? QString::fromStdString(monthTitleWithEra(year, month))
                                    : calendarTitleText(year, month);
    const double titleY = m_state.orientation == Orientation::Portrait ? 570 : 330;
    p.setCurrentX(std::floor((p.innerWidth() - p.textWidth(text)) / 2));
    p.setCurrentY(titleY);
    p.setForeColor(paletteColour(PaletteCyan));
    p.printLine(text);

    if (buildMonthTable(year, month, m_table) != TableStatus::Ok)
        throw PrinterFailure("the month cannot be built"); // never draw from a table not built
    const double charW = std::floor(p.textWidth(QStringLiteral("日")));
    const double charH = std::floor(p.textHeight(QStringLiteral("日")));
    // A month of six weeks may reach past the printable area's foot (a landscape sheet above
    // all): its lines then close up just enough to end inside it; every other month keeps charH.
    int weeks = 1;
    for (std::int32_t d = 2; d <= m_table.dayCount; ++d)
        weeks += m_table.dayKind[static_cast<std::size_t>(d)] == KindSunday;
    const double lineHeight = std::max(charH, 30.0); // the text, or the circle round a day
    const double room = p.innerHeight() - lineHeight - titleY;
    const double step = titleY + (1 + weeks) * charH + lineHeight <= p.innerHeight()
        ? charH
        : std::max(1.0, std::floor(room / (1 + weeks)));
    double rowY = titleY + step;
    const auto columnX
        = [&](int column) { return std::floor((p.innerWidth() - charW) / 15 * (2 * column - 1)); };

    for (int i = 1; i <= 7; ++i) {
        p.setCurrentX(columnX(i));
        p.setCurrentY(rowY);
        p.setForeColor(paletteColour(headerColour(i, PaletteBlack)));
        p.printLine(weekdayHeaderText(i));
    }

    if (m_table.dayKind[1] != KindSunday)
        rowY += step;
    const double shift = std::floor(charW / 4);
    const DayNotes notes = m_look.koyomi ? koyomiNotes(year, month, false) : DayNotes{};
    const double noteLeft = p.textWidth(QStringLiteral("00")) + 6; // past the number and its circle
    for (std::int32_t d = 1; d <= m_table.dayCount; ++d) {
        const std::int32_t kind = m_table.dayKind[static_cast<std::size_t>(d)];
        if (kind == KindSunday)
            rowY += step;
        p.setCurrentY(rowY);
        p.setCurrentX(columnX(m_table.dayColumn[static_cast<std::size_t>(d)]));
        if (d < 10)
            p.setCurrentX(p.currentX() + shift);
        const int c = dayColour(kind, PaletteBlack);
        p.setForeColor(paletteColour(c));
        const double x0 = whole(p.currentX());
        const double y0 = whole(p.currentY());
        p.printLine(QString::number(d));
        if (hasCircle(kind))
            p.drawCircle(d < 10 ? x0 + 8 : x0 + 8 + shift, y0 + 14, 15, paletteColour(c));
        if (const DayNote &note = notes[static_cast<std::size_t>(d)]; !note.rokuyo.isEmpty())
            printNote(columnX(m_table.dayColumn[static_cast<std::size_t>(d)]) + noteLeft, y0, charH,
                note.term.isEmpty() ? note.rokuyo : note.rokuyo + QStringLiteral(" ") + note.term);
    }
}

void PrintCommand::printNote(double x, double lineTop, double lineHeight, const QString &text)
{
    PrinterSurface &p = m_printer;
    p.setFontBold(false);
    p.setFontSize(9);
    p.setForeColor(paletteColour(PaletteBlack));
    p.setCurrentX(x);
    p.setCurrentY(lineTop + (lineHeight - p.textHeight(text)) / 2);
    p.printLine(text);
    p.setFontSize(30);
    p.setFontBold(true);
}

void PrintCommand::printYearCalendar(std::int32_t year)
{
    PrinterSurface &p = m_printer;
    skipping([&] { p.setFontName(kFontName); });
    skipping([&] { p.setFontBold(true); });
    skipping([&] { p.setFontSize(23); });
    skipping([&] { p.setScaleMode(PrinterSurface::Points); });
    skipping([&] { p.setDrawWidth(10); });

    std::int32_t blockH = 0;
    std::int32_t blockW = 0;
    skipping([&] { blockH = static_cast<std::int32_t>(std::floor(p.innerHeight() / 3)); });
    skipping([&] { blockW = static_cast<std::int32_t>(std::floor(p.innerWidth() / 4)); });
    std::int32_t blockTop[13] = {};
    std::int32_t blockLeft[13] = {};
    for (int m = 1; m <= 12; ++m) {
        blockTop[m] = (m - 1) / 4 * blockH;
        blockLeft[m] = (m - 1) % 4 * blockW + 10;
    }

    for (int m = 1; m <= 12; ++m) {
        skipping([&] { p.setCurrentX(blockLeft[m] + 30); });
        skipping([&] { p.setCurrentY(blockTop[m]); });
        skipping([&] { p.setForeColor(paletteColour(PaletteCyan)); });
        skipping([&] { p.printLine(calendarTitleText(year, m)); });
    }

    double charW = 0;
    double charH = 0;
    skipping([&] { charW = std::floor(p.textWidth(QStringLiteral("日"))); });
    skipping([&] { charH = std::floor(p.textHeight(QStringLiteral("日"))); });

    for (int m = 1; m <= 12; ++m) {
        for (int i = 1; i <= 7; ++i) {
            skipping([&] { p.setCurrentX(blockLeft[m] + (i - 1) * charW); });
            skipping([&] { p.setCurrentY(blockTop[m] + charH); });
            skipping([&] { p.setForeColor(paletteColour(headerColour(i, PaletteBlack))); });
            skipping([&] { p.printLine(weekdayHeaderText(i)); });
        }
    }

    double x0 = 0;
    double y0 = 0;
    for (int m = 1; m <= 12; ++m) {
        if (buildMonthTable(year, m, m_table) != TableStatus::Ok)
            continue; // a month the engine cannot build is left out, never drawn from a stale table
        double top = blockTop[m];
        if (m_table.dayKind[1] != KindSunday)
            top += charH;
        for (std::int32_t d = 1; d <= m_table.dayCount; ++d) {
            const std::int32_t kind = m_table.dayKind[static_cast<std::size_t>(d)];
            if (kind == KindSunday)
                top += charH;
            skipping([&] { p.setCurrentY(top + charH); });
            skipping([&] {
                p.setCurrentX(blockLeft[m] + (m_table.dayColumn[static_cast<std::size_t>(d)] - 1) * charW);
            });
            if (d < 10)
                skipping([&] { p.setCurrentX(p.currentX() + 4); });
            const int c = dayColour(kind, PaletteBlack);
            skipping([&] { p.setForeColor(paletteColour(c)); });
            skipping([&] { x0 = whole(p.currentX()); });
            skipping([&] { y0 = whole(p.currentY()); });
            skipping([&] { p.printLine(QString::number(d)); });
            if (hasCircle(kind))
                skipping([&] {
                    p.drawCircle(d < 10 ? x0 + 6 : x0 + 11, d < 10 ? y0 + 10 : y0 + 11, 11, paletteColour(c));
                });
        }
    }
}

void PrintCommand::printLegiblePage(CalendarKind kind, std::int32_t year, std::int32_t month)
{
    PrinterSurface &p = m_printer;
    const bool portrait = kind == CalendarKind::Month && m_holder.height() > m_holder.width();
    m_state.orientation = portrait ? Orientation::Portrait : Orientation::Landscape;
    p.setOrientation(portrait ? PrinterSurface::Portrait : PrinterSurface::Landscape);
    if (buildMonthTable(year, kind == CalendarKind::Year ? 12 : month, m_table) != TableStatus::Ok)
        throw PrinterFailure("the month cannot be built");
    const QImage &picture = m_holder.picture();
    if (picture.isNull())
        throw PrinterFailure("no picture");
    p.paintPage([&](QPainter &painter, QSizeF area, double) {
        const auto layout = layoutLegibleCalendar(kind, area, year, month, m_look);
        if (!layout)
            return;
        // Pictures go to paper at up to 240 dots per inch, never more than the picture holds.
        const double scale = std::max(area.width() / picture.width(), area.height() / picture.height());
        const double perUnit = std::min(kPictureDotsPerInch / 96.0, 1.0 / scale);
        paintLegibleCalendar(painter, picture, (area * perUnit).toSize(), *layout);
    });
}

} // namespace solnea
