// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/printedpage.h"

#include "drawing/calendartext.h"
#include "drawing/koyominotes.h"
#include "drawing/typesetter.h"
#include "engine/calendar.h"
#include "engine/era.h"
#include "platform/japanesefont.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace solnea {

namespace {

const QString kFontName = QStringLiteral("ＭＳ ゴシック");
// Enough detail for a photograph on paper; more only makes the job bigger and slower.
constexpr double kPictureDotsPerInch = 300;
constexpr double kPenDots = 10; // the circles' line, in device dots

// Half to even, as a position read back from the printer is made whole.
double whole(double v)
{
    return std::nearbyint(v);
}

// Lays a classic calendar out in the printer's terms: points for positions and sizes, a font
// size, a colour and a current line, as the calendar has always been drawn.
class Sheet
{
public:
    Sheet(const PrintedSheet &sheet, const FontMeasure &measure, PageLayout &page)
        : m_sheet(sheet)
        , m_measure(measure)
        , m_page(page)
        , m_family(classicPrintFamily())
    { }

    double innerWidth() const { return m_sheet.innerPoints.width(); }
    double innerHeight() const { return m_sheet.innerPoints.height(); }
    void setFont(double points, bool bold)
    {
        m_points = points;
        m_bold = bold;
    }
    double textWidth(const QString &text) const
    {
        return fromDevice(m_measure(text, pixelSize(), m_bold).width());
    }
    double textHeight(const QString &text) const
    {
        return fromDevice(m_measure(text, pixelSize(), m_bold).height());
    }
    void setColour(const QColor &colour) { m_colour = colour; }
    // The text's ink from its line box's top-left corner, in points, as the font draws it.
    QRectF inkOf(const QString &text) const
    {
        Typesetter::Style style;
        style.family = m_family;
        const TextMetrics m = textRunMetrics(style)(text, pixelSize(), m_bold);
        const QRectF ink = m.ink.translated(0, m.ascent);
        return QRectF(
            fromDevice(ink.left()), fromDevice(ink.top()), fromDevice(ink.width()), fromDevice(ink.height()));
    }

    // The text with its top-left corner at (x, y), in points.
    void printAt(double x, double y, const QString &text, TextRole role)
    {
        TextRun run;
        run.box = QRectF(toDevice(x), toDevice(y), toDevice(textWidth(text)), toDevice(textHeight(text)));
        run.text = text;
        run.family = m_family;
        run.size = pixelSize();
        run.bold = m_bold;
        run.colour = m_colour;
        run.alignment = Qt::AlignLeft | Qt::AlignTop;
        run.role = role;
        run.placement = TextPlacement::Line;
        m_page.order.push_back({ItemKind::Text, std::uint32_t(m_page.texts.size())});
        m_page.texts.push_back(run);
    }
    void circle(double x, double y, double radius, const QColor &colour)
    {
        m_page.order.push_back({ItemKind::Ring, std::uint32_t(m_page.rings.size())});
        m_page.rings.push_back(
            {QPointF(toDevice(x), toDevice(y)), toDevice(radius), kPenDots, colour, false, true});
    }
    // The picture stretched over the whole sheet, from the printable area's origin.
    void paintPicture(const QImage &picture)
    {
        if (picture.isNull())
            return;
        const double dots = m_sheet.dotsPerInch;
        const QRectF target(0, 0, whole(m_sheet.sheetTwips.width()) * dots / 1440,
            whole(m_sheet.sheetTwips.height()) * dots / 1440);
        // Scaled once to the detail the paper can show, so the job carries no more pixels than that.
        const QSize wanted(qMax(1, qRound(target.width() / m_sheet.dotsPerInch * kPictureDotsPerInch)),
            qMax(1, qRound(target.height() / m_sheet.dotsPerInch * kPictureDotsPerInch)));
        const QImage image = picture.width() > wanted.width() || picture.height() > wanted.height()
            ? picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            : picture;
        m_page.order.push_back({ItemKind::Photo, std::uint32_t(m_page.photos.size())});
        m_page.photos.push_back({image, {}, target, {}, true});
    }

private:
    double pixelSize() const { return m_points * m_sheet.dotsPerInch / 72.0; }
    double toDevice(double v) const { return v * m_sheet.dotsPerInch / 72.0; }
    double fromDevice(double v) const { return v * 72.0 / m_sheet.dotsPerInch; }

    const PrintedSheet &m_sheet;
    const FontMeasure &m_measure;
    PageLayout &m_page;
    QString m_family;
    double m_points = 12;
    bool m_bold = false;
    QColor m_colour = Qt::black;
};

void layoutMonth(Sheet &p, Orientation orientation, std::int32_t year, std::int32_t month,
    const CalendarLook &look, MonthTable &table)
{
    p.setFont(30, true);
    const QString text
        = look.era ? QString::fromStdString(monthTitleWithEra(year, month)) : calendarTitleText(year, month);
    const double titleY = orientation == Orientation::Portrait ? 570 : 330;
    p.setColour(paletteColour(PaletteCyan));
    p.printAt(std::floor((p.innerWidth() - p.textWidth(text)) / 2), titleY, text, TextRole::Title);

    if (buildMonthTable(year, month, table) != TableStatus::Ok)
        return; // never draw from a table not built
    const double charW = std::floor(p.textWidth(QStringLiteral("日")));
    const double charH = std::floor(p.textHeight(QStringLiteral("日")));
    // A month of six weeks may reach past the printable area's foot (a landscape sheet above
    // all): its lines then close up just enough to end inside it; every other month keeps charH.
    int weeks = 1;
    for (std::int32_t d = 2; d <= table.dayCount; ++d)
        weeks += table.dayKind[static_cast<std::size_t>(d)] == KindSunday;
    const double lineHeight = std::max(charH, 30.0); // the text, or the circle round a day
    const double room = p.innerHeight() - lineHeight - titleY;
    const double step = titleY + (1 + weeks) * charH + lineHeight <= p.innerHeight()
        ? charH
        : std::max(1.0, std::floor(room / (1 + weeks)));
    double rowY = titleY + step;
    const auto columnX
        = [&](int column) { return std::floor((p.innerWidth() - charW) / 15 * (2 * column - 1)); };

    for (int i = 1; i <= 7; ++i) {
        p.setColour(paletteColour(headerColour(i, PaletteBlack)));
        p.printAt(columnX(i), rowY, weekdayHeaderText(i), TextRole::Weekday);
    }

    if (table.dayKind[1] != KindSunday)
        rowY += step;
    const double shift = std::floor(charW / 4);
    const DayNotes notes = look.koyomi ? koyomiNotes(year, month, false) : DayNotes {};
    const double noteLeft = p.textWidth(QStringLiteral("00")) + 6; // past the number and its circle
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        const std::int32_t kind = table.dayKind[static_cast<std::size_t>(d)];
        if (kind == KindSunday)
            rowY += step;
        double x = columnX(table.dayColumn[static_cast<std::size_t>(d)]);
        if (d < 10)
            x += shift;
        const int c = dayColour(kind, PaletteBlack);
        p.setColour(paletteColour(c));
        const double x0 = whole(x);
        const double y0 = whole(rowY);
        p.printAt(x, rowY, QString::number(d), TextRole::Day);
        if (hasCircle(kind))
            p.circle(d < 10 ? x0 + 8 : x0 + 8 + shift, y0 + 14, 15, paletteColour(c));
        if (const DayNote &note = notes[static_cast<std::size_t>(d)]; !note.rokuyo.isEmpty()) {
            // A 六曜 in small type on the day's line.
            const QString small
                = note.term.isEmpty() ? note.rokuyo : note.rokuyo + QStringLiteral(" ") + note.term;
            p.setFont(9, false);
            p.setColour(paletteColour(PaletteBlack));
            p.printAt(columnX(table.dayColumn[static_cast<std::size_t>(d)]) + noteLeft,
                y0 + (charH - p.textHeight(small)) / 2, small, TextRole::Note);
            p.setFont(30, true);
        }
    }
}

void layoutYear(Sheet &p, std::int32_t year, MonthTable &table)
{
    p.setFont(23, true);
    const auto blockH = static_cast<std::int32_t>(std::floor(p.innerHeight() / 3));
    const auto blockW = static_cast<std::int32_t>(std::floor(p.innerWidth() / 4));
    std::int32_t blockTop[13] = {};
    std::int32_t blockLeft[13] = {};
    for (int m = 1; m <= 12; ++m) {
        blockTop[m] = (m - 1) / 4 * blockH;
        blockLeft[m] = (m - 1) % 4 * blockW + 10;
    }
    p.setColour(paletteColour(PaletteCyan));
    for (int m = 1; m <= 12; ++m)
        p.printAt(blockLeft[m] + 30, blockTop[m], calendarTitleText(year, m), TextRole::Title);

    const double charW = std::floor(p.textWidth(QStringLiteral("日")));
    const double charH = std::floor(p.textHeight(QStringLiteral("日")));
    // The lines as they have always been, opened to keep circles (radius 11) apart and closed up
    // only as far as six weeks need to end above the next month's title; a font narrower than its
    // size has the circles drawn in just enough to stay clear of each other.
    constexpr double kClassicRadius = 11;
    const double step = std::min(
        std::max(charH, 2 * kClassicRadius + 1), std::floor((blockH - 2 * kClassicRadius - 1) / 7));
    const double radius = std::min(kClassicRadius, (std::min(charW, step) - 1) / 2);
    for (int m = 1; m <= 12; ++m) {
        for (int i = 1; i <= 7; ++i) {
            p.setColour(paletteColour(headerColour(i, PaletteBlack)));
            p.printAt(
                blockLeft[m] + (i - 1) * charW, blockTop[m] + step, weekdayHeaderText(i), TextRole::Weekday);
        }
    }
    // Figures a size that leaves air between two-digit days a column apart and fits inside a
    // circle, each centred by its ink on its day's circle (where it has one).
    const double wide = p.textWidth(QStringLiteral("00"));
    const double inkWide = std::max(1.0, p.inkOf(QStringLiteral("00")).width());
    const double figures
        = 23 * std::min({1.0, (charW - 6) / std::max(1.0, wide), (2 * radius - 5) / inkWide});
    for (int m = 1; m <= 12; ++m) {
        if (buildMonthTable(year, m, table) != TableStatus::Ok)
            continue; // a month the engine cannot build is left out, never drawn from a stale table
        double top = blockTop[m];
        if (table.dayKind[1] != KindSunday)
            top += step;
        for (std::int32_t d = 1; d <= table.dayCount; ++d) {
            const std::int32_t kind = table.dayKind[static_cast<std::size_t>(d)];
            if (kind == KindSunday)
                top += step;
            const double y = top + step;
            double x = blockLeft[m] + (table.dayColumn[static_cast<std::size_t>(d)] - 1) * charW;
            if (d < 10)
                x += 4;
            const int c = dayColour(kind, PaletteBlack);
            const double x0 = whole(x);
            const double y0 = whole(y);
            const QPointF centre(d < 10 ? x0 + 6 : x0 + 11, d < 10 ? y0 + 10 : y0 + 11);
            const QString text = QString::number(d);
            p.setFont(figures, true);
            p.setColour(paletteColour(c));
            const QPointF ink = p.inkOf(text).center();
            p.printAt(centre.x() - ink.x(), centre.y() - ink.y(), text, TextRole::Day);
            p.setFont(23, true);
            if (hasCircle(kind))
                p.circle(centre.x(), centre.y(), radius, paletteColour(c));
        }
    }
}

} // namespace

QString classicPrintFamily()
{
    // The calendar's Windows font is rarely installed here: the best Japanese Gothic stands in.
    return QFontDatabase::families().contains(kFontName) ? kFontName : calendarFontFamily();
}

PageLayout layoutClassicPrintedPage(const PrintedSheet &sheet, CalendarKind kind, std::int32_t year,
    std::int32_t month, const CalendarLook &look, const QImage &picture, const FontMeasure &measure,
    MonthTable &table)
{
    PageLayout page;
    page.size = sheet.innerPoints * (sheet.dotsPerInch / 72.0);
    page.paper = QColor(); // the sheet's own white
    Sheet p(sheet, measure, page);
    p.paintPicture(picture);
    const bool portrait = sheet.sheetTwips.height() > sheet.sheetTwips.width();
    if (kind == CalendarKind::Year)
        layoutYear(p, year, table);
    else
        layoutMonth(p, portrait ? Orientation::Portrait : Orientation::Landscape, year, month, look, table);
    return page;
}

} // namespace solnea
