// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/walllayout.h"

#include "engine/calendar.h"
#include "engine/era.h"
#include "engine/holidaylist.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace solnea {

namespace {

constexpr double U = kWallUnitsPerMm;
constexpr double kPoint = 25.4 / 72; // millimetres

// Ink that prints cleanly on white paper: no pure black, a red and a blue that stay apart in grey.
const QColor kInk(0x22, 0x22, 0x22);
const QColor kSoftInk(0x55, 0x55, 0x55);
const QColor kQuietInk(0x7a, 0x7a, 0x7a);
const QColor kRed(0xc8, 0x16, 0x1e);
const QColor kBlue(0x1c, 0x4f, 0xa8);
const QColor kRule(0xa6, 0xa6, 0xa6);
const QColor kHeadFill(0xf1, 0xf0, 0xed);
const QColor kSundayHeadFill(0xfa, 0xe6, 0xe5);
const QColor kSaturdayHeadFill(0xe6, 0xec, 0xf8);
const QColor kSundayTint(0xfd, 0xf4, 0xf3);
const QColor kSaturdayTint(0xf4, 0xf7, 0xfd);
const QColor kEmptyFill(0xf8, 0xf8, 0xf7);

constexpr std::array<const char *, 7> kWeekdays = {"日", "月", "火", "水", "木", "金", "土"};
constexpr std::array<const char *, 12> kWafuMonths
    = {"睦月", "如月", "弥生", "卯月", "皐月", "水無月", "文月", "葉月", "長月", "神無月", "霜月", "師走"};
constexpr std::array<const char *, 12> kEnglishMonths = {"January", "February", "March", "April", "May",
    "June", "July", "August", "September", "October", "November", "December"};

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

QColor kindColour(std::int32_t kind)
{
    return kind == KindSunday || kind == KindHoliday ? kRed : kind == KindSaturday ? kBlue : kInk;
}

// Column 0..6 from the start of the week back to the weekday index 0 Sunday .. 6 Saturday.
int weekdayOfColumn(int column, WeekStart start)
{
    return start == WeekStart::Monday ? (column + 1) % 7 : column;
}

QColor weekdayColour(int weekday)
{
    return weekday == 0 ? kRed : weekday == 6 ? kBlue : kInk;
}

using HAlign = Typesetter::HAlign;
using VAlign = Typesetter::VAlign;

double rectDistance(const QRectF &a, const QRectF &b)
{
    const double dx = std::max({0.0, b.left() - a.right(), a.left() - b.right()});
    const double dy = std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::hypot(dx, dy);
}

// Runs as the paper takes them: unhinted, tabular figures, sizes found in fine steps.
Typesetter::Style wallStyle(const QString &family)
{
    Typesetter::Style style;
    style.family = family;
    style.hinted = false;
    style.tabularFigures = true;
    style.shrink = {0.98, 8};
    return style;
}

void addLine(PageLayout &page, QPointF a, QPointF b, const QColor &colour, double width)
{
    LineItem line;
    line.line = QLineF(a, b);
    line.colour = colour;
    line.width = width;
    line.antialiased = true;
    page.lines.push_back(line);
}

void addBox(PageLayout &page, const QRectF &rect, const QColor &fill)
{
    BoxItem box;
    box.rect = rect;
    box.fill = fill;
    page.boxes.push_back(box);
}

// The picture covering frame, cut where its crop says; false (nothing added) without a picture.
bool addCoveringPhoto(PageLayout &page, const WallPicture &picture, const QRectF &frame)
{
    if (picture.picture.isNull())
        return false;
    PhotoPlacement photo;
    photo.picture = picture.picture;
    photo.source = coverSource(picture.picture.size(), frame.size(), picture.crop);
    photo.target = frame;
    page.photos.push_back(photo);
    return true;
}

struct SheetGeometry {
    double scale = 1; // the paper's short side against A4's
    bool portrait = true;
    double slug = 0; // room for the crop marks around the bleed
    QRectF trim;
    double hang = 0;
    QSizeF size;
    double mm(double v) const { return v * U * scale; }
    double pt(double v) const { return v * kPoint * U * scale; }
};

SheetGeometry geometryOf(const WallSheet &sheet)
{
    SheetGeometry g;
    const double w = sheet.trim.width();
    const double h = sheet.trim.height();
    g.scale = std::min(w, h) / (210 * U);
    g.portrait = h >= w;
    g.slug = sheet.bleed > 0 ? sheet.bleed + 7 * U : 0;
    g.trim = QRectF(g.slug, g.slug, w, h);
    g.size = QSizeF(w + 2 * g.slug, h + 2 * g.slug);
    g.hang = sheet.hanging ? g.mm(13) : 0;
    return g;
}

// Thin marks at the trim's corners, kept outside the bleed so that none shows on the cut sheet.
void addCropMarks(PageLayout &page, const SheetGeometry &g, double bleed)
{
    if (bleed <= 0)
        return;
    const QRectF t = g.trim;
    const double near = bleed + 1.5 * U;
    const double far = g.slug;
    const double width = 0.25 * kPoint * U;
    for (const double x : {t.left(), t.right()}) {
        addLine(page, QPointF(x, t.top() - near), QPointF(x, t.top() - far), Qt::black, width);
        addLine(page, QPointF(x, t.bottom() + near), QPointF(x, t.bottom() + far), Qt::black, width);
    }
    for (const double y : {t.top(), t.bottom()}) {
        addLine(page, QPointF(t.left() - near, y), QPointF(t.left() - far, y), Qt::black, width);
        addLine(page, QPointF(t.right() + near, y), QPointF(t.right() + far, y), Qt::black, width);
    }
}

// The band left for the binding: a fine line and the hole's place, so it reads as meant.
void addHangingBand(PageLayout &page, const SheetGeometry &g)
{
    if (g.hang <= 0)
        return;
    RingItem hole;
    hole.centre = QPointF(g.trim.center().x(), g.trim.top() + g.hang * 0.45);
    hole.radius = g.mm(2.5);
    hole.penWidth = g.pt(0.35);
    hole.colour = QColor(0xc8, 0xc8, 0xc8);
    page.rings.push_back(hole);
}

PageLayout emptyPage(const SheetGeometry &g)
{
    PageLayout page;
    page.size = g.size;
    page.paper = Qt::white;
    if (g.slug > 0)
        page.trim = g.trim;
    return page;
}

struct MonthData {
    MonthTable table;
    HolidayMarks marks;
};

bool buildMonth(std::int32_t year, std::int32_t month, MonthData &out)
{
    return monthFits(year, month)
        && buildMonthTable(year, month, out.table, RuleSet::Law, &out.marks) == TableStatus::Ok;
}

// Year and month of month + delta.
std::pair<std::int32_t, std::int32_t> shifted(std::int32_t year, std::int32_t month, int delta)
{
    const int index = month - 1 + delta;
    const int years = index >= 0 ? index / 12 : -((11 - index) / 12);
    return {year + years, index - years * 12 + 1};
}

// "2026年（令和8年）": the era years the month's own days fall in, both in a month of a change.
QString yearText(std::int32_t year, std::int32_t month, bool era)
{
    const std::string eras = era ? monthEraText(year, month) : std::string();
    return QString::fromStdString(std::to_string(year) + "年" + (eras.empty() ? "" : "（" + eras + "）"));
}

// A small month: its title, the weekday initials and the numbers in their colours.
void layoutMini(Typesetter &ts, const QRectF &area, std::int32_t year, std::int32_t month,
    const QString &title, double size, WeekStart start, bool bigTitle)
{
    MonthData data;
    if (!buildMonth(year, month, data))
        return;
    const double titleSize = bigTitle ? size * 1.9 : size * 1.2;
    const double titleH = titleSize * 1.35;
    const double colW = area.width() / 7;
    ts.place(title, titleSize, true, bigTitle ? kInk : kSoftInk, TextRole::Mini,
        bigTitle ? area.center().x() : area.left() + colW * 0.1, area.top(),
        bigTitle ? HAlign::Centre : HAlign::Left, VAlign::InkTop);
    const double headTop = area.top() + titleH;
    const double rowH = (area.bottom() - headTop) / 7;
    for (int c = 0; c < 7; ++c) {
        const int weekday = weekdayOfColumn(c, start);
        ts.place(utf8(kWeekdays[static_cast<std::size_t>(weekday)]), size * 0.92, true,
            weekdayColour(weekday), TextRole::Mini, area.left() + (c + 0.5) * colW, headTop + rowH / 2,
            HAlign::Centre, VAlign::InkCentre);
    }
    const int first = wallColumn(data.table.dayColumn[1], start);
    for (std::int32_t d = 1; d <= data.table.dayCount; ++d) {
        const int cell = first + d - 1;
        const double cx = area.left() + (cell % 7 + 0.5) * colW;
        const double cy = headTop + (cell / 7 + 1.5) * rowH;
        ts.place(QString::number(d), size, false, kindColour(data.table.dayKind[static_cast<std::size_t>(d)]),
            TextRole::Mini, cx, cy, HAlign::Centre, VAlign::InkCentre);
    }
}

// Where the small texts of a day may go: each slot is nearer the day's number than any other
// number of the grid, so a note can never be read as the next day's.
struct Slot {
    QRectF rect;
    bool used = false;
    QString text {}; // the whole text its run shows, perhaps shortened
    std::size_t run = 0; // that run among the page's texts
    bool besideNumber = false;
};

} // namespace

TextMeasure wallTextMeasure(const QString &family)
{
    return textRunMetrics(wallStyle(family));
}

int wallColumn(std::int32_t sundayColumn, WeekStart start)
{
    const int column = sundayColumn - 1;
    return start == WeekStart::Monday ? (column + 6) % 7 : column;
}

WallTypeScale wallTypeScale(const WallSheet &sheet)
{
    const SheetGeometry g = geometryOf(sheet);
    WallTypeScale t;
    t.month = g.pt(g.portrait ? 84 : 68);
    t.year = g.pt(g.portrait ? 25 : 23);
    t.monthName = g.pt(11);
    t.weekday = g.pt(10);
    t.day = g.pt(g.portrait ? 22 : 21);
    t.holiday = g.pt(7);
    t.note = g.pt(6.5);
    t.mini = g.pt(6.5);
    t.rule = g.pt(0.4);
    return t;
}

QRectF wallPhotoFrame(const WallSheet &sheet)
{
    const SheetGeometry g = geometryOf(sheet);
    const double top = g.hang > 0 ? g.trim.top() + g.hang : g.trim.top() - sheet.bleed;
    const double bottom = g.trim.top() + g.trim.height() * (g.portrait ? 0.48 : 0.43);
    return QRectF(g.trim.left() - sheet.bleed, top, g.trim.width() + 2 * sheet.bleed, bottom - top);
}

QRectF wallCoverFrame(const WallSheet &sheet)
{
    const SheetGeometry g = geometryOf(sheet);
    const double margin = g.mm(14);
    const double top = g.trim.top() + g.hang + margin;
    return QRectF(
        g.trim.left() + margin, top, g.trim.width() - 2 * margin, g.trim.top() + g.trim.height() * 0.7 - top);
}

double printedPpi(QSize picture, const QRectF &frame, bool whole)
{
    if (picture.isEmpty() || frame.isEmpty())
        return 0;
    const double inchW = frame.width() / U / 25.4;
    const double inchH = frame.height() / U / 25.4;
    // Covering, the picture's tighter side fills the frame; shown whole, its looser side does.
    const double x = picture.width() / inchW;
    const double y = picture.height() / inchH;
    return whole ? std::max(x, y) : std::min(x, y);
}

QRectF coverSource(QSize picture, QSizeF frame, QPointF crop)
{
    if (picture.isEmpty() || frame.isEmpty())
        return QRectF();
    const double scale = std::max(frame.width() / picture.width(), frame.height() / picture.height());
    const QSizeF part(frame.width() / scale, frame.height() / scale);
    const double fx = std::clamp(crop.x(), 0.0, 1.0);
    const double fy = std::clamp(crop.y(), 0.0, 1.0);
    return QRectF(
        QPointF((picture.width() - part.width()) * fx, (picture.height() - part.height()) * fy), part);
}

bool layoutWallMonthGrid(PageLayout &out, const QRectF &area, std::int32_t year, std::int32_t month,
    const WallGridStyle &style, const WallNotes *notes, const TextMeasure &measure)
{
    MonthData data;
    if (!buildMonth(year, month, data))
        return false;
    const MonthTable &table = data.table;
    Typesetter ts(out, measure, wallStyle(style.family));
    const double colW = area.width() / 7;
    const double headH = style.headHeight;
    const double rowH = (area.height() - headH) / 6;
    const double top = area.top() + headH;
    const int first = wallColumn(table.dayColumn[1], style.weekStart);
    const auto cellRect = [&](int index) {
        return QRectF(area.left() + (index % 7) * colW, top + (index / 7) * rowH, colW, rowH);
    };

    // The weekday row: a tinted band, Sunday and Saturday in their colours.
    for (int c = 0; c < 7; ++c) {
        const int weekday = weekdayOfColumn(c, style.weekStart);
        const QRectF head(area.left() + c * colW, area.top(), colW, headH);
        addBox(out, head, weekday == 0 ? kSundayHeadFill : weekday == 6 ? kSaturdayHeadFill : kHeadFill);
        ts.place(utf8(kWeekdays[static_cast<std::size_t>(weekday)]), style.weekday, true,
            weekdayColour(weekday), TextRole::Weekday, head.center().x(), head.center().y(), HAlign::Centre,
            VAlign::InkCentre);
    }
    // Cells: the weekend's columns tinted, holidays as Sundays, the cells of no day greyed.
    for (int index = 0; index < 42; ++index) {
        const std::int32_t d = index - first + 1;
        const QRectF cell = cellRect(index);
        if (d < 1 || d > table.dayCount) {
            addBox(out, cell, kEmptyFill);
            continue;
        }
        const std::int32_t kind = table.dayKind[static_cast<std::size_t>(d)];
        if (kind == KindSunday || kind == KindHoliday)
            addBox(out, cell, kSundayTint);
        else if (kind == KindSaturday)
            addBox(out, cell, kSaturdayTint);
    }
    for (int r = 0; r <= 6; ++r)
        addLine(out, QPointF(area.left(), top + r * rowH), QPointF(area.right(), top + r * rowH), kRule,
            r == 0 || r == 6 ? style.rule * 1.6 : style.rule);
    addLine(
        out, QPointF(area.left(), area.top()), QPointF(area.right(), area.top()), kRule, style.rule * 1.6);
    for (int c = 1; c < 7; ++c)
        addLine(out, QPointF(area.left() + c * colW, top), QPointF(area.left() + c * colW, area.bottom()),
            kRule, style.rule);

    const double pad = std::min(colW, rowH) * 0.08;
    const TextMetrics widest = measure(QStringLiteral("00"), style.day, true);
    const double numberW = widest.ink.width();
    const double numberH = widest.ink.height();
    const double gap = style.note * 0.55;
    const double noteLine = style.note * 1.22;
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        const std::size_t k = static_cast<std::size_t>(d);
        const QRectF cell = cellRect(first + d - 1);
        const QRectF numberInk = ts.place(QString::number(d), style.day, true, kindColour(table.dayKind[k]),
            TextRole::Day, cell.left() + pad, cell.top() + pad, HAlign::Left, VAlign::InkTop);

        // The other numbers a note could be taken for: the next day, the week below and its neighbour.
        const QRectF widestHere(cell.left() + pad, cell.top() + pad, numberW, numberH);
        const std::array<QRectF, 4> others = {widestHere.translated(colW, 0), widestHere.translated(0, rowH),
            widestHere.translated(colW, rowH), widestHere.translated(-colW, rowH)};
        const auto nearest = [&](const QRectF &r) {
            const double own = rectDistance(r, numberInk);
            return std::all_of(
                others.begin(), others.end(), [&](const QRectF &o) { return own < rectDistance(r, o); });
        };

        // Beside the number, lines as high as it; under it, lines as wide as the cell.
        std::vector<Slot> beside;
        const double besideLeft = cell.left() + pad + numberW + gap;
        for (double y = cell.top() + pad; y + noteLine <= cell.top() + pad + numberH + noteLine * 0.4;
             y += noteLine)
            beside.push_back(
                {QRectF(besideLeft, y, cell.right() - pad - besideLeft, noteLine), false, {}, 0, true});
        std::vector<Slot> under;
        for (double y = numberInk.bottom() + gap; y + noteLine <= cell.bottom() - pad * 0.5; y += noteLine) {
            const QRectF line(cell.left() + pad, y, cell.width() - 2 * pad, noteLine);
            if (!nearest(line))
                break;
            under.push_back({line});
        }
        QString rokuyoText; // the day's 六曜 once put, the note that gives way first
        // What a line shows of text: whole (shrunk down to the least size) or, with shorten, cut
        // with an ellipsis; always nearer its own number than the next day's. Empty when nothing.
        struct Fitted {
            QString shown;
            double size = 0;
        };
        const auto fitLine = [&](const Slot &slot, const QString &text, double size, bool shorten) {
            if (slot.rect.width() <= 0)
                return Fitted {};
            const double fitted = ts.fitWidth(text, slot.rect.width(), size, false, style.minNote);
            double width = slot.rect.width();
            for (int i = 0; i < 12 && width > 0; ++i, width *= 0.85) {
                const QString shown = ts.elide(text, fitted, width, false);
                if (shown.isEmpty() || (!shorten && shown != text))
                    return Fitted {};
                const TextMetrics m = measure(shown, fitted, false);
                if (nearest(m.ink.translated(slot.rect.left(), slot.rect.top() + m.ascent)))
                    return Fitted {shown, fitted};
            }
            return Fitted {};
        };
        const auto placeLine
            = [&](Slot &slot, const Fitted &f, const QString &text, const QColor &colour, TextRole role) {
                  slot.used = true;
                  slot.text = text;
                  slot.run = out.texts.size();
                  ts.place(f.shown, f.size, false, colour, role, slot.rect.left(), slot.rect.top(),
                      HAlign::Left, VAlign::LineTop);
              };
        // A line's run replaced by another text: the run keeps its place among the page's texts.
        const auto replaceLine
            = [&](Slot &slot, const Fitted &f, const QString &text, const QColor &colour, TextRole role) {
                  const std::size_t at = slot.run;
                  placeLine(slot, f, text, colour, role);
                  out.texts[at] = std::move(out.texts.back());
                  out.texts.pop_back();
                  slot.run = at;
              };
        // Each kind of note has one order of lines in every cell, so it sits where it sits on the
        // neighbouring days. A note no free line takes whole joins a note of its ink on a line
        // where both fit whole; else it is shortened on the free line that shows the most of it.
        // A day's own note (an event, 雑節, 行事) that still has no line takes the place of 六曜,
        // which comes round again every few days.
        const auto put = [&](const std::vector<Slot *> &order, const QString &text, double size,
                             const QColor &colour, TextRole role) {
            if (text.isEmpty())
                return;
            for (Slot *slot : order) {
                if (slot->used)
                    continue;
                if (const Fitted f = fitLine(*slot, text, size, false); !f.shown.isEmpty())
                    return placeLine(*slot, f, text, colour, role);
            }
            // The lines under the number first: 六曜 beside it reads best alone.
            std::vector<Slot *> joinable;
            for (const bool besideNumber : {false, true})
                for (Slot *slot : order)
                    if (slot->besideNumber == besideNumber && slot->used && !slot->text.isEmpty()
                        && out.texts[slot->run].colour == colour)
                        joinable.push_back(slot);
            for (Slot *slot : joinable) {
                const QString joined = slot->text + QStringLiteral("・") + text;
                if (const Fitted f = fitLine(*slot, joined, size, false); !f.shown.isEmpty())
                    return replaceLine(*slot, f, joined, colour, out.texts[slot->run].role);
            }
            Slot *best = nullptr;
            Fitted most;
            for (Slot *slot : order) {
                if (slot->used)
                    continue;
                const Fitted f = fitLine(*slot, text, size, true);
                if (f.shown.size() > most.shown.size()) {
                    best = slot;
                    most = f;
                }
            }
            if (best)
                return placeLine(*best, most, text, colour, role);
            if (role != TextRole::Event)
                return;
            for (Slot *slot : order) {
                if (slot->used && slot->text == rokuyoText) {
                    if (const Fitted f = fitLine(*slot, text, size, true); !f.shown.isEmpty())
                        return replaceLine(*slot, f, text, colour, role);
                }
            }
        };
        std::vector<Slot *> besideFirst; // 六曜, 節気, 旧暦: beside the number, then under it
        std::vector<Slot *> holidayLine; // the first line under the number, kept for the holiday
        std::vector<Slot *> belowHoliday; // the rest: under the holiday's line, then beside, then it
        for (Slot &slot : beside)
            besideFirst.push_back(&slot);
        for (Slot &slot : under)
            besideFirst.push_back(&slot);
        if (!under.empty())
            holidayLine.push_back(&under.front());
        for (std::size_t i = 1; i < under.size(); ++i)
            belowHoliday.push_back(&under[i]);
        for (Slot &slot : beside)
            belowHoliday.push_back(&slot);
        if (!under.empty())
            belowHoliday.push_back(&under.front());

        const char *name = holidayName(data.marks.cause[k], data.marks.name[k], HolidayWording::Display);
        if (name)
            put(holidayLine, utf8(name), style.holiday, kRed, TextRole::HolidayName);
        QStringList extras;
        if (const auto era = eraBeginningOn(year, month, d))
            extras << QString::fromStdString(eraYearText(*era));
        if (notes) {
            const WallDayNote &note = (*notes)[k];
            rokuyoText = note.rokuyo;
            for (const QString &text : {note.rokuyo, note.term, note.lunar})
                put(besideFirst, text, style.note, kSoftInk, TextRole::Note);
            extras << note.extras;
        }
        for (const QString &text : std::as_const(extras))
            put(belowHoliday, text, style.note, kSoftInk, TextRole::Event);
    }
    return true;
}

PageLayout layoutWallMonth(const WallSheet &sheet, const WallOptions &options, std::int32_t year,
    std::int32_t month, const WallPicture &picture, const WallNotes *notes, const TextMeasure &measure)
{
    const SheetGeometry g = geometryOf(sheet);
    const WallTypeScale type = wallTypeScale(sheet);
    PageLayout page = emptyPage(g);
    Typesetter ts(page, measure, wallStyle(options.family));

    const QRectF frame = wallPhotoFrame(sheet);
    if (!addCoveringPhoto(page, picture, frame))
        addBox(page, frame, QColor(0xe4, 0xe4, 0xe2));
    addHangingBand(page, g);

    // The header: the month's number as the hero, year and era beside it, the months around it
    // on the right.
    const double side = g.mm(g.portrait ? 10 : 12);
    const QRectF content(g.trim.left() + side, frame.bottom(), g.trim.width() - 2 * side,
        g.trim.bottom() - frame.bottom() - g.mm(9));
    const double headerH = g.mm(g.portrait ? 31 : 25);
    const QRectF header(content.left(), content.top() + g.mm(4), content.width(), headerH);
    const QRectF monthInk = ts.place(QString::number(month), type.month, true, kInk, TextRole::Title,
        header.left(), header.center().y(), HAlign::Left, VAlign::InkCentre);

    const double miniW = g.mm(g.portrait ? 31 : 34);
    const double miniGap = g.mm(5);
    const QRectF nextMini(header.right() - miniW, header.top() + g.mm(1), miniW, header.height() - g.mm(1));
    const QRectF prevMini = nextMini.translated(-miniW - miniGap, 0);
    const double textLeft = monthInk.right() + g.mm(5.5);
    const double textRoom = prevMini.left() - g.mm(4) - textLeft;
    const QString yearLine = yearText(year, month, options.era);
    // A month of two eras may need more room than the line has: it gives way before the minis do.
    const double yearSize = ts.fitWidth(yearLine, textRoom, type.year, true, type.monthName);
    ts.place(yearLine, yearSize, true, kSoftInk, TextRole::Subtitle, textLeft, monthInk.top(), HAlign::Left,
        VAlign::InkTop);
    const QString name = utf8(kWafuMonths[static_cast<std::size_t>(month - 1)]) + QStringLiteral("　")
        + utf8(kEnglishMonths[static_cast<std::size_t>(month - 1)]);
    ts.place(name, type.monthName, false, kQuietInk, TextRole::Subtitle, textLeft, monthInk.bottom(),
        HAlign::Left, VAlign::InkBottom);

    // A neighbour in another era says so: May 2019's April is 平成31年.
    const std::string ownEra = options.era ? monthEraText(year, month) : std::string();
    const auto miniTitle = [year, &ownEra, &options](std::pair<std::int32_t, std::int32_t> ym) {
        QString title = ym.first == year ? QStringLiteral("%1月").arg(ym.second)
                                         : QStringLiteral("%1年%2月").arg(ym.first).arg(ym.second);
        const std::string era = options.era ? monthEraText(ym.first, ym.second) : std::string();
        if (!era.empty() && era != ownEra)
            title += QStringLiteral("（%1）").arg(QString::fromStdString(era));
        return title;
    };
    const auto prev = shifted(year, month, -1);
    const auto next = shifted(year, month, 1);
    layoutMini(ts, prevMini, prev.first, prev.second, miniTitle(prev), type.mini, options.weekStart, false);
    layoutMini(ts, nextMini, next.first, next.second, miniTitle(next), type.mini, options.weekStart, false);

    WallGridStyle grid;
    grid.family = options.family;
    grid.weekday = type.weekday;
    grid.day = type.day;
    grid.holiday = type.holiday;
    grid.note = type.note;
    grid.minNote = g.pt(6);
    grid.rule = type.rule;
    grid.headHeight = g.mm(g.portrait ? 6.5 : 6);
    grid.weekStart = options.weekStart;
    const QRectF gridArea(content.left(), header.bottom() + g.mm(3), content.width(),
        content.bottom() - header.bottom() - g.mm(3));
    layoutWallMonthGrid(page, gridArea, year, month, grid, notes, measure);
    addCropMarks(page, g, sheet.bleed);
    return page;
}

PageLayout layoutWallCover(const WallSheet &sheet, const WallOptions &options, std::int32_t year,
    std::int32_t startMonth, const WallPicture &picture, const TextMeasure &measure)
{
    const SheetGeometry g = geometryOf(sheet);
    PageLayout page = emptyPage(g);
    Typesetter ts(page, measure, wallStyle(options.family));
    const QRectF frame = wallCoverFrame(sheet);
    // The photo whole, as large as the frame allows, and the year under it: the two as one group
    // a little above the sheet's middle, whatever the photo's shape.
    const QSizeF size = picture.picture.isNull()
        ? QSizeF(frame.width(), 0)
        : QSizeF(picture.picture.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    const double yearSize = g.pt(g.portrait ? 92 : 64);
    const double textH
        = measure(QString::number(year), yearSize, true).ink.height() + g.mm(g.portrait ? 30 : 22);
    const double gap = g.mm(g.portrait ? 14 : 8);
    const double room = g.trim.bottom() - g.mm(12) - (g.trim.top() + g.hang + g.mm(12));
    const double groupTop
        = g.trim.top() + g.hang + g.mm(12) + std::max(0.0, (room - size.height() - gap - textH) * 0.42);
    if (!picture.picture.isNull()) {
        PhotoPlacement photo;
        photo.picture = picture.picture;
        photo.target = QRectF(QPointF(frame.center().x() - size.width() / 2, groupTop), size);
        page.photos.push_back(photo);
    }
    addHangingBand(page, g);

    const double centre = g.trim.center().x();
    const double below = groupTop + size.height() + gap;
    const QRectF yearInk = ts.place(QString::number(year), yearSize, true, kInk, TextRole::Title, centre,
        below, HAlign::Centre, VAlign::InkTop);
    double y = yearInk.bottom() + g.mm(6);
    const std::string era = yearEraText(year);
    if (!era.empty()) {
        const QRectF eraInk = ts.place(QString::fromStdString(era), g.pt(20), false, kSoftInk,
            TextRole::Subtitle, centre, y, HAlign::Centre, VAlign::InkTop);
        y = eraInk.bottom() + g.mm(5);
    }
    if (startMonth != 1) {
        const auto last = shifted(year, startMonth, 11);
        ts.place(
            QStringLiteral("%1年%2月 — %3年%4月").arg(year).arg(startMonth).arg(last.first).arg(last.second),
            g.pt(12), false, kQuietInk, TextRole::Subtitle, centre, y, HAlign::Centre, VAlign::InkTop);
    }
    addCropMarks(page, g, sheet.bleed);
    return page;
}

PageLayout layoutWallOverview(const WallSheet &sheet, const WallOptions &options, std::int32_t year,
    std::int32_t startMonth, const TextMeasure &measure)
{
    const SheetGeometry g = geometryOf(sheet);
    PageLayout page = emptyPage(g);
    Typesetter ts(page, measure, wallStyle(options.family));
    const double margin = g.mm(14);
    const QRectF inner(g.trim.left() + margin, g.trim.top() + g.hang + margin, g.trim.width() - 2 * margin,
        g.trim.height() - g.hang - 2 * margin);
    const auto last = shifted(year, startMonth, 11);
    const QString title
        = startMonth == 1 ? QString::number(year) : QStringLiteral("%1 — %2").arg(year).arg(last.first);
    const QRectF titleInk = ts.place(title, g.pt(g.portrait ? 44 : 36), true, kInk, TextRole::Title,
        inner.center().x(), inner.top(), HAlign::Centre, VAlign::InkTop);
    double top = titleInk.bottom() + g.mm(4);
    const std::string era = startMonth == 1 ? yearEraText(year) : std::string();
    if (options.era || startMonth == 1) {
        if (!era.empty()) {
            const QRectF eraInk = ts.place(QString::fromStdString(era), g.pt(14), false, kSoftInk,
                TextRole::Subtitle, inner.center().x(), top, HAlign::Centre, VAlign::InkTop);
            top = eraInk.bottom();
        }
    }
    top += g.mm(10);
    const int columns = g.portrait ? 3 : 4;
    const int rows = 12 / columns;
    const double gapX = g.mm(10);
    const double gapY = g.mm(g.portrait ? 8 : 6);
    const double blockW = (inner.width() - (columns - 1) * gapX) / columns;
    const double blockH = (inner.bottom() - top - (rows - 1) * gapY) / rows;
    for (int i = 0; i < 12; ++i) {
        const auto ym = shifted(year, startMonth, i);
        const QRectF block(inner.left() + (i % columns) * (blockW + gapX),
            top + (i / columns) * (blockH + gapY), blockW, blockH);
        const QString name = ym.first == year || startMonth == 1
            ? QStringLiteral("%1月").arg(ym.second)
            : QStringLiteral("%1年%2月").arg(ym.first).arg(ym.second);
        layoutMini(
            ts, block, ym.first, ym.second, name, std::min(g.pt(9), blockH / 14), options.weekStart, true);
    }
    addCropMarks(page, g, sheet.bleed);
    return page;
}

PageLayout layoutWallYear(const WallSheet &sheet, const WallOptions &options, std::int32_t year,
    const WallPicture &picture, const TextMeasure &measure)
{
    const SheetGeometry g = geometryOf(sheet);
    PageLayout page = emptyPage(g);
    Typesetter ts(page, measure, wallStyle(options.family));
    const double top = g.hang > 0 ? g.trim.top() + g.hang : g.trim.top() - sheet.bleed;
    const QRectF frame(g.trim.left() - sheet.bleed, top, g.trim.width() + 2 * sheet.bleed,
        g.trim.top() + g.trim.height() * (g.portrait ? 0.36 : 0.34) - top);
    addCoveringPhoto(page, picture, frame);
    addHangingBand(page, g);
    const double side = g.mm(12);
    const QRectF yearInk = ts.place(QString::number(year), g.pt(g.portrait ? 40 : 34), true, kInk,
        TextRole::Title, g.trim.left() + side, frame.bottom() + g.mm(6), HAlign::Left, VAlign::InkTop);
    const std::string era = options.era ? yearEraText(year) : std::string();
    if (!era.empty())
        ts.place(QString::fromStdString(era), g.pt(14), false, kSoftInk, TextRole::Subtitle,
            yearInk.right() + g.mm(4), yearInk.bottom(), HAlign::Left, VAlign::InkBottom);
    const int columns = g.portrait ? 3 : 4;
    const int rows = 12 / columns;
    const double gapX = g.mm(8);
    const double gapY = g.mm(5);
    const QRectF blocks(g.trim.left() + side, yearInk.bottom() + g.mm(6), g.trim.width() - 2 * side,
        g.trim.bottom() - g.mm(10) - yearInk.bottom() - g.mm(6));
    const double blockW = (blocks.width() - (columns - 1) * gapX) / columns;
    const double blockH = (blocks.height() - (rows - 1) * gapY) / rows;
    for (int m = 1; m <= 12; ++m) {
        const QRectF block(blocks.left() + (m - 1) % columns * (blockW + gapX),
            blocks.top() + (m - 1) / columns * (blockH + gapY), blockW, blockH);
        layoutMini(ts, block, year, m, QStringLiteral("%1月").arg(m), std::min(g.pt(8.5), blockH / 13),
            options.weekStart, true);
    }
    addCropMarks(page, g, sheet.bleed);
    return page;
}

} // namespace solnea
