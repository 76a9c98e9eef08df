// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/wallpaperlayout.h"

#include "drawing/detailmap.h"
#include "drawing/walllayout.h"
#include "drawing/wallnotes.h"
#include "engine/calendar.h"
#include "engine/calendarrules.h"
#include "engine/era.h"
#include "engine/holidaylist.h"
#include "engine/koyomi.h"
#include "engine/lunisolar.h"
#include "engine/rokuyo.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace solnea {

namespace {

// Today's disc: its radius in the day number's size, room for two digits.
constexpr double kDiscShare = 0.66;

// Below this mean luminance a photo reads as dark, and a dark panel sits on it most quietly.
constexpr double kDarkPhoto = 0.35;

// Every ink keeps 4.5:1 against its panel even over the worst photo: a light panel never gets
// darker than grey 209 (white at 82 %), a dark one never lighter than 56 (black at 78 %).
struct Inks {
    QColor panel;
    QColor plain;
    QColor title;
    QColor red;
    QColor blue;
    QColor rule;
    QColor today; // the disc behind today's number
    QColor onToday; // today's number on it
};

Inks inksFor(bool dark)
{
    if (dark)
        return {QColor(0, 0, 0, 199), QColor(0xff, 0xff, 0xff), QColor(0x9e, 0xf0, 0xff),
            QColor(0xff, 0x8c, 0x8c), QColor(0xa8, 0xc4, 0xff), QColor(255, 255, 255, 56),
            QColor(0x9e, 0xf0, 0xff), QColor(0x10, 0x10, 0x10)};
    return {QColor(255, 255, 255, 209), QColor(0x1e, 0x1e, 0x1e), QColor(0x00, 0x4a, 0x5a),
        QColor(0xa0, 0x00, 0x00), QColor(0x00, 0x30, 0xb0), QColor(0, 0, 0, 48), QColor(0x00, 0x4a, 0x5a),
        QColor(0xff, 0xff, 0xff)};
}

// The smallest text on a screen of this height: never under 9 pixels, and about 1 % of the height.
double textFloor(int screenHeight)
{
    return std::max(9.0, screenHeight * 0.0095);
}

// A note fitted to its line's width only: the line's height includes the font's leading, which
// small notes can spare.
void putNote(Typesetter &ts, const QString &text, const QRectF &line, double preferred, const QColor &colour,
    TextRole role)
{
    ts.put(text, line, ts.fit(text, QSizeF(line.width(), line.height() * 4), preferred, false), false, colour,
        role);
}

QString utf8(const std::string &s)
{
    return QString::fromStdString(s);
}

// The column (0..6) of a weekday column (1 Sunday .. 7 Saturday).
int displayColumn(int column, bool mondayFirst)
{
    return mondayFirst ? (column + 5) % 7 : column - 1;
}

QColor dayColour(std::int32_t kind, const Inks &inks)
{
    return hasCircle(kind) ? inks.red : kind == KindSaturday ? inks.blue : inks.plain;
}

struct MonthData {
    MonthTable table;
    HolidayMarks marks;
    KoyomiMonth koyomi;
    bool hasKoyomi = false;
};

std::optional<MonthData> monthData(std::int32_t year, std::int32_t month, bool koyomi)
{
    MonthData data;
    if (buildMonthTable(year, month, data.table, RuleSet::Law, &data.marks) != TableStatus::Ok)
        return std::nullopt;
    data.hasKoyomi = koyomi && koyomiOfMonth(year, month, data.koyomi) != KoyomiStatus::OutOfRange;
    return data;
}

// The weekday heads and six week rows of a month inside grid (always six, so that every month has
// the same type scale). cellNotes: the holiday name and the notes under each number.
struct GridStyle {
    bool mondayFirst = false;
    bool cellNotes = true;
    int today = 0; // the day to mark, 0 for none
    double headShare = 0.55; // the weekday heads' height in week rows
    double noteFloor = 9;
};

void placeGrid(PageLayout &page, Typesetter &ts, const QRectF &grid, const MonthData &data, const Inks &inks,
    const GridStyle &style)
{
    const double rowH = grid.height() / (6 + style.headShare);
    const double colW = grid.width() / 7;
    const QRectF head(grid.left(), grid.top(), grid.width(), rowH * style.headShare);
    const double headSize
        = ts.fit(QStringLiteral("水"), QSizeF(colW, head.height()), head.height() * 0.8, true);
    for (int column = 1; column <= 7; ++column) {
        const QRectF slot(
            head.left() + displayColumn(column, style.mondayFirst) * colW, head.top(), colW, head.height());
        const QColor colour = column == 1 ? inks.red : column == 7 ? inks.blue : inks.plain;
        ts.put(utf8(std::string(kWeekdayHeader[std::size_t(column - 1)])), slot, headSize, true, colour,
            TextRole::Weekday);
    }
    const double daysTop = head.bottom();
    // Fine rules between the week rows give the eye its lines without boxing each day.
    for (int row = 0; row <= 6 && style.cellNotes; ++row) {
        const double y = daysTop + row * rowH;
        page.lines.push_back(
            {QLineF(grid.left(), y, grid.right(), y), inks.rule, std::max(1.0, rowH * 0.012), true});
    }

    const MonthTable &table = data.table;
    const int first = displayColumn(table.dayColumn[1], style.mondayFirst);
    const double pad = std::min(colW, rowH) * 0.06;
    // Fixed places in every cell: the 六曜 line at the bottom, the holiday's (or 節気's) above it,
    // the number in what is left; a year's small months have the number alone.
    const double noteSize = std::max(style.noteFloor, rowH * 0.19);
    const int lines = !style.cellNotes ? 0 : data.hasKoyomi ? 2 : 1;
    const double lineH = lines ? noteSize * 1.22 : 0;
    const QRectF numberBox(0, 0, (colW - 2 * pad) * 0.8, (rowH - 2 * pad - lines * lineH) * 1.45);
    // Small enough that today's disc, which holds two digits, fits the number's place.
    const double slotH = rowH - 2 * pad - lines * lineH;
    const double numberSize = std::min(
        ts.fit(QStringLiteral("00"), numberBox.size(), numberBox.height(), true), slotH / (2 * kDiscShare));
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        const int index = first + d - 1;
        const QRectF cell(grid.left() + index % 7 * colW, daysTop + index / 7 * rowH, colW, rowH);
        const QRectF content = cell.adjusted(pad, pad, -pad, -pad);
        const QRectF noteLine(content.left(), content.bottom() - (lines - 1) * lineH, content.width(), lineH);
        const QRectF nameLine(content.left(), noteLine.top() - lineH, content.width(), lineH);
        const QRectF number(content.left(), content.top(), content.width(), nameLine.top() - content.top());
        const std::int32_t kind = table.dayKind[std::size_t(d)];
        QColor colour = dayColour(kind, inks);
        if (d == style.today) {
            // A disc in the accent colour, the number in its own contrasting ink.
            const double radius = std::min(number.width() / 2, numberSize * kDiscShare);
            page.rings.push_back({number.center(), radius, 0, inks.today, true, true});
            colour = inks.onToday;
        }
        ts.put(QString::number(d), number, numberSize, true, colour, TextRole::Day);
        if (!style.cellNotes)
            continue;
        const char *holiday = holidayName(
            data.marks.cause[std::size_t(d)], data.marks.name[std::size_t(d)], HolidayWording::Display);
        const KoyomiDay *koyomi = data.hasKoyomi ? &data.koyomi.days[std::size_t(d)] : nullptr;
        if (holiday)
            putNote(ts, QString::fromUtf8(holiday), nameLine, noteSize, inks.red, TextRole::HolidayName);
        else if (koyomi && koyomi->term)
            putNote(ts, utf8(std::string(solarTermName(*koyomi->term))), nameLine, noteSize, inks.plain,
                TextRole::Note);
        if (koyomi) {
            QString note = utf8(std::string(rokuyoName(koyomi->rokuyo)));
            if (koyomi->lunar.day == 1)
                note += QStringLiteral("・旧") + utf8(lunarDateText(koyomi->lunar));
            if (holiday && koyomi->term)
                note = utf8(std::string(solarTermName(*koyomi->term))) + QStringLiteral("・") + note;
            putNote(ts, note, noteLine, noteSize, inks.plain, TextRole::Note);
        }
    }
}

int todayIn(const std::optional<QDate> &today, std::int32_t year, std::int32_t month)
{
    return today && today->year() == year && today->month() == month ? today->day() : 0;
}

// Sizes in units: a month panel is 7 columns of 1.3 by a title of 1.35, heads of 0.55 and the
// rows the month draws (five, or six), each 1, with 0.3 of padding round it. The unit is found for
// six rows, so that the type is the same either way and five rows make a shorter panel.
constexpr double kMonthColumn = 1.3;
constexpr double kMonthTitle = 1.35;
constexpr double kMonthHead = 0.55;
constexpr double kPad = 0.3;
constexpr int kUnitRows = 6;
// A portrait screen is narrow and tall: its rows take more height for the notes, at the same type.
constexpr double kTallRow = 1.35;

double monthPanelHeight(int rows, double rowShare = 1)
{
    return kMonthTitle + kMonthHead + rows * rowShare + 2 * kPad;
}

QSizeF monthPanel(double unit, int rows, double rowShare)
{
    return QSizeF((7 * kMonthColumn + 2 * kPad) * unit, monthPanelHeight(rows, rowShare) * unit);
}

// A twelve-month panel: minis of 7 columns of 1.25 by a title of 1.2, heads of 0.9 and six rows of
// 1; 0.9 between them; the year's title 1.8 high.
constexpr double kMiniColumn = 1.25;
constexpr double kMiniTitle = 1.2;
constexpr double kMiniHead = 0.9;
constexpr double kMiniGap = 0.9;
constexpr double kYearTitle = 1.8;
constexpr double kYearPad = 0.8;

QSizeF yearPanel(double unit, int columns, int rows)
{
    const double miniW = 7 * kMiniColumn;
    const double miniH = kMiniTitle + kMiniHead + 6;
    return QSizeF((columns * miniW + (columns - 1) * kMiniGap + 2 * kYearPad) * unit,
        (kYearTitle + rows * miniH + (rows - 1) * kMiniGap + 2 * kYearPad) * unit);
}

} // namespace

std::optional<WallpaperLayout> layoutWallpaper(
    const WallpaperPage &page, const QImage &photo, const DetailMap &detail, const FontMeasure &measure)
{
    if (page.screen.isEmpty())
        return std::nullopt;
    std::array<std::optional<MonthData>, 13> months;
    for (std::int32_t m = 1; m <= 12; ++m) {
        if (!page.twelveMonths && m != page.month)
            continue;
        months[std::size_t(m)] = monthData(page.year, m, page.koyomi && !page.twelveMonths);
        if (!months[std::size_t(m)])
            return std::nullopt;
    }

    WallpaperLayout out;
    PageLayout &layout = out.page;
    const QSizeF size(page.screen);
    layout.size = size;
    layout.paper = Qt::black;

    // The photo covers the screen, cut where its detail is.
    PanelGround ground;
    ground.page = size;
    ground.detail = &detail;
    ground.avoid = page.icons;
    if (!photo.isNull()) {
        const QRectF crop = detail.coveringCrop(photo.size(), size);
        layout.photos.push_back({photo, crop, QRectF(QPointF(0, 0), size), QRectF(), true});
        ground.crop = QRectF(crop.x() / photo.width(), crop.y() / photo.height(),
            crop.width() / photo.width(), crop.height() / photo.height());
    }

    // Inside the free area, a margin off its edges.
    const QRectF free = page.available.isEmpty() ? QRectF(QPointF(0, 0), size) : QRectF(page.available);
    const double margin = std::min(size.width(), size.height()) * 0.03;
    const QRectF safe = free.adjusted(margin, margin, -margin, -margin);
    const double floor = textFloor(page.screen.height());
    const bool tall = size.height() > size.width();

    // The panel's size: a share of the free height, never so small that the notes fall under the
    // floor, never wider than the free area.
    QSizeF panelSize;
    int columns = 1;
    int rows = 1;
    const int weekRows = page.weekRows == 6 ? 6 : 5;
    const double rowShare = tall ? kTallRow : 1.0;
    double panelUnit = 0;
    double leastUnit = 0;
    if (!page.twelveMonths) {
        const double preferred = safe.height() * 0.48 / monthPanelHeight(kUnitRows);
        const double least = floor / 0.19;
        const double widest = safe.width() * 0.94 / monthPanel(1, weekRows, rowShare).width();
        const double tallest = safe.height() * 0.9 / monthPanel(1, weekRows, rowShare).height();
        panelUnit = std::min({std::max(preferred, least), widest, tallest});
        leastUnit = std::min(least, panelUnit);
        panelSize = monthPanel(panelUnit, weekRows, rowShare);
    } else {
        const bool band = !tall && page.position == PanelPosition::Bottom;
        columns = tall ? 3 : band ? 6 : 4;
        rows = 12 / columns;
        const double preferred = safe.height()
            * (tall        ? 0.55
                    : band ? 0.5
                           : 0.62)
            / yearPanel(1, columns, rows).height();
        const double least = floor / 0.75;
        const double widest = safe.width() * 0.94 / yearPanel(1, columns, rows).width();
        const double tallest = safe.height() * 0.95 / yearPanel(1, columns, rows).height();
        panelUnit = std::min({std::max(preferred, least), widest, tallest});
        leastUnit = std::min(least, panelUnit);
        panelSize = yearPanel(panelUnit, columns, rows);
    }

    out.position = choosePanelPosition(page.position, panelSize, safe, ground);
    // A panel too large to leave every head free anywhere shrinks until one place does, down to
    // the floor of the screen's short side: a portrait screen is a landscape one turned, read from
    // as far.
    leastUnit = std::min(leastUnit,
        textFloor(std::min(page.screen.width(), page.screen.height())) / (page.twelveMonths ? 0.75 : 0.19));
    while (page.position == PanelPosition::Auto && panelUnit > leastUnit
        && coversFace(panelAt(out.position, panelSize, safe), ground, true)) {
        panelUnit = std::max(leastUnit, panelUnit * 0.9);
        panelSize = page.twelveMonths ? yearPanel(panelUnit, columns, rows)
                                      : monthPanel(panelUnit, weekRows, rowShare);
        out.position = choosePanelPosition(page.position, panelSize, safe, ground);
    }
    out.panel = panelAt(out.position, panelSize, safe);
    // The month is the wall calendar's paper, light over any photo; the twelve months take the
    // tone the photo under them asks for.
    out.darkPanel = page.twelveMonths && luminanceUnder(out.panel, ground) < kDarkPhoto;
    Inks inks = inksFor(out.darkPanel);
    if (!page.twelveMonths) {
        inks.panel = QColor(255, 255, 255, 248);
        inks.plain = QColor(0x55, 0x55, 0x55);
    }
    const double radius = std::min(out.panel.width(), out.panel.height()) * 0.03;
    layout.boxes.push_back({out.panel, inks.panel, QColor(), 0, radius, true});

    Typesetter::Style type;
    type.family = page.family;
    Typesetter ts(layout, lineBoxMetrics(measure), type);
    if (!page.twelveMonths) {
        const double unit = out.panel.height() / monthPanelHeight(weekRows, rowShare);
        const QRectF inner = out.panel.adjusted(kPad * unit, kPad * unit, -kPad * unit, -kPad * unit);
        // The month is the hero; the year (or its era) beside it, smaller.
        const QRectF titleRow(inner.left(), inner.top(), inner.width(), kMonthTitle * unit);
        const QString monthText = QStringLiteral("%1月").arg(page.month);
        const double monthSize = ts.fit(monthText, titleRow.size(), titleRow.height() * 0.95, true);
        const double monthW = ts.metrics(monthText, monthSize, true).advance;
        ts.put(monthText, QRectF(titleRow.left(), titleRow.top(), monthW, titleRow.height()), monthSize, true,
            inks.title, TextRole::Title, Qt::AlignLeft | Qt::AlignVCenter);
        const QString yearText = page.era
            ? QStringLiteral("%1年（%2）").arg(page.year).arg(utf8(monthEraText(page.year, page.month)))
            : QStringLiteral("%1年").arg(page.year);
        const QRectF yearSlot(titleRow.left() + monthW + unit * 0.3, titleRow.top(),
            titleRow.width() - monthW - unit * 0.3, titleRow.height() * 0.86);
        ts.putFitted(yearText, yearSlot, std::max(floor, titleRow.height() * 0.4), false, inks.plain,
            TextRole::Subtitle, Qt::AlignRight | Qt::AlignBottom);
        // The wall calendar's own cells, at screen pixels.
        const QRectF grid(inner.left(), titleRow.bottom(), inner.width(), inner.bottom() - titleRow.bottom());
        const double rowH = unit; // the type's measure; a portrait screen's rows are taller
        WallGridStyle style;
        style.family = page.family;
        style.headHeight = rowH * kMonthHead;
        style.weekday = style.headHeight * 0.6;
        style.day = rowH * 0.4;
        style.note = std::max(floor, rowH * 0.17);
        style.rule = std::max(1.0, rowH * 0.012);
        style.weekStart = page.mondayFirst ? WeekStart::Monday : WeekStart::Sunday;
        style.weekRows = weekRows;
        style.today = todayIn(page.today, page.year, page.month);
        style.todayDisc = inks.today;
        style.onToday = inks.onToday;
        const MonthData &data = *months[std::size_t(page.month)];
        const bool extras = page.notes.dayCount > 0;
        const WallNotes notes
            = wallCellNotes(data.hasKoyomi ? &data.koyomi : nullptr, extras ? &page.notes : nullptr);
        if (!layoutWallMonthGrid(layout, grid, page.year, page.month, style,
                data.hasKoyomi || extras ? &notes : nullptr, wallTextMeasure(page.family)))
            return std::nullopt;
        return out;
    }

    const double unit = out.panel.width() / yearPanel(1, columns, rows).width();
    const QRectF inner
        = out.panel.adjusted(kYearPad * unit, kYearPad * unit, -kYearPad * unit, -kYearPad * unit);
    const QString title
        = page.era ? utf8(yearTitleWithEra(page.year)) : QStringLiteral("%1年").arg(page.year);
    ts.putFitted(title, QRectF(inner.left(), inner.top(), inner.width(), kYearTitle * unit * 0.9),
        kYearTitle * unit * 0.8, true, inks.title, TextRole::Title);
    const double miniW = 7 * kMiniColumn * unit;
    const double miniH = (kMiniTitle + kMiniHead + 6) * unit;
    for (int m = 1; m <= 12; ++m) {
        const int c = (m - 1) % columns;
        const int r = (m - 1) / columns;
        const QRectF mini(inner.left() + c * (miniW + kMiniGap * unit),
            inner.top() + kYearTitle * unit + r * (miniH + kMiniGap * unit), miniW, miniH);
        ts.putFitted(QStringLiteral("%1月").arg(m),
            QRectF(mini.left(), mini.top(), mini.width(), kMiniTitle * unit), kMiniTitle * unit * 0.85, true,
            inks.title, TextRole::Title, Qt::AlignLeft | Qt::AlignVCenter);
        GridStyle style;
        style.mondayFirst = page.mondayFirst;
        style.cellNotes = false;
        style.today = todayIn(page.today, page.year, m);
        style.headShare = kMiniHead;
        style.noteFloor = floor;
        placeGrid(layout, ts,
            QRectF(
                mini.left(), mini.top() + kMiniTitle * unit, mini.width(), mini.height() - kMiniTitle * unit),
            *months[std::size_t(m)], inks, style);
    }
    return out;
}

} // namespace solnea
