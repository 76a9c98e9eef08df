// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/imprintband.h"
#include "drawing/pagelayout.h"
#include "drawing/trimmarks.h"
#include "drawing/typesetter.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace solnea {

class DetailMap;

// The wall calendar: the photo across the top of the sheet, the month on white paper below it.
// Layouts are in millimetres times kWallUnitsPerMm, so type sizes keep their detail even though
// a font takes whole units.

inline constexpr double kWallUnitsPerMm = 20;

// Measures as the page renderer draws: the family at whole units, unhinted.
TextMeasure wallTextMeasure(const QString &family);

enum class WeekStart : std::uint8_t { Sunday, Monday };

// One sheet size for every page of a calendar.
struct WallSheet {
    QSizeF trim; // the page as cut, in layout units
    double bleed = 0; // how far the photo reaches past the trim; > 0 also draws crop marks
    bool hanging = false; // a band at the top for a hole or ring binding
    TrimMarks marks = TrimMarks::Western;
};

// One of the user's own dates on a day. An event of several days names the days it joins: a bar
// runs through them.
struct WallEvent {
    QString name;
    QColor colour {}; // its own colour; invalid: the user's colour
    bool fromDayBefore = false;
    bool toDayAfter = false;
};

// The words a day may carry besides its number and holiday, by kind: each kind has its place.
struct WallDayNote {
    QString rokuyo;
    QString term; // 二十四節気
    QString lunar; // 旧暦, e.g. 旧1月1日
    QString moon; // ●◐○◑ on the days of the moon's four phases
    QStringList zassetsu; // 雑節
    QStringList kichijitsu; // 吉日: 天赦日, 一粒万倍日
    QStringList gyoji; // 行事
    std::vector<WallEvent> events;
};
using WallNotes = std::array<WallDayNote, 32>; // index 1..31

struct WallOptions {
    QString family;
    bool era = false; // 和暦 beside the year
    WeekStart weekStart = WeekStart::Sunday;
    int weekRows = 5; // 5: the sixth week's days share the fifth row's cells (23/30, 24/31)
    int today = 0; // the day of the month to mark, 0 for none
    bool fiscalYear = false; // the year from April titled as one: 2027年度, 令和9年度
    // For customers abroad: holidays in their colour but not named, and no 干支 or 和風月名.
    bool abroad = false;
    ImprintBand imprint; // a company's band at the foot of every page; empty: none
};

// A picture in its frame: crop is where the frame sits in the part that overflows, 0..1 on each
// axis (0.5 centred).
struct WallPicture {
    QImage picture;
    QPointF crop {0.5, 0.5};
    // Not owned; when given, the frame sits where it keeps the photo's faces (or its focus) in
    // the frame's own shape, and crop is not used.
    const DetailMap *subject = nullptr;
};

// The sizes one calendar uses on every page, from the sheet alone (never from the month), so six
// week rows always have room and every page has the same type scale.
struct WallTypeScale {
    double month = 0; // the month number, the hero of the page
    double year = 0; // year and era
    double monthName = 0; // 睦月 January
    double weekday = 0;
    double day = 0;
    double sharedDay = 0; // the two days of a shared cell
    double note = 0; // every small text: 六曜, notes, events, the small months
    double rule = 0; // the cell lines' width
};
WallTypeScale wallTypeScale(const WallSheet &sheet);

// Where the month page's photo goes, bleed included: what a picture's print resolution is judged by.
QRectF wallPhotoFrame(const WallSheet &sheet);
// The frame of the cover's photo, shown whole inside it.
QRectF wallCoverFrame(const WallSheet &sheet);

// The picture's pixels per inch when it fills frame (layout units) as the month page crops it.
double printedPpi(QSize picture, const QRectF &frame, bool whole = false);

// The part of a picture of size that covers frame's proportions without distortion, placed by crop.
QRectF coverSource(QSize picture, QSizeF frame, QPointF crop);

// The sizes of a month grid's texts and lines, in the units of its area.
struct WallGridStyle {
    QString family;
    double weekday = 0;
    double day = 0;
    double sharedDay = 0; // 0: 0.62 of day
    double note = 0;
    double rule = 0;
    double headHeight = 0; // the weekday row
    WeekStart weekStart = WeekStart::Sunday;
    int weekRows = 5;
    QColor eventInk {}; // invalid: the wall calendar's own
    int today = 0; // ringed in the accent colour; 0 for none
    // A screen's today: a disc of this colour behind the number, which takes onToday, and the
    // day's notes start under the disc. Invalid: the paper's ring.
    QColor todayDisc {};
    QColor onToday {};
    bool holidayNames = true; // false: holidays in their colour alone
    // A desk card's small cells: the holiday's name before a 六曜 or 節気 that had no room beside
    // the number and never under a bar, no 節気 the holiday names, a bar ending before a day with
    // no line for it.
    bool compact = false;
};

// A month grid in area: the weekday row and five (or six) week rows of cells. Each kind of note
// has its place in every cell: the number top left with the moon beside it, 六曜 top right and
// 節気/旧暦 under it, then the holiday's name, 雑節, 吉日, 行事 and the user's events under the number,
// wrapped before they are cut; an event of several days is one bar across them. A note no line
// has room for is counted on the last line, "＋N" (PageLayout::hidden lists them). Used by the
// wall page and, at screen pixels, by the wallpaper. False when the engine cannot build the month.
bool layoutWallMonthGrid(PageLayout &out, const QRectF &area, std::int32_t year, std::int32_t month,
    const WallGridStyle &style, const WallNotes *notes, const TextMeasure &measure);

// The month page, the cover (the photo whole with the title, empty: 「2027年 カレンダー」, and the
// era with options.era) and the back: the twelve months from start, their holidays and the three
// months after them.
PageLayout layoutWallMonth(const WallSheet &sheet, const WallOptions &options, std::int32_t year,
    std::int32_t month, const WallPicture &picture, const WallNotes *notes, const TextMeasure &measure);
PageLayout layoutWallCover(const WallSheet &sheet, const WallOptions &options, std::int32_t year,
    std::int32_t startMonth, const WallPicture &picture, const QString &title, const TextMeasure &measure);
// The one-page year: the photo across the top, the twelve months below it.
PageLayout layoutWallYear(const WallSheet &sheet, const WallOptions &options, std::int32_t year,
    const WallPicture &picture, const TextMeasure &measure);
PageLayout layoutWallOverview(const WallSheet &sheet, const WallOptions &options, std::int32_t year,
    std::int32_t startMonth, const TextMeasure &measure);

// The company's band in the wall look's type: its name at the weekday's size, the rest at the notes'.
ImprintStyle wallImprintStyle(const WallSheet &sheet);
// The wall look's runs and inks, for the products made of its pieces (the desk cards).
Typesetter::Style wallTypesetterStyle(const QString &family);
struct WallInks {
    QColor ink; // type
    QColor soft; // the year line
    QColor quiet; // the month's names
};
WallInks wallInks();

// The day number's cell column (0..6) and week row (0..5) of a month, by week start.
int wallColumn(std::int32_t sundayColumn, WeekStart start); // sundayColumn 1 Sunday .. 7 Saturday

} // namespace solnea
