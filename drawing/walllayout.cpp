// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/walllayout.h"

#include "drawing/contrast.h"
#include "drawing/detailmap.h"
#include "engine/calendar.h"
#include "engine/era.h"
#include "engine/holidaylist.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace solnea {

namespace {

// Turns a paper sheet, a year or month, a photo and the day notes into the pages of a wall
// calendar: month page, cover, twelve-month overview and one-sheet year. Each of these starts from
// geometryOf, which fixes the trim, the space for crop marks and the scale that sizes on the sheet
// go through, then fills a PageLayout with photos, boxes, lines and runs. Texts pass through a
// Typesetter in wallStyle, so the measure handed in should come from wallTextMeasure for the same
// family. The month page leaves its days to layoutWallMonthGrid, and small months are drawn by
// layoutMini. Lengths are in units of U to the millimetre.
constexpr double U = kWallUnitsPerMm;
constexpr double kPoint = 25.4 / 72; // millimetres

// Ink that prints cleanly on white paper: no pure black, a red and a blue that stay apart in grey.
const QColor kInk(0x22, 0x22, 0x22);
const QColor kSoftInk(0x55, 0x55, 0x55);
const QColor kQuietInk(0x6e, 0x6e, 0x6e);
const QColor kEventInk(0x0f, 0x6b, 0x45); // the user's own dates: apart from red and blue
const QColor kRed(0xc8, 0x16, 0x1e);
const QColor kBlue(0x1c, 0x4f, 0xa8);
const QColor kRule(0xa6, 0xa6, 0xa6);
const QColor kHeadFill(0xf1, 0xf0, 0xed);
const QColor kSundayHeadFill(0xfa, 0xe6, 0xe5);
const QColor kSaturdayHeadFill(0xe6, 0xec, 0xf8);
const QColor kSundayTint(0xfd, 0xf4, 0xf3);
const QColor kSaturdayTint(0xf4, 0xf7, 0xfd);
const QColor kEmptyFill(0xf8, 0xf8, 0xf7);

// Indexed from 0 for Sunday whichever day the week starts on; weekdayOfColumn turns a column into
// this index.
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
    // With a Monday start, column 0 gives 1 (Monday) and column 6 gives 7 % 7 = 0 (Sunday).
    return start == WeekStart::Monday ? (column + 1) % 7 : column;
}

QColor weekdayColour(int weekday)
{
    return weekday == 0 ? kRed : weekday == 6 ? kBlue : kInk;
}

using HAlign = Typesetter::HAlign;
using VAlign = Typesetter::VAlign;

// Runs as the paper takes them: unhinted, tabular figures, sizes found in fine steps.
Typesetter::Style wallStyle(const QString &family)
{
    // Shared by the Typesetters here and by wallTextMeasure. Hinting and figures must stay the
    // same for both, since widths measured one way and drawn another would break the fitting and
    // the distance tests of the grid.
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
    photo.source = picture.subject ? picture.subject->coveringCrop(picture.picture.size(), frame.size())
                                   : coverSource(picture.picture.size(), frame.size(), picture.crop);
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
    TrimMarks marks = TrimMarks::Western;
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
    g.marks = sheet.marks;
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
    if (g.marks == TrimMarks::Japanese) {
        addJapaneseTrimMarks(page, t, bleed, far, width);
        return;
    }
    addCornerTrimMarks(page, t, near, far, width);
}

PageLayout emptyPage(const SheetGeometry &g)
{
    PageLayout page;
    page.size = g.size;
    page.paper = Qt::white;
    // Set only when the page is larger than the cut sheet; otherwise the page itself is the trim.
    if (g.slug > 0)
        page.trim = g.trim;
    return page;
}

// The company's band at the sheet's foot across width from left; returns the top of what stays
// above it, the sheet's bottom less margin without a band.
double addImprint(PageLayout &page, Typesetter &ts, const SheetGeometry &g, const ImprintStyle &style,
    const ImprintBand &band, double left, double width, double margin)
{
    const double bottom = g.trim.bottom() - margin;
    if (band.isEmpty())
        return bottom;
    const TextMeasure measure
        = [&ts](const QString &text, double size, bool bold) { return ts.metrics(text, size, bold); };
    const double bandBottom = g.trim.bottom() - g.mm(5);
    const double h = imprintBandHeight(band, style, measure, width);
    layoutImprintBand(page, ts, QRectF(left, bandBottom - h, width, h), band, style);
    return std::min(bottom, bandBottom - h - g.mm(2.5));
}

struct MonthData {
    MonthTable table;
    HolidayMarks marks;
};

bool buildMonth(std::int32_t year, std::int32_t month, MonthData &out)
{
    // The range is checked before the table is built. A false result is ordinary for the neighbour
    // of the first or last month that fits, so callers read out only after true.
    return monthFits(year, month)
        && buildMonthTable(year, month, out.table, RuleSet::Law, &out.marks) == TableStatus::Ok;
}

// Year and month of month + delta.
std::pair<std::int32_t, std::int32_t> shifted(std::int32_t year, std::int32_t month, int delta)
{
    // Months are counted from 0 here. Whole division rounds towards zero, so negative indexes need
    // their own branch: January with -1 gives index -1, years -((11 + 1) / 12) = -1 and month -1 +
    // 12 + 1 = 12. December with +1 gives index 12, one year on, month 1.
    const int index = month - 1 + delta;
    const int years = index >= 0 ? index / 12 : -((11 - index) / 12);
    return {year + years, index - years * 12 + 1};
}

// A small month: its title, the weekday initials and the numbers in their colours.
void layoutMini(Typesetter &ts, const QRectF &area, std::int32_t year, std::int32_t month,
    const QString &title, double size, WeekStart start, bool bigTitle)
{
    MonthData data;
    if (!buildMonth(year, month, data))
        return;
    const double titleSize = bigTitle ? size * 1.9 : size;
    const double titleH = titleSize * 1.35;
    const double colW = area.width() / 7;
    ts.place(title, titleSize, true, bigTitle ? kInk : kSoftInk, TextRole::Mini,
        bigTitle ? area.center().x() : area.left() + colW * 0.1, area.top(),
        bigTitle ? HAlign::Centre : HAlign::Left, VAlign::InkTop);
    const double headTop = area.top() + titleH;
    const double rowH = (area.bottom() - headTop) / 7;
    for (int c = 0; c < 7; ++c) {
        const int weekday = weekdayOfColumn(c, start);
        ts.place(utf8(kWeekdays[static_cast<std::size_t>(weekday)]), bigTitle ? size * 0.92 : size, true,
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

// Japanese lines break between any two letters, but never before a closing mark or a small kana.
bool startsNoLine(QChar c)
{
    static const QString kNoStart = QStringLiteral(
        "、。，．）」』】〕〉》”’ー・：；！？ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々…‥");
    return kNoStart.contains(c);
}

bool endsNoLine(QChar c)
{
    static const QString kNoEnd = QStringLiteral("（「『【〔〈《“‘");
    return kNoEnd.contains(c);
}

// text in lines of at most width: whole, or empty when more than maxLines would be needed.
QStringList wrapWhole(
    const TextMeasure &measure, const QString &text, double size, bool bold, double width, int maxLines)
{
    QStringList lines;
    qsizetype at = 0;
    while (at < text.size()) {
        if (lines.size() >= maxLines)
            return {};
        qsizetype end = at;
        while (end < text.size()) {
            const qsizetype next = end + (text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1);
            if (measure(text.mid(at, next - at), size, bold).advance > width)
                break;
            end = next;
        }
        if (end == at)
            return {};
        for (qsizetype e = end; end < text.size() && e > at + 1 && startsNoLine(text[end]);)
            end = --e;
        // Nor after an opening one: 「母の誕生日（」 over 「70歳）」 reads badly.
        for (qsizetype e = end; end < text.size() && e > at + 1 && endsNoLine(text[end - 1]);)
            end = --e;
        lines << text.mid(at, end - at);
        at = end;
    }
    return lines;
}

// The least a cut note shows: fewer letters than this read as nothing.
constexpr int kLeastCut = 4;

struct CellItem {
    QString text;
    QColor colour;
    bool bold = false;
    TextRole role = TextRole::Note;
};

// A bar of an event over consecutive days of one week row.
struct Bar {
    std::int32_t first = 0;
    std::int32_t last = 0;
    QString name;
    QColor colour;
    bool fromRowBefore = false;
    bool toRowAfter = false;
    int lane = 0;
};

QColor tintOf(const QColor &ink)
{
    const double keep = 0.13;
    return QColor::fromRgbF(float(ink.redF() * keep + (1 - keep)), float(ink.greenF() * keep + (1 - keep)),
        float(ink.blueF() * keep + (1 - keep)));
}

// An event's own colour as its text's ink: on its bar's tint and on the lightest and darkest
// cells alike at least 4.5:1, a light colour darkened as far as it needs.
QColor eventInkOf(const QColor &own)
{
    QColor ink = own.toRgb();
    ink.setAlpha(255);
    for (int round = 0; round < 8; ++round) {
        QColor ground = tintOf(ink);
        for (const QColor &cell : {kEmptyFill, kSundayTint, kSaturdayTint})
            if (relativeLuminance(cell) < relativeLuminance(ground))
                ground = cell;
        const QColor darker = darkenedUntil(ink, ground, 4.6);
        if (darker == ink)
            break;
        ink = darker;
    }
    return ink;
}

} // namespace

TextMeasure wallTextMeasure(const QString &family)
{
    return textRunMetrics(wallStyle(family));
}

Typesetter::Style wallTypesetterStyle(const QString &family)
{
    return wallStyle(family);
}

WallInks wallInks()
{
    return {kInk, kSoftInk, kQuietInk};
}

int wallColumn(std::int32_t sundayColumn, WeekStart start)
{
    // The table counts columns from 1 for Sunday. With a Monday start, Sunday becomes (0 + 6) % 7
    // = 6 and Monday (1 + 6) % 7 = 0; adding 6 instead of taking 1 away keeps the remainder from
    // going negative.
    const int column = sundayColumn - 1;
    return start == WeekStart::Monday ? (column + 6) % 7 : column;
}

WallTypeScale wallTypeScale(const WallSheet &sheet)
{
    const SheetGeometry g = geometryOf(sheet);
    WallTypeScale t;
    t.month = g.pt(g.portrait ? 84 : 68);
    t.year = g.pt(g.portrait ? 15 : 14);
    t.monthName = g.pt(10);
    t.weekday = g.pt(10);
    t.day = g.pt(g.portrait ? 22 : 21);
    t.sharedDay = g.pt(g.portrait ? 13.5 : 13);
    t.note = g.pt(6.5);
    t.rule = g.pt(0.4);
    return t;
}

ImprintStyle wallImprintStyle(const WallSheet &sheet)
{
    const WallTypeScale type = wallTypeScale(sheet);
    ImprintStyle style;
    style.name = type.weekday;
    style.text = type.note;
    style.rule = type.rule;
    style.ink = kInk;
    style.softInk = kSoftInk;
    style.ruleColour = kRule;
    return style;
}

QRectF wallPhotoFrame(const WallSheet &sheet)
{
    const SheetGeometry g = geometryOf(sheet);
    // The photo runs over the trim into the bleed at the left, the right and the top, so that a
    // slightly shifted cut shows no white edge. With a hanging band it starts below the band
    // instead, and its top lies inside the trim.
    const double top = g.hang > 0 ? g.trim.top() + g.hang : g.trim.top() - sheet.bleed;
    // On portrait A4 the photo ends 0.48 x 297 = 142.6 mm below the trim's top; the header and
    // grid of the month page begin there.
    const double bottom = g.trim.top() + g.trim.height() * (g.portrait ? 0.48 : 0.43);
    return QRectF(g.trim.left() - sheet.bleed, top, g.trim.width() + 2 * sheet.bleed, bottom - top);
}

QRectF wallCoverFrame(const WallSheet &sheet)
{
    const SheetGeometry g = geometryOf(sheet);
    const double margin = g.mm(14);
    // The margin is counted from below the hanging band. The frame's foot is fixed at 70% of the
    // trim's height, so a band makes the frame lower and does not push it down.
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
    // For a picture of 3000 x 2000 on a frame of 10 x 5 inches the two ratios are 300 and 400:
    // covering prints at 300, showing it whole at 400.
    const double y = picture.height() / inchH;
    return whole ? std::max(x, y) : std::min(x, y);
}

QRectF coverSource(QSize picture, QSizeF frame, QPointF crop)
{
    if (picture.isEmpty() || frame.isEmpty())
        return QRectF();
    // The larger ratio is the least enlargement that leaves no gap. A picture of 4000 x 3000 in a
    // frame of 200 x 100 has ratios 0.05 and 0.033, so the part used is 200 / 0.05 = 4000 by 100 /
    // 0.05 = 2000.
    const double scale = std::max(frame.width() / picture.width(), frame.height() / picture.height());
    const QSizeF part(frame.width() / scale, frame.height() / scale);
    // crop shares out what is cut off: 0 keeps the left or top edge, 1 the right or bottom. In the
    // example of 3000 rows with 2000 used, 0.5 starts at row 500. Clamping keeps the part inside
    // the picture.
    const double fx = std::clamp(crop.x(), 0.0, 1.0);
    const double fy = std::clamp(crop.y(), 0.0, 1.0);
    return QRectF(
        QPointF((picture.width() - part.width()) * fx, (picture.height() - part.height()) * fy), part);
}

namespace {

// Where a cell's notes go on its lines, and which have none.
struct CellArrangement {
    struct Placed {
        int line;
        double x;
        QString text;
        std::size_t item;
    };
    std::vector<Placed> placed;
    QStringList hidden;
    int cuts = 0;
    int line = 0; // the last line used, and how far along it
    double x = 0;
    bool packed = false;

    QString moreText() const { return QStringLiteral("＋%1").arg(hidden.size()); }
    // "＋N" after the last note, where that line has room.
    bool moreAfter(const TextMeasure &measure, double width, double size, double sep) const
    {
        return packed && x > 0 && x + sep + measure(moreText(), size, true).advance <= width;
    }
};

// From the top, each note on its own lines, wrapped before it is cut; with pack, a note of one
// line goes after the one before it where that line has room, as a full cell needs. Cut only
// what no cell of this size could hold whole; the rest is counted.
CellArrangement arrangeOnce(const TextMeasure &measure, const Typesetter &ts,
    const std::vector<CellItem> &items, double width, int itemRoom, double size, double sep, bool pack)
{
    CellArrangement a;
    a.packed = pack;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CellItem &item = items[i];
        const QStringList whole
            = wrapWhole(measure, item.text, size, item.bold, width, std::max(1, itemRoom));
        if (pack && a.x > 0 && whole.size() == 1) {
            const double w = measure(whole.front(), size, item.bold).advance;
            if (a.x + sep + w <= width) {
                a.placed.push_back({a.line, a.x + sep, whole.front(), i});
                a.x += sep + w;
                continue;
            }
        }
        const int start = a.x > 0 ? a.line + 1 : a.line;
        QStringList shown = whole;
        if (whole.isEmpty() || start + int(whole.size()) > itemRoom) {
            shown.clear();
            if (a.hidden.isEmpty() && start < itemRoom && whole.isEmpty()) {
                const QStringList most = wrapWhole(measure, item.text, size, item.bold, width, 64);
                shown = most.mid(0, itemRoom - start);
                if (!shown.isEmpty()) {
                    shown.back() = ts.elide(
                        QStringList(most.mid(shown.size() - 1)).join(QString()), size, width, item.bold);
                    if (shown.join(QString()).size() < kLeastCut + 1)
                        shown.clear();
                }
            }
            if (shown.isEmpty()) {
                a.hidden << item.text;
                continue;
            }
            ++a.cuts;
        }
        for (qsizetype l = 0; l < shown.size(); ++l)
            a.placed.push_back({start + int(l), 0, shown[l], i});
        a.line = start + int(shown.size()) - 1;
        a.x = measure(shown.back(), size, item.bold).advance;
    }
    return a;
}

// The arrangement of a cell of room lines that shows the most whole, with a line for "＋N"
// where anything has none.
CellArrangement arrangeCell(const TextMeasure &measure, const Typesetter &ts,
    const std::vector<CellItem> &items, double width, int room, double size, double sep, bool keepFirst)
{
    const auto moreFits = [&](const CellArrangement &a) {
        return a.hidden.isEmpty() || a.moreAfter(measure, width, size, sep)
            || (a.x > 0 ? a.line + 1 : a.line) < room;
    };
    CellArrangement best = arrangeOnce(measure, ts, items, width, room, size, sep, false);
    if (best.hidden.isEmpty() && best.cuts == 0)
        return best;
    for (const bool pack : {false, true}) {
        for (const int itemRoom : {room, room - 1}) {
            CellArrangement a = arrangeOnce(measure, ts, items, width, itemRoom, size, sep, pack);
            if (!moreFits(a))
                continue;
            if (!moreFits(best) || a.hidden.size() < best.hidden.size()
                || (a.hidden.size() == best.hidden.size() && a.cuts < best.cuts))
                best = std::move(a);
        }
    }
    // The first note alone with the count after it, where the others cost it its line.
    if (keepFirst && items.size() > 1) {
        CellArrangement a = arrangeOnce(measure, ts, {items.front()}, width, room, size, sep, true);
        for (std::size_t i = 1; i < items.size(); ++i)
            a.hidden << items[i].text;
        if (a.hidden.size() + 1 == qsizetype(items.size()) && moreFits(a)
            && (!moreFits(best) || a.hidden.size() < best.hidden.size()))
            best = std::move(a);
    }
    return best;
}

} // namespace

bool layoutWallMonthGrid(PageLayout &out, const QRectF &area, std::int32_t year, std::int32_t month,
    const WallGridStyle &style, const WallNotes *notes, const TextMeasure &measure)
{
    MonthData data;
    if (!buildMonth(year, month, data))
        return false;
    const MonthTable &table = data.table;
    Typesetter ts(out, measure, wallStyle(style.family));
    const int rows = style.weekRows == 6 ? 6 : 5;
    const int cells = rows * 7;
    const double colW = area.width() / 7;
    const double headH = style.headHeight;
    const double rowH = (area.height() - headH) / rows;
    const double top = area.top() + headH;
    const int first = wallColumn(table.dayColumn[1], style.weekStart);
    const QColor eventInk = style.eventInk.isValid() ? style.eventInk : kEventInk;
    const auto cellRect = [&](int index) {
        return QRectF(area.left() + (index % 7) * colW, top + (index / 7) * rowH, colW, rowH);
    };
    // Where a day goes: its cell, or half of it when a sixth week shares the fifth row's cells.
    enum class Half : std::uint8_t { Whole, Upper, Lower };
    const auto halfOf = [&](std::int32_t d) {
        const int index = first + d - 1;
        if (index >= cells)
            return Half::Lower;
        return index + 7 >= cells && d + 7 <= table.dayCount ? Half::Upper : Half::Whole;
    };
    const auto boxOf = [&](std::int32_t d) {
        const Half half = halfOf(d);
        const QRectF cell = cellRect(first + d - 1 - (half == Half::Lower ? 7 : 0));
        if (half == Half::Whole)
            return cell;
        return QRectF(cell.left(), cell.top() + (half == Half::Lower ? rowH / 2 : 0), colW, rowH / 2);
    };
    const auto rowOf = [&](std::int32_t d) { return (first + d - 1) / 7; };

    // The weekday row: a tinted band, Sunday and Saturday in their colours.
    for (int c = 0; c < 7; ++c) {
        const int weekday = weekdayOfColumn(c, style.weekStart);
        const QRectF head(area.left() + c * colW, area.top(), colW, headH);
        addBox(out, head, weekday == 0 ? kSundayHeadFill : weekday == 6 ? kSaturdayHeadFill : kHeadFill);
        ts.place(utf8(kWeekdays[static_cast<std::size_t>(weekday)]), style.weekday, true,
            weekdayColour(weekday), TextRole::Weekday, head.center().x(), head.center().y(), HAlign::Centre,
            VAlign::InkCentre);
    }
    // Cells: the weekend's tinted, holidays as Sundays, the cells of no day greyed.
    for (int index = 0; index < cells; ++index) {
        const std::int32_t d = index - first + 1;
        if (d < 1 || d > table.dayCount)
            addBox(out, cellRect(index), kEmptyFill);
    }
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        const std::int32_t kind = table.dayKind[static_cast<std::size_t>(d)];
        if (kind == KindSunday || kind == KindHoliday)
            addBox(out, boxOf(d), kSundayTint);
        else if (kind == KindSaturday)
            addBox(out, boxOf(d), kSaturdayTint);
    }
    for (int r = 0; r <= rows; ++r)
        addLine(out, QPointF(area.left(), top + r * rowH), QPointF(area.right(), top + r * rowH), kRule,
            r == 0 || r == rows ? style.rule * 1.6 : style.rule);
    addLine(
        out, QPointF(area.left(), area.top()), QPointF(area.right(), area.top()), kRule, style.rule * 1.6);
    for (int c = 1; c < 7; ++c)
        addLine(out, QPointF(area.left() + c * colW, top), QPointF(area.left() + c * colW, area.bottom()),
            kRule, style.rule);
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        if (halfOf(d) == Half::Upper) {
            const QRectF upper = boxOf(d);
            const double inset = colW * 0.06;
            addLine(out, QPointF(upper.left() + inset, upper.bottom()),
                QPointF(upper.right() - inset, upper.bottom()), kRule, style.rule * 0.7);
        }
    }

    const double pad = std::min(colW, rowH) * 0.08;
    const double note = style.note;
    const double noteLine = note * 1.22;
    const double gap = note * 0.35;
    // Lines stand on one baseline grid: the ink of a kanji from the line's top.
    const TextMetrics kanji = measure(QStringLiteral("国"), note, false);
    const double kanjiTop = kanji.ascent + kanji.ink.top(); // from the line box's top to the ink
    const double inkH = kanji.ink.height();
    const auto placeLine = [&](const QString &text, double x, double lineTop, const QColor &colour, bool bold,
                               TextRole role, HAlign h = HAlign::Left) {
        return ts.place(text, note, bold, colour, role, x, lineTop - kanjiTop, h, VAlign::LineTop);
    };

    // The lines under each day's number, from the top, as the cell's size gives them.
    struct Lines {
        double top = 0;
        int count = 0;
        double width = 0;
        double left = 0;
    };
    std::array<Lines, 32> linesOf {};
    std::array<std::vector<CellItem>, 32> beforeItems {}; // a 節気 line with no room beside
    std::array<int, 32> lanesOf {};

    // Numbers, the moon and the top right lines.
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        const std::size_t k = static_cast<std::size_t>(d);
        const QRectF box = boxOf(d);
        const double size = halfOf(d) == Half::Whole ? style.day
            : style.sharedDay > 0                    ? style.sharedDay
                                                     : style.day * 0.62;
        const double p = halfOf(d) == Half::Whole ? pad : pad * 0.6;
        // On one baseline whatever the figures' overshoot, so what stands beside keeps its place.
        const TextMetrics figures = measure(QStringLiteral("00"), size, true);
        const QRectF numberInk = ts.place(QString::number(d), size, true, kindColour(table.dayKind[k]),
            TextRole::Day, box.left() + pad, box.top() + p - figures.ascent - figures.ink.top(), HAlign::Left,
            VAlign::LineTop);
        double besideLeft = numberInk.right() + gap;
        double besideBottom = box.top() + p + figures.ink.height();
        if (d == style.today && style.todayDisc.isValid()) {
            // Round the number with some air, never smaller for one digit than for two.
            const double radius
                = std::max(size * 0.66, std::max(numberInk.width(), numberInk.height()) / 2 + size * 0.18);
            out.rings.push_back({numberInk.center(), radius, 0, style.todayDisc, true, true});
            out.texts.back().colour = style.onToday;
            besideLeft = std::max(besideLeft, numberInk.center().x() + radius + gap);
            besideBottom = std::max(besideBottom, numberInk.center().y() + radius - gap * 0.6);
        } else if (d == style.today) {
            BoxItem mark;
            mark.rect = numberInk.adjusted(-p * 0.45, -p * 0.35, p * 0.45, p * 0.35);
            mark.stroke = eventInk;
            mark.strokeWidth = style.rule * 2.5;
            mark.radius = p * 0.5;
            mark.antialiased = true;
            out.boxes.push_back(mark);
        }
        const WallDayNote *day = notes ? &(*notes)[k] : nullptr;
        if (day && !day->moon.isEmpty()) {
            const QRectF moon = ts.place(day->moon, note, false, kSoftInk, TextRole::Note, besideLeft,
                box.top() + p, HAlign::Left, VAlign::InkTop);
            besideLeft = moon.right() + gap;
        }
        const double right = box.right() - pad;
        double lineTop = box.top() + p;
        QStringList almanac;
        // 春分 beside 春分の日 says it twice: a small cell keeps the holiday's name alone.
        const char *holiday = style.compact && style.holidayNames
            ? holidayName(data.marks.cause[k], data.marks.name[k], HolidayWording::Display)
            : nullptr;
        if (day && !day->term.isEmpty() && !(holiday && utf8(holiday).startsWith(day->term)))
            almanac << day->term;
        if (day && !day->lunar.isEmpty())
            almanac << day->lunar;
        const QString almanacLine = almanac.join(QStringLiteral(" "));
        for (const QString &text : {day ? day->rokuyo : QString(), almanacLine}) {
            if (text.isEmpty())
                continue;
            // Beside the number; in a small cell only while it (a shared cell's half) has the
            // height for it.
            if (measure(text, note, false).advance <= right - besideLeft
                && (!style.compact || lineTop + inkH <= box.bottom() - p * 0.5)) {
                const QRectF ink
                    = placeLine(text, right, lineTop, kSoftInk, false, TextRole::Note, HAlign::Right);
                besideBottom = std::max(besideBottom, ink.bottom());
                lineTop += noteLine;
            } else {
                beforeItems[k].push_back({text, kSoftInk, false, TextRole::Note});
            }
        }
        Lines &lines = linesOf[k];
        lines.top = besideBottom + gap;
        lines.left = box.left() + pad;
        lines.width = box.width() - 2 * pad;
        lines.count
            = std::max(0, int(std::floor((box.bottom() - p * 0.5 - lines.top - inkH) / noteLine)) + 1);
    }

    // The bars of events on several days, row by row, each in the lowest free lane.
    std::vector<Bar> bars;
    std::array<std::vector<bool>, 32> inBar {}; // by event of the day
    if (notes) {
        for (std::int32_t d = 1; d <= table.dayCount; ++d)
            inBar[static_cast<std::size_t>(d)].assign(
                (*notes)[static_cast<std::size_t>(d)].events.size(), false);
        const auto eventOf = [&](std::int32_t d, const QString &name) -> int {
            const std::vector<WallEvent> &events = (*notes)[static_cast<std::size_t>(d)].events;
            for (std::size_t i = 0; i < events.size(); ++i)
                if (events[i].name == name)
                    return int(i);
            return -1;
        };
        std::vector<std::vector<int>> laneEnds(static_cast<std::size_t>(rows));
        // The lines a bar leaves a day: one for its own notes, or those its holiday's name takes.
        const auto keptLines = [&](std::int32_t d) {
            const std::size_t k = static_cast<std::size_t>(d);
            const char *name = style.compact && style.holidayNames
                ? holidayName(data.marks.cause[k], data.marks.name[k], HolidayWording::Display)
                : nullptr;
            if (!name)
                return 1;
            // With a line for the 六曜 or 節気 that had no room beside the number, and one for
            // the day's other notes (or their count).
            const WallDayNote &day = (*notes)[k];
            const bool others = !day.zassetsu.isEmpty() || !day.gyoji.isEmpty() || day.events.size() > 1;
            return std::max(
                       1, int(wrapWhole(measure, utf8(name), style.note, true, linesOf[k].width, 64).size()))
                + (beforeItems[k].empty() ? 0 : 1) + (others ? 1 : 0);
        };
        for (std::int32_t d = 1; d <= table.dayCount; ++d) {
            const std::vector<WallEvent> &events = (*notes)[static_cast<std::size_t>(d)].events;
            for (std::size_t i = 0; i < events.size(); ++i) {
                const WallEvent &e = events[i];
                if (inBar[static_cast<std::size_t>(d)][i] || !(e.fromDayBefore || e.toDayAfter)
                    || halfOf(d) != Half::Whole)
                    continue;
                Bar bar {d, d, e.name, e.colour.isValid() ? eventInkOf(e.colour) : eventInk, e.fromDayBefore,
                    false, 0};
                inBar[static_cast<std::size_t>(d)][i] = true;
                bool more = e.toDayAfter;
                // A lane no bar of the row holds on these days; one line stays for the day's own.
                std::vector<int> &ends = laneEnds[static_cast<std::size_t>(rowOf(d))];
                std::size_t lane = 0;
                while (lane < ends.size() && ends[lane] >= bar.first)
                    ++lane;
                while (more && bar.last < table.dayCount && rowOf(bar.last + 1) == rowOf(d)
                    && halfOf(bar.last + 1) == Half::Whole) {
                    // A small cell's bar ends before a day that has no line for it.
                    if (style.compact
                        && int(lane) + keptLines(bar.last + 1) >= linesOf[std::size_t(bar.last + 1)].count)
                        break;
                    const int next = eventOf(bar.last + 1, e.name);
                    if (next < 0 || inBar[static_cast<std::size_t>(bar.last + 1)][std::size_t(next)])
                        break;
                    ++bar.last;
                    inBar[static_cast<std::size_t>(bar.last)][std::size_t(next)] = true;
                    more = (*notes)[static_cast<std::size_t>(bar.last)].events[std::size_t(next)].toDayAfter;
                }
                bar.toRowAfter = more;
                bool fits = true;
                for (std::int32_t b = bar.first; b <= bar.last; ++b)
                    fits = fits && int(lane) + keptLines(b) < linesOf[std::size_t(b)].count;
                if (!fits) {
                    for (std::int32_t b = bar.first; b <= bar.last; ++b) {
                        const int at = eventOf(b, e.name);
                        if (at >= 0)
                            inBar[static_cast<std::size_t>(b)][std::size_t(at)] = false;
                    }
                    continue;
                }
                if (lane == ends.size())
                    ends.push_back(0);
                ends[lane] = bar.last;
                bar.lane = int(lane);
                for (std::int32_t b = bar.first; b <= bar.last; ++b)
                    lanesOf[std::size_t(b)] = std::max(lanesOf[std::size_t(b)], bar.lane + 1);
                bars.push_back(bar);
            }
        }
    }
    // A bar runs on its first day's line for its lane; in small cells, whose days' lines differ
    // more, on the highest of its days' lines, and no day's notes come down to it.
    std::array<double, 32> barTopOf {};
    barTopOf.fill(1e300);
    std::vector<double> barTops;
    for (const Bar &bar : bars) {
        const Lines &first = linesOf[std::size_t(bar.first)];
        double lineTop = first.top + (first.count - 1 - bar.lane) * noteLine;
        for (std::int32_t b = bar.first; style.compact && b <= bar.last; ++b) {
            const Lines &own = linesOf[std::size_t(b)];
            lineTop = std::min(lineTop, own.top + (own.count - 1 - bar.lane) * noteLine);
        }
        for (std::int32_t b = bar.first; b <= bar.last; ++b)
            barTopOf[std::size_t(b)] = std::min(barTopOf[std::size_t(b)], lineTop);
        barTops.push_back(lineTop);
    }
    // Bars over the rules, in the event's colour on its tint, the name at each row's start.
    for (std::size_t at = 0; at < bars.size(); ++at) {
        const Bar &bar = bars[at];
        const double lineTop = barTops[at];
        const QRectF firstBox = boxOf(bar.first);
        const QRectF lastBox = boxOf(bar.last);
        const double left = firstBox.left() + (bar.fromRowBefore ? 0 : pad * 0.5);
        const double right = lastBox.right() - (bar.toRowAfter ? 0 : pad * 0.5);
        const double barTop = lineTop - (noteLine - inkH) * 0.5;
        const double barH = inkH + (noteLine - inkH) * 0.9;
        addLine(out, QPointF(left, barTop + barH / 2), QPointF(right, barTop + barH / 2), tintOf(bar.colour),
            barH);
        out.lines.back().flatEnds = true;
        const double textLeft = left + (bar.fromRowBefore ? pad : pad * 0.5);
        const QString shown = ts.elide(bar.name, note, right - textLeft - pad * 0.5, false);
        placeLine(shown, textLeft, lineTop, bar.colour, false, TextRole::Event);
    }

    // Under the number, in this order: the holiday, 雑節, 吉日, 行事, the user's own dates; each wraps
    // before it is cut, and what has no line left is counted on the last one.
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        const std::size_t k = static_cast<std::size_t>(d);
        std::vector<CellItem> items = beforeItems[k];
        if (const char *name = style.holidayNames
                ? holidayName(data.marks.cause[k], data.marks.name[k], HolidayWording::Display)
                : nullptr)
            items.insert(
                style.compact ? items.begin() : items.end(), {utf8(name), kRed, true, TextRole::HolidayName});
        if (const auto era = eraBeginningOn(year, month, d))
            items.push_back({QString::fromStdString(eraYearText(*era)), kSoftInk, false, TextRole::Note});
        if (notes) {
            const WallDayNote &day = (*notes)[k];
            // Two of a kind share a line when they fit on it, else each has its own.
            // 吉日 are the almanac's as 雑節 are: they follow them.
            for (const QStringList *kind : {&day.zassetsu, &day.kichijitsu, &day.gyoji}) {
                const QString joined = kind->join(QStringLiteral("・"));
                if (kind->isEmpty())
                    continue;
                if (kind->size() == 1 || measure(joined, note, false).advance <= linesOf[k].width)
                    items.push_back({joined, kSoftInk, false, TextRole::Note});
                else
                    for (const QString &text : *kind)
                        items.push_back({text, kSoftInk, false, TextRole::Note});
            }
            for (std::size_t i = 0; i < day.events.size(); ++i) {
                if (!inBar[k][i])
                    items.push_back({day.events[i].name,
                        day.events[i].colour.isValid() ? eventInkOf(day.events[i].colour) : eventInk, false,
                        TextRole::Event});
            }
        }
        const Lines &lines = linesOf[k];
        int room = lines.count - lanesOf[k];
        if (style.compact && lanesOf[k] > 0)
            room = std::min(room, int(std::floor((barTopOf[k] - lines.top) / noteLine + 1e-6)));
        const double sep = note * 0.9;
        const bool holidayLeads
            = style.compact && !items.empty() && items.front().role == TextRole::HolidayName;
        const CellArrangement best
            = arrangeCell(measure, ts, items, lines.width, room, note, sep, holidayLeads);
        for (const CellArrangement::Placed &p : best.placed) {
            const CellItem &item = items[p.item];
            placeLine(
                p.text, lines.left + p.x, lines.top + p.line * noteLine, item.colour, item.bold, item.role);
        }
        if (!best.hidden.isEmpty()) {
            const bool after = best.moreAfter(measure, lines.width, note, sep);
            const int line = after ? best.line : best.x > 0 ? best.line + 1 : best.line;
            if (line < room && room > 0)
                placeLine(best.moreText(), lines.left + (after ? best.x + sep : 0),
                    lines.top + line * noteLine, kSoftInk, true, TextRole::More);
            out.hidden.push_back({boxOf(d), best.hidden});
        }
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

    const double side = g.mm(g.portrait ? 10 : 12);
    const double contentBottom = addImprint(page, ts, g, wallImprintStyle(sheet), options.imprint,
        g.trim.left() + side, g.trim.width() - 2 * side, g.mm(9));
    QRectF frame = wallPhotoFrame(sheet);
    // The cells keep their height, a busy day its notes: the photo makes the band's room.
    frame.setBottom(frame.bottom() - (g.trim.bottom() - g.mm(9) - contentBottom));
    if (!addCoveringPhoto(page, picture, frame))
        addBox(page, frame, QColor(0xe4, 0xe4, 0xe2));

    // The header: the month's number as the hero, year and era beside it, the months around it
    // on the right.
    const QRectF content(
        g.trim.left() + side, frame.bottom(), g.trim.width() - 2 * side, contentBottom - frame.bottom());
    const double headerH = g.mm(g.portrait ? 31 : 25);
    const QRectF header(content.left(), content.top() + g.mm(4), content.width(), headerH);
    // The number centred in a box as wide as two figures: the year line starts at one place on
    // every page.
    const TextMetrics figures = measure(QStringLiteral("00"), type.month, true);
    const double monthBox = figures.advance;
    const double headTop = header.center().y() - figures.ink.height() / 2;
    const double headBottom = header.center().y() + figures.ink.height() / 2;
    ts.place(QString::number(month), type.month, true, kInk, TextRole::Title, header.left() + monthBox / 2,
        header.center().y(), HAlign::Centre, VAlign::InkCentre);

    const double miniW = g.mm(g.portrait ? 31 : 34);
    const double miniGap = g.mm(5);
    const QRectF nextMini(header.right() - miniW, header.top() + g.mm(1), miniW, header.height() - g.mm(1));
    const QRectF prevMini = nextMini.translated(-miniW - miniGap, 0);
    const double textLeft = header.left() + monthBox + g.mm(5.5);
    const double textRoom = prevMini.left() - g.mm(4) - textLeft;
    // 2027年（令和9年）丁未: the brackets set by their ink, so they take no full-width air.
    struct Part {
        QString text;
        bool bold;
        double gap; // before it, in the size
    };
    std::vector<Part> parts {{QStringLiteral("%1年").arg(year), true, 0}};
    if (const std::string eras = options.era ? monthEraText(year, month) : std::string(); !eras.empty()) {
        parts.push_back({QStringLiteral("（"), false, 0.12});
        parts.push_back({QString::fromStdString(eras), false, 0.1});
        parts.push_back({QStringLiteral("）"), false, 0.1});
    }
    if (!options.abroad)
        parts.push_back({QString::fromStdString(yearStemBranch(year)), false, 0.55});
    const auto lineWidth = [&](double size) {
        double w = 0;
        for (const Part &part : parts)
            w += part.gap * size + measure(part.text, size, part.bold).ink.width();
        return w;
    };
    // A month of two eras may need more room than the line has: it gives way before the minis do.
    double yearSize = type.year;
    if (const double w = lineWidth(yearSize); w > textRoom)
        yearSize = std::max(type.monthName, yearSize * textRoom / w * 0.99);
    double x = textLeft;
    for (const Part &part : parts) {
        const QRectF ink = ts.place(part.text, yearSize, part.bold, kSoftInk, TextRole::Subtitle,
            x + part.gap * yearSize, headTop, HAlign::Left, VAlign::InkTop);
        x = ink.right();
    }
    const QString english = utf8(kEnglishMonths[static_cast<std::size_t>(month - 1)]);
    const QString name = options.abroad
        ? english
        : utf8(kWafuMonths[static_cast<std::size_t>(month - 1)]) + QStringLiteral("　") + english;
    ts.place(name, type.monthName, false, kQuietInk, TextRole::Subtitle, textLeft, headBottom, HAlign::Left,
        VAlign::InkBottom);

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
    layoutMini(ts, prevMini, prev.first, prev.second, miniTitle(prev), type.note, options.weekStart, false);
    layoutMini(ts, nextMini, next.first, next.second, miniTitle(next), type.note, options.weekStart, false);

    WallGridStyle grid;
    grid.family = options.family;
    grid.weekday = type.weekday;
    grid.day = type.day;
    grid.sharedDay = type.sharedDay;
    grid.note = type.note;
    grid.rule = type.rule;
    grid.weekRows = options.weekRows;
    grid.today = options.today;
    grid.holidayNames = !options.abroad;
    grid.headHeight = g.mm(g.portrait ? 6.5 : 6);
    grid.weekStart = options.weekStart;
    const QRectF gridArea(content.left(), header.bottom() + g.mm(3), content.width(),
        content.bottom() - header.bottom() - g.mm(3));
    layoutWallMonthGrid(page, gridArea, year, month, grid, notes, measure);
    addCropMarks(page, g, sheet.bleed);
    return page;
}

PageLayout layoutWallCover(const WallSheet &sheet, const WallOptions &options, std::int32_t year,
    std::int32_t startMonth, const WallPicture &picture, const QString &title, const TextMeasure &measure)
{
    const SheetGeometry g = geometryOf(sheet);
    PageLayout page = emptyPage(g);
    Typesetter ts(page, measure, wallStyle(options.family));
    const QRectF frame = wallCoverFrame(sheet);
    // The photo whole, as large as the frame allows, and the title under it: the two as one group
    // a little above the sheet's middle, whatever the photo's shape.
    QSizeF size = picture.picture.isNull()
        ? QSizeF(frame.width(), 0)
        : QSizeF(picture.picture.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    const QString yearTitle
        = options.fiscalYear ? QStringLiteral("%1年度").arg(year) : QStringLiteral("%1年").arg(year);
    const QString heading = title.isEmpty() ? yearTitle + QStringLiteral(" カレンダー") : title;
    // A long title gives way to the sheet's width rather than running off it.
    const double room = frame.width();
    double titleSize = g.pt(g.portrait ? 40 : 34);
    if (const double w = measure(heading, titleSize, true).ink.width(); w > room)
        titleSize = std::max(g.pt(14), titleSize * room / w * 0.99);
    const double textH = measure(heading, titleSize, true).ink.height() + g.mm(g.portrait ? 24 : 18);
    const double gap = g.mm(g.portrait ? 14 : 8);
    const double foot = addImprint(page, ts, g, wallImprintStyle(sheet), options.imprint,
        g.trim.left() + g.mm(14), g.trim.width() - g.mm(28), g.mm(12));
    const double space = foot - (g.trim.top() + g.hang + g.mm(12));
    // A band at the foot takes its room from the photo, never from the title.
    if (const double most = space - gap - textH; size.height() > most && most > 0)
        size.scale(QSizeF(frame.width(), most), Qt::KeepAspectRatio);
    const double groupTop
        = g.trim.top() + g.hang + g.mm(12) + std::max(0.0, (space - size.height() - gap - textH) * 0.42);
    if (!picture.picture.isNull()) {
        PhotoPlacement photo;
        photo.picture = picture.picture;
        photo.target = QRectF(QPointF(frame.center().x() - size.width() / 2, groupTop), size);
        page.photos.push_back(photo);
    }

    const double centre = g.trim.center().x();
    const double below = groupTop + size.height() + gap;
    const QRectF titleInk = ts.place(
        heading, titleSize, true, kInk, TextRole::Title, centre, below, HAlign::Centre, VAlign::InkTop);
    double y = titleInk.bottom() + g.mm(6);
    // Under the user's own title the year still shows: a cover names its year. A fiscal year is
    // always named with its era, as 年度 are.
    const std::string era = options.fiscalYear ? fiscalYearEraText(year)
        : options.era                          ? yearEraText(year)
                                               : std::string();
    QString yearLine = title.isEmpty() ? QString() : yearTitle;
    if (!era.empty())
        yearLine += title.isEmpty() ? QString::fromStdString(era)
                                    : QStringLiteral("（%1）").arg(QString::fromStdString(era));
    if (!yearLine.isEmpty()) {
        const QRectF ink = ts.place(yearLine, g.pt(18), false, kSoftInk, TextRole::Subtitle, centre, y,
            HAlign::Centre, VAlign::InkTop);
        y = ink.bottom() + g.mm(5);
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

namespace {

// The holidays of the twelve months from start, in date order, named as a cell names them.
struct DatedHoliday {
    std::int32_t year;
    std::int32_t month;
    int weekday; // 0 Sunday .. 6 Saturday
    NamedHoliday holiday;
};

std::vector<DatedHoliday> holidaysFrom(std::int32_t year, std::int32_t startMonth)
{
    std::vector<DatedHoliday> out;
    for (int i = 0; i < 12; ++i) {
        const auto ym = shifted(year, startMonth, i);
        MonthData data;
        if (!buildMonth(ym.first, ym.second, data))
            continue;
        for (NamedHoliday &h : holidaysOf(ym.second, data.table, data.marks, HolidayWording::Display)) {
            const int weekday = data.table.dayColumn[static_cast<std::size_t>(h.day)] - 1;
            out.push_back({ym.first, ym.second, weekday, std::move(h)});
        }
    }
    return out;
}

// The year's holidays as a small table: date, weekday and name, in as many columns as it needs.
void layoutHolidayTable(Typesetter &ts, const SheetGeometry &g, const QRectF &area, const QString &heading,
    const std::vector<DatedHoliday> &holidays, double size)
{
    const QRectF headInk = ts.place(heading, size * 1.3, true, kInk, TextRole::Subtitle, area.left(),
        area.top(), HAlign::Left, VAlign::InkTop);
    const double top = headInk.bottom() + g.mm(2.5);
    const double lineH = size * 1.75;
    const int perColumn = std::max(1, static_cast<int>((area.bottom() - top) / lineH));
    const int columns = std::max(1, (static_cast<int>(holidays.size()) + perColumn - 1) / perColumn);
    const int rows = (static_cast<int>(holidays.size()) + columns - 1) / std::max(1, columns);
    const double columnW = std::min(area.width() / columns, size * 16); // a wide sheet keeps them together
    for (std::size_t i = 0; i < holidays.size(); ++i) {
        const DatedHoliday &d = holidays[i];
        const int column = static_cast<int>(i) / std::max(1, rows);
        const int row = static_cast<int>(i) % std::max(1, rows);
        const double x = area.left() + column * columnW;
        const double cy = top + (row + 0.5) * lineH;
        // Twelve months name each month once: the heading's span tells a date's year.
        const QString date = QStringLiteral("%1月%2日").arg(d.month).arg(d.holiday.day);
        const int weekday = d.weekday;
        // The weekday alone in its colour, centred in a column: no brackets to space.
        ts.place(
            date, size, false, kInk, TextRole::Mini, x + size * 4.3, cy, HAlign::Right, VAlign::InkCentre);
        ts.place(utf8(kWeekdays[static_cast<std::size_t>(weekday)]), size, false, weekdayColour(weekday),
            TextRole::Mini, x + size * 5.3, cy, HAlign::Centre, VAlign::InkCentre);
        ts.place(QString::fromStdString(d.holiday.name), size, false, kRed, TextRole::HolidayName,
            x + size * 6.3, cy, HAlign::Left, VAlign::InkCentre);
    }
}

} // namespace

PageLayout layoutWallOverview(const WallSheet &sheet, const WallOptions &options, std::int32_t year,
    std::int32_t startMonth, const TextMeasure &measure)
{
    const SheetGeometry g = geometryOf(sheet);
    PageLayout page = emptyPage(g);
    Typesetter ts(page, measure, wallStyle(options.family));
    const double margin = g.mm(14);
    const double foot = addImprint(page, ts, g, wallImprintStyle(sheet), options.imprint,
        g.trim.left() + margin, g.trim.width() - 2 * margin, margin);
    const QRectF inner(g.trim.left() + margin, g.trim.top() + g.hang + margin, g.trim.width() - 2 * margin,
        foot - g.trim.top() - g.hang - margin);
    const auto last = shifted(year, startMonth, 11);
    const QString title = options.fiscalYear ? QStringLiteral("%1年度").arg(year)
        : startMonth == 1                    ? QString::number(year)
                                             : QStringLiteral("%1 — %2").arg(year).arg(last.first);
    const QRectF titleInk = ts.place(title, g.pt(g.portrait ? 44 : 36), true, kInk, TextRole::Title,
        inner.center().x(), inner.top(), HAlign::Centre, VAlign::InkTop);
    double top = titleInk.bottom() + g.mm(4);
    const std::string era = options.fiscalYear ? fiscalYearEraText(year)
        : startMonth == 1                      ? yearEraText(year)
                                               : std::string();
    if (options.era || startMonth == 1 || options.fiscalYear) {
        if (!era.empty()) {
            const QRectF eraInk = ts.place(QString::fromStdString(era), g.pt(14), false, kSoftInk,
                TextRole::Subtitle, inner.center().x(), top, HAlign::Centre, VAlign::InkTop);
            top = eraInk.bottom();
        }
    }
    top += g.mm(g.portrait ? 8 : 6);
    // The back as buyers read it: the twelve months, then the year's holidays and the first three
    // months after the calendar ends, for the weeks before the next one is bought.
    const double bandH = g.mm(g.portrait ? 62 : 52);
    const double monthsBottom = inner.bottom() - bandH - g.mm(g.portrait ? 8 : 6);
    const int columns = g.portrait ? 3 : 4;
    const int rows = 12 / columns;
    const double gapX = g.mm(10);
    const double gapY = g.mm(g.portrait ? 6 : 5);
    const double blockW = (inner.width() - (columns - 1) * gapX) / columns;
    const double blockH = (monthsBottom - top - (rows - 1) * gapY) / rows;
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

    const QRectF band(inner.left(), inner.bottom() - bandH, inner.width(), bandH);
    addLine(page, QPointF(band.left(), band.top() - g.mm(g.portrait ? 4 : 3)),
        QPointF(band.right(), band.top() - g.mm(g.portrait ? 4 : 3)), kRule, g.pt(0.4));
    const double small = g.pt(7);
    const double nextW = g.mm(g.portrait ? 30 : 38);
    const double nextGap = g.mm(4);
    const QRectF table(
        band.left(), band.top(), band.width() - 3 * nextW - 3 * nextGap - g.mm(4), band.height());
    const QString heading = options.fiscalYear ? QStringLiteral("%1年度の祝日").arg(year)
        : startMonth == 1                      ? QStringLiteral("%1年の祝日").arg(year)
                                               : QStringLiteral("%1年%2月 — %3年%4月の祝日")
                                .arg(year)
                                .arg(startMonth)
                                .arg(last.first)
                                .arg(last.second);
    // Abroad the holidays are the cells' colour alone: no list names them.
    if (!options.abroad)
        layoutHolidayTable(ts, g, table, heading, holidaysFrom(year, startMonth), small);

    const auto after = shifted(year, startMonth, 12);
    const QRectF nextArea(
        band.right() - 3 * nextW - 2 * nextGap, band.top(), 3 * nextW + 2 * nextGap, band.height());
    const QRectF nextHead = ts.place(QStringLiteral("%1年%2〜%3月")
                                         .arg(after.first)
                                         .arg(after.second)
                                         .arg(shifted(after.first, after.second, 2).second),
        small * 1.3, true, kInk, TextRole::Subtitle, nextArea.left(), nextArea.top(), HAlign::Left,
        VAlign::InkTop);
    const double nextTop = nextHead.bottom() + g.mm(2.5);
    const double nextH = std::min(nextW * 1.05, nextArea.bottom() - nextTop);
    for (int i = 0; i < 3; ++i) {
        const auto ym = shifted(after.first, after.second, i);
        const QRectF block(nextArea.left() + i * (nextW + nextGap), nextTop, nextW, nextH);
        layoutMini(ts, block, ym.first, ym.second,
            ym.first == after.first ? QStringLiteral("%1月").arg(ym.second)
                                    : QStringLiteral("%1年%2月").arg(ym.first).arg(ym.second),
            std::min(g.pt(6.5), nextH / 10.5), options.weekStart, false);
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
    const double foot = addImprint(page, ts, g, wallImprintStyle(sheet), options.imprint,
        g.trim.left() + side, g.trim.width() - 2 * side, g.mm(10));
    const QRectF blocks(g.trim.left() + side, yearInk.bottom() + g.mm(6), g.trim.width() - 2 * side,
        foot - yearInk.bottom() - g.mm(6));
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
