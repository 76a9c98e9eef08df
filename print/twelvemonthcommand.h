// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "drawing/desklayout.h"
#include "drawing/imposition.h"
#include "drawing/walllayout.h"
#include "engine/daynotes.h"
#include "platform/joboutcome.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace solnea {

class EventSource;
class PrinterSurface;

// Where the wall calendar's twelve-month overview goes.
enum class OverviewPlace : std::uint8_t { Last, First, None };

// A wall calendar of twelve month pages from a start month on, with an optional year page first.
struct TwelveMonthPlan {
    std::int32_t year = 0;
    std::int32_t startMonth = 1; // 4 for a fiscal year: April to March of the next year
    bool cover = false; // the year layout of year over the first month's picture (the photo whole in wall)
    QString coverTitle; // wall: the cover's title; empty: 「2027年 カレンダー」
    CalendarLook look;
    // The wall look's sheet: one size and orientation for every page.
    QSizeF paperMm {210, 297}; // portrait
    bool landscape = false;
    double bleedMm = 0;
    bool hanging = false;
    TrimMarks marks = TrimMarks::Western; // with a bleed
    bool printShop = false; // a PDF a print shop prints as it stands (PDF/X)
    bool fiscalYear = false; // from April, titled 2027年度
    WeekStart weekStart = WeekStart::Sunday;
    int weekRows = 5; // 6: the sixth week in a row of its own
    OverviewPlace overview = OverviewPlace::Last;
    NoteGroups notes {false, false, true}; // in the wall look's cells: the user's events, as cal
    // Desk cards instead of wall pages: paperMm is the card as it stands (width x height), the
    // wall look's cells under the photo, no overview and no hanging band.
    bool desk = false;
    int monthsPerCard = 1; // desk: 2 puts two months side by side on a card
    QSizeF impositionMm {}; // desk: the home printer's sheet the cards are set on; empty: a card a page
    // Where each month's frame sits in its picture, as the user dragged it (0..1 on each axis);
    // nullopt: where its faces and detail are, or around its focus.
    std::array<std::optional<QPointF>, 12> crops {};
    // The point of each month's picture its frame keeps (fractions of the photo); nullopt: the
    // look's focus, when given, for every month.
    std::array<std::optional<QPointF>, 12> focus {};
};

struct PlannedMonth {
    std::int32_t year;
    std::int32_t month;
};

// Page i (0..11) of the months: from the start month on into the next year.
constexpr PlannedMonth plannedMonth(const TwelveMonthPlan &plan, int i)
{
    const int index = plan.startMonth - 1 + i; // 0..22
    return {plan.year + index / 12, index % 12 + 1};
}

// Whether the engine can build every page of the plan.
bool planFits(const TwelveMonthPlan &plan);

// The wall sheet of the plan, in layout units.
WallSheet wallSheetOf(const TwelveMonthPlan &plan);

// The desk plan's card options, the wall's own with the months a card holds.
DeskOptions deskOptionsOf(const TwelveMonthPlan &plan, const WallOptions &wall);
// Where a month page's (or card's) photo goes on the plan's sheet.
QRectF monthPhotoFrame(const TwelveMonthPlan &plan);
// The desk plan's cards on its home printer's sheet.
Imposition impositionOf(const TwelveMonthPlan &plan);

// The resolution month i's picture of size prints at (the cover's first picture shown whole
// counts too): below 150 ppi a print shows its pixels.
double monthPicturePpi(const TwelveMonthPlan &plan, int i, QSize picture);
inline constexpr double kLowPrintPpi = 150;
// What a print shop asks of every picture it prints.
inline constexpr double kPrintShopPpi = 300;
inline constexpr double kMaxPrintPpi = 300;

// The day notes of a month in the wall look: 六曜, 節気 and 旧暦 with --koyomi, 雑節 and 行事 as
// the plan's notes say, and the user's events when given (with the subscriptions', in their colours); null
// with none of them. cut receives what the events' expansion had to leave out (an event past its bound), to
// be said.
const WallNotes *wallNotesOf(const TwelveMonthPlan &plan, std::int32_t year, std::int32_t month,
    WallNotes &room, EventSource *events = nullptr, std::vector<std::string> *cut = nullptr);

// The pages of the wall look in print order: the cover, the overview first or last, the months.
struct WallPageRef {
    enum Kind : std::uint8_t { Cover, Overview, Month } kind;
    int month = 0; // 0..11 for Month
};
std::vector<WallPageRef> wallPageOrder(const TwelveMonthPlan &plan);
// The pages the plan prints: the wall look's in that order, the others' twelve months and a
// year page first with the cover.
int twelveMonthPageCount(const TwelveMonthPlan &plan);

// Before each page is drawn: its number in the pages drawn (1..), and how many those are; then
// once with page 0 when all are drawn, before the document is sent. false stops the job, and
// nothing of it is sent.
using PageProgress = std::function<bool(int page, int pages)>;

// Prints the plan as one document. pictureOf(i) gives month i's picture (0..11), asked for in
// order, each once; a null picture stops the job. Each page turns to its picture as a one-page
// month does; the year page lies landscape. The wall look lays every page on one sheet size and
// asks for each distinct picture once (see setSources), drawing the one image on all its pages.
class TwelveMonthCommand
{
public:
    using PictureSource = std::function<QImage(int month)>;

    TwelveMonthCommand(PrinterSurface &printer, const TwelveMonthPlan &plan);

    // Wall look: month i shows source sourceOf[i] (-1: none, an empty frame); pictureOf is then
    // asked for each source index once, in order. By default each month has its own.
    void setSources(const std::array<int, 12> &sourceOf) { m_sourceOf = sourceOf; }
    // Wall look: the cover shows this source instead of the first month's; it comes before the
    // months' sources, as the cover comes before their pages.
    void setCoverSource(int source) { m_coverSource = source; }
    // The user's events for the wall look's cells (the plan's notes must name them); not owned.
    void setEvents(EventSource *events) { m_events = events; }
    // Only pages first to last (1.., in print order; last 0: to the end) are drawn.
    void setPageRange(int first, int last)
    {
        m_firstPage = first;
        m_lastPage = last;
    }
    void setProgress(PageProgress progress) { m_progress = std::move(progress); }
    // Wall look: the faces in each source (fractions of it), which a month's frame keeps where
    // its crop was not dragged; a source past the end has none.
    void setFaces(std::vector<std::vector<QRectF>> bySource) { m_faces = std::move(bySource); }
    // What the events' expansion left out on the pages made, once each, after run().
    const std::vector<std::string> &eventsCut() const { return m_eventsCut; }

    // What the printer made of the document; Unfinished, the document dropped, when a picture
    // is missing or a page could not be drawn.
    JobOutcome run(const PictureSource &pictureOf);

private:
    JobOutcome runWall(const PictureSource &pictureOf);
    // Ends the document when every page was drawn, else drops it.
    JobOutcome finish(bool complete);
    // Whether page (1.., in print order) is drawn; false also when the user stopped the job.
    bool wanted(int page);

    PrinterSurface &m_printer;
    TwelveMonthPlan m_plan;
    std::array<int, 12> m_sourceOf {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    int m_coverSource = -1; // -1: the first month's
    EventSource *m_events = nullptr;
    std::vector<std::vector<QRectF>> m_faces;
    std::vector<std::string> m_eventsCut;
    int m_firstPage = 1;
    int m_lastPage = 0;
    int m_drawn = 0;
    bool m_stopped = false;
    PageProgress m_progress;
};

} // namespace solnea
