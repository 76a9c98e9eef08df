// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/twelvemonthcommand.h"

#include "drawing/detailmap.h"
#include "drawing/pagelayout.h"
#include "drawing/pagerenderer.h"
#include "drawing/wallnotes.h"
#include "engine/calendar.h"
#include "engine/koyomi.h"
#include "events/eventnotes.h"
#include "events/eventsource.h"
#include "platform/japanesefont.h"
#include "platform/printersurface.h"
#include "print/printcommand.h"
#include "print/printpicture.h"
#include "print/wallpage.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <map>

namespace solnea {

namespace { } // namespace

// Turns a TwelveMonthPlan into one printed document. Free functions derive the sheet, photo
// frames, day notes and page order from the plan; run then checks that the plan fits and either
// goes to runWall or prints each month through PrintCommand. Both ways number their pages through
// wanted, which applies the page range and reports progress, and both close through finish, which
// sends or cancels the document. The setters must be called before run, and since m_drawn and
// m_stopped are not reset, a command object serves one run.
WallSheet wallSheetOf(const TwelveMonthPlan &plan)
{
    const double shortSide = std::min(plan.paperMm.width(), plan.paperMm.height());
    const double longSide = std::max(plan.paperMm.width(), plan.paperMm.height());
    WallSheet sheet;
    if (plan.desk) {
        sheet.trim = plan.paperMm * kWallUnitsPerMm;
        sheet.bleed = std::max(0.0, plan.bleedMm) * kWallUnitsPerMm;
        sheet.marks = plan.marks;
        return sheet;
    }
    // Sorting the sides leaves the orientation to plan.landscape alone: 210 x 297 and 297 x 210
    // both give a sheet 297 wide when it is set. A desk card above keeps its width and height as
    // given.
    sheet.trim = plan.landscape ? QSizeF(longSide, shortSide) * kWallUnitsPerMm
                                : QSizeF(shortSide, longSide) * kWallUnitsPerMm;
    sheet.bleed = std::max(0.0, plan.bleedMm) * kWallUnitsPerMm;
    sheet.hanging = plan.hanging;
    sheet.marks = plan.marks;
    return sheet;
}

DeskOptions deskOptionsOf(const TwelveMonthPlan &plan, const WallOptions &wall)
{
    DeskOptions options;
    options.wall = wall;
    // Anything but 2 counts as one month, the same test wallPageOrder and runWall use, so the
    // card's options, the page list and the loop step agree.
    options.monthsPerCard = plan.monthsPerCard == 2 ? 2 : 1;
    return options;
}

QRectF monthPhotoFrame(const TwelveMonthPlan &plan)
{
    WallOptions wall;
    wall.weekRows = plan.weekRows;
    return plan.desk ? deskPhotoFrame(wallSheetOf(plan), deskOptionsOf(plan, wall))
                     : wallPhotoFrame(wallSheetOf(plan));
}

Imposition impositionOf(const TwelveMonthPlan &plan)
{
    // Room round the cards for a home printer's edge and the marks, and a gap between them so that
    // a cut a little off the line never shows a neighbour's photo.
    constexpr double U = kWallUnitsPerMm;
    return imposeCards(plan.impositionMm * U, plan.paperMm * U, 10 * U, 6 * U);
}

double monthPicturePpi(const TwelveMonthPlan &plan, int i, QSize picture)
{
    const WallSheet sheet = wallSheetOf(plan);
    double ppi = printedPpi(picture, monthPhotoFrame(plan));
    // The first picture is judged by its worse place: 220 ppi in the month frame and 140 on the
    // cover reports 140, which is under kLowPrintPpi.
    if (i == 0 && plan.cover)
        ppi = std::min(ppi, printedPpi(picture, wallCoverFrame(sheet), true));
    return ppi;
}

// The result is either null or the address of room, so room must stay alive and unchanged for as
// long as the layout reads the notes.
const WallNotes *wallNotesOf(const TwelveMonthPlan &plan, std::int32_t year, std::int32_t month,
    WallNotes &room, EventSource *events, std::vector<std::string> *cut)
{
    const NoteGroups groups {plan.notes.zassetsu && !plan.look.abroad, plan.notes.gyoji,
        plan.notes.events && events, plan.notes.kichijitsu && !plan.look.abroad};
    // Abroad no 暦注 is shown: 六曜, 節気, 旧暦 and 雑節 stay out whatever else asks.
    const bool koyomi = plan.look.koyomi && !plan.look.abroad;
    if (!koyomi && !groups.any())
        return nullptr;
    KoyomiMonth days;
    // A month outside the koyomi's range is no error: days is then passed on as null, and the
    // other notes are still made.
    const bool hasKoyomi = koyomiOfMonth(year, month, days) != KoyomiStatus::OutOfRange;
    MonthNotes notes;
    if (groups.any()) {
        notes = notesOfMonth(year, month, groups, nullptr, hasKoyomi ? &days : nullptr);
        if (groups.events)
            events->addEvents(std::span(&notes, 1), cut);
    }
    room = wallCellNotes(koyomi && hasKoyomi ? &days : nullptr, groups.any() ? &notes : nullptr);
    return &room;
}

std::vector<WallPageRef> wallPageOrder(const TwelveMonthPlan &plan)
{
    std::vector<WallPageRef> pages;
    // The cover leads even when the overview is placed first.
    if (plan.cover)
        pages.push_back({WallPageRef::Cover});
    if (plan.desk) {
        // A card for each month or pair of months: 表紙, then the months in their order.
        for (int i = 0; i < 12; i += plan.monthsPerCard == 2 ? 2 : 1)
            pages.push_back({WallPageRef::Month, i});
        return pages;
    }
    if (plan.overview == OverviewPlace::First)
        pages.push_back({WallPageRef::Overview});
    for (int i = 0; i < 12; ++i)
        pages.push_back({WallPageRef::Month, i});
    if (plan.overview == OverviewPlace::Last)
        pages.push_back({WallPageRef::Overview});
    return pages;
}

int twelveMonthPageCount(const TwelveMonthPlan &plan)
{
    // This count has to match the numbers run and runWall pass to wanted. With a cover and an
    // overview the wall look has 14 pages, a desk plan with a cover and two months a card 7.
    if (plan.look.style == CalendarStyle::Wall)
        return static_cast<int>(wallPageOrder(plan).size());
    return 12 + (plan.cover ? 1 : 0);
}

// Must be called exactly once for each page, in print order, since it also counts the drawn pages
// and asks the progress callback. The range is clamped so that at least one page remains: with 13
// pages, first 20 becomes 13. For pages 3 to 5, page 3 is reported as 1 of 3.
bool TwelveMonthCommand::wanted(int page)
{
    const int count = twelveMonthPageCount(m_plan);
    const int first = std::clamp(m_firstPage, 1, count);
    const int last = m_lastPage <= 0 ? count : std::clamp(m_lastPage, first, count);
    if (page < first || page > last)
        return false;
    if (m_progress && !m_progress(page - first + 1, last - first + 1))
        m_stopped = true;
    if (!m_stopped)
        ++m_drawn;
    return !m_stopped;
}

bool planFits(const TwelveMonthPlan &plan)
{
    // Index 11 is the latest month of the plan: from April 2027 it is March 2028.
    const PlannedMonth last = plannedMonth(plan, 11);
    return monthFits(last.year, last.month) && (!plan.cover || monthFits(plan.year, 12));
}

TwelveMonthCommand::TwelveMonthCommand(PrinterSurface &printer, const TwelveMonthPlan &plan)
    : m_printer(printer)
    , m_plan(plan)
{ }

JobOutcome TwelveMonthCommand::runWall(const PictureSource &pictureOf)
{
    const WallSheet sheet = wallSheetOf(m_plan);
    const QRectF frame = monthPhotoFrame(m_plan);
    const QRectF coverFrame = wallCoverFrame(sheet);
    WallOptions options;
    options.family = wallFontFamily();
    options.era = m_plan.look.era;
    options.weekStart = m_plan.weekStart;
    options.weekRows = m_plan.weekRows;
    options.fiscalYear = m_plan.fiscalYear;
    options.abroad = m_plan.look.abroad;
    options.imprint = m_plan.look.imprint;
    const TextMeasure measure = wallTextMeasure(options.family);
    const int step = m_plan.desk && m_plan.monthsPerCard == 2 ? 2 : 1; // months a page shows

    // Each source made ready once, at no more than print detail for the largest place it takes,
    // and kept only until its last page: the same image on every page is one object in the PDF.
    std::map<int, QImage> ready;
    std::map<int, DetailMap> subjects; // by source: its detail and faces, which place its frame
    std::array<int, 13> lastUse {}; // by source: twelve months and a cover of its own
    // Months go upwards, so the last one to show a source wins: if months 0 and 1 share source 0,
    // its entry ends as 1. On two-month cards only the first month's source is looked at, as it
    // alone supplies the photo. Source numbers must stay within 0 to 12.
    for (int i = 0; i < 12; i += step) {
        if (m_sourceOf[static_cast<std::size_t>(i)] >= 0)
            lastUse[static_cast<std::size_t>(m_sourceOf[static_cast<std::size_t>(i)])] = i;
    }
    const int coverSource = m_coverSource >= 0 ? m_coverSource : m_sourceOf[0];
    int asked = -1;
    bool complete = true;
    const auto sourceFor = [&](int source) -> QImage {
        if (source < 0)
            return QImage();
        if (const auto found = ready.find(source); found != ready.end())
            return found->second;
        QImage picture;
        // Sources passed over, such as those of pages before the range, are still fetched and
        // dropped, which keeps the promised order. The loop cannot go back: a source below asked
        // that is no longer in ready comes out null and counts as missing, so sources must first
        // appear in rising order.
        while (asked < source) // sources come in order, each once
            picture = pictureOf(++asked);
        if (picture.isNull())
            return picture;
        // The detail is measured on the picture as fetched, before it is scaled down, and stays in
        // subjects after the image itself leaves ready.
        DetailMap &subject = subjects[source] = DetailMap::of(picture);
        if (std::size_t(source) < m_faces.size())
            subject.setFaces(m_faces[std::size_t(source)]);
        // A picture that would print at 600 ppi gets 300 / 600 = 0.5 and is halved. At 150 ppi the
        // factor is 2, which pictureForPrint leaves alone, so nothing is enlarged. The floor of 1
        // keeps a zero resolution out of the division.
        double needed = kMaxPrintPpi / std::max(1.0, printedPpi(picture.size(), frame));
        // A picture shown both on the cover and on a month page keeps the size that the more
        // demanding of the two needs.
        if (source == coverSource && m_plan.cover)
            needed = std::max(
                needed, kMaxPrintPpi / std::max(1.0, printedPpi(picture.size(), coverFrame, true)));
        if (source == m_coverSource)
            needed = kMaxPrintPpi / std::max(1.0, printedPpi(picture.size(), coverFrame, true));
        return ready[source] = pictureForPrint(picture, needed);
    };

    // With a bleed, each side grows by the bleed plus 7 mm: 210 x 297 with 3 mm becomes 230 x 317.
    // Without one the sheet is the trim size.
    QSizeF sheetMm(
        sheet.trim.width() / kWallUnitsPerMm + 2 * (sheet.bleed > 0 ? sheet.bleed / kWallUnitsPerMm + 7 : 0),
        sheet.trim.height() / kWallUnitsPerMm
            + 2 * (sheet.bleed > 0 ? sheet.bleed / kWallUnitsPerMm + 7 : 0));
    bool landscape = m_plan.landscape;
    // Desk cards stand as their size says; on a home printer's sheet they lie as they fit best.
    const Imposition imposition
        = m_plan.desk && !m_plan.impositionMm.isEmpty() ? impositionOf(m_plan) : Imposition();
    const bool imposed = !m_plan.impositionMm.isEmpty() && m_plan.desk;
    // Not one card fits the home printer's sheet, so the job ends before paper is set or a picture
    // fetched.
    if (imposed && imposition.perSheet() == 0)
        return finish(false);
    if (m_plan.desk)
        landscape = imposed ? imposition.landscape : sheetMm.width() > sheetMm.height();
    if (imposed)
        sheetMm = imposition.sheet / kWallUnitsPerMm;
    try {
        // The size is given upright and the turn left to setOrientation. A 317 x 230 sheet is set
        // as 230 x 317 and Landscape; passing it lying down as well would mix the two ways of
        // turning it.
        const QSizeF upright(
            std::min(sheetMm.width(), sheetMm.height()), std::max(sheetMm.width(), sheetMm.height()));
        m_printer.setPaper(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        m_printer.setOrientation(landscape ? PrinterSurface::Landscape : PrinterSurface::Portrait);
    } catch (const PrinterFailure &) {
        m_printer.cancel();
        return JobOutcome::failed(JobOutcome::State::Refused, QStringLiteral("この用紙に印刷できません"));
    }

    const DeskOptions desk = deskOptionsOf(m_plan, options);
    std::vector<PageLayout> cards; // the cards waiting for their sheet
    bool first = true;
    int number = 0;
    const auto paint = [&](const PageLayout &layout) {
        try {
            // The document opens with a page already there, so only the later ones ask for a new
            // one.
            if (!first)
                m_printer.newPage();
            first = false;
            paintOnSheet(m_printer, layout);
        } catch (const PrinterFailure &) {
            return false;
        }
        return true;
    };
    // An empty list counts as painted, which lets the call after the loop run for plans without
    // imposition too. The first length is a quarter point in millimetres, 0.25 * 25.4 / 72 or
    // about 0.088, and all three are turned into layout units.
    const auto paintCards = [&] {
        constexpr double U = kWallUnitsPerMm;
        const bool painted = cards.empty()
            || paint(layoutImposedSheet(imposition, cards, 0.25 * 25.4 / 72 * U, 1 * U, 5 * U));
        cards.clear();
        return painted;
    };
    for (const WallPageRef &ref : wallPageOrder(m_plan)) {
        // The number rises for skipped pages too, so the range refers to the whole plan. A page
        // outside the range is passed over, while a stop ends the loop.
        if (!wanted(++number)) {
            if (m_stopped) {
                complete = false;
                break;
            }
            continue;
        }
        PageLayout layout;
        if (ref.kind == WallPageRef::Month) {
            const int source = m_sourceOf[static_cast<std::size_t>(ref.month)];
            const QImage picture = sourceFor(source);
            // A null picture is a failure only when a source was named; source -1 means a frame
            // left empty on purpose.
            if (picture.isNull() && source >= 0) {
                complete = false;
                break;
            }
            const PlannedMonth m = plannedMonth(m_plan, ref.month);
            WallNotes room;
            std::vector<std::string> cut;
            // A calendar on the wall hangs all year: a day is marked only when one was named.
            const std::optional<QDate> &today = m_plan.look.today;
            // 0 marks no day. Each month on a card is tested by itself, so 15 May 2027 gives 15
            // for that May and 0 for the month beside it.
            const auto todayIn = [&today](const PlannedMonth &p) {
                return today && today->year() == p.year && today->month() == p.month ? today->day() : 0;
            };
            options.today = todayIn(m);
            const std::size_t i = static_cast<std::size_t>(ref.month);
            WallPicture placed {picture, m_plan.crops[i].value_or(QPointF(0.5, 0.5))};
            DetailMap kept;
            // A dragged crop wins and leaves subject unset. Otherwise the month works on a copy of
            // the detail, because setFocus on the shared one would carry this month's focus over
            // to other months with the same source.
            if (const auto subject = subjects.find(source); !m_plan.crops[i] && subject != subjects.end()) {
                kept = subject->second;
                kept.setFocus(m_plan.focus[i] ? m_plan.focus[i] : m_plan.look.focus);
                placed.subject = &kept;
            }
            if (m_plan.desk) {
                // wallNotesOf returns pointers into these rooms, one for each month on the card,
                // so they are declared outside the loop and last until layoutDeskCard has run.
                std::array<WallNotes, 2> rooms;
                std::vector<DeskMonth> months;
                for (int k = 0; k < step; ++k) {
                    const PlannedMonth p = plannedMonth(m_plan, ref.month + k);
                    months.push_back({p.year, p.month,
                        wallNotesOf(m_plan, p.year, p.month, rooms[std::size_t(k)], m_events, &cut),
                        todayIn(p)});
                }
                layout = layoutDeskCard(sheet, desk, months, placed, measure);
            } else {
                layout = layoutWallMonth(sheet, options, m.year, m.month, placed,
                    wallNotesOf(m_plan, m.year, m.month, room, m_events, &cut), measure);
            }
            // An event can be cut short in several months, yet its message is kept only once for
            // the whole run.
            for (std::string &said : cut) {
                if (std::find(m_eventsCut.begin(), m_eventsCut.end(), said) == m_eventsCut.end())
                    m_eventsCut.push_back(std::move(said));
            }
            cut.clear();
            // Frees the large image as soon as no later page needs it, so only sources still to be
            // shown stay in memory.
            if (source >= 0 && lastUse[static_cast<std::size_t>(source)] == ref.month)
                ready.erase(source);
        } else if (ref.kind == WallPageRef::Cover) {
            const QImage picture = sourceFor(coverSource);
            if (picture.isNull() && coverSource >= 0) {
                complete = false;
                break;
            }
            layout = m_plan.desk ? layoutDeskCover(
                         sheet, desk, m_plan.year, m_plan.startMonth, {picture}, m_plan.coverTitle, measure)
                                 : layoutWallCover(sheet, options, m_plan.year, m_plan.startMonth, {picture},
                                     m_plan.coverTitle, measure);
            // A cover source of its own is done with here. When the first month's picture serves
            // as the cover, it stays for that month's page.
            if (coverSource == m_coverSource)
                ready.erase(coverSource);
        } else {
            layout = layoutWallOverview(sheet, options, m_plan.year, m_plan.startMonth, measure);
        }
        // Cards collect until a sheet is full: with four a sheet, seven cards paint one sheet here
        // and leave three for the call after the loop. Progress was already reported card by card,
        // not by sheet.
        if (imposed) {
            cards.push_back(std::move(layout));
            if (cards.size() < std::size_t(imposition.perSheet()))
                continue;
            if (!paintCards()) {
                complete = false;
                break;
            }
        } else if (!paint(layout)) {
            complete = false;
            break;
        }
    }
    if (complete && !paintCards())
        complete = false;
    return finish(complete);
}

JobOutcome TwelveMonthCommand::finish(bool complete)
{
    // Page 0 gives the callback a last chance to stop, while cancel can still drop the document.
    if (complete && !m_stopped && m_progress
        && !m_progress(0, m_drawn)) // drawn, not yet sent: still to be stopped
        m_stopped = true;
    // Tested before complete, because a stop during the pages also leaves complete false and
    // should be reported as a stop, not as a failure.
    if (m_stopped) {
        m_printer.cancel();
        return JobOutcome::failed(JobOutcome::State::Unfinished,
            QStringLiteral("印刷を取りやめました。プリンターには何も送っていません。"));
    }
    if (!complete) {
        m_printer.cancel(); // part of a calendar is no calendar: none of it goes to the printer
        return JobOutcome::failed(JobOutcome::State::Unfinished,
            QStringLiteral("印刷できませんでした。画像が読み込めるか、プリンターの状態を確かめてください。"));
    }
    return m_printer.endDocument();
}

JobOutcome TwelveMonthCommand::run(const PictureSource &pictureOf)
{
    if (!planFits(m_plan))
        return JobOutcome::failed(JobOutcome::State::Unfinished,
            QStringLiteral("この年のカレンダーは作れません。年を指定し直してください。"));
    if (m_plan.look.style == CalendarStyle::Wall)
        return runWall(pictureOf);
    MonthTable table;
    bool first = true;
    bool complete = true;
    // Turning the sheet comes before the new page: setOrientation only reaches pages not yet begun.
    int number = 0;
    const auto page = [&](const QImage &picture, CalendarKind kind, std::int32_t year, std::int32_t month) {
        if (!wanted(++number)) {
            if (m_stopped)
                complete = false;
            return;
        }
        CalendarRequest request;
        request.picture = picture;
        request.kind = kind;
        request.year = year;
        request.month = month;
        request.look = m_plan.look;
        const bool portrait = request.orientation() == Orientation::Portrait;
        try {
            // The first page already exists and is turned by drawPage itself.
            if (!first) {
                m_printer.setOrientation(portrait ? PrinterSurface::Portrait : PrinterSurface::Landscape);
                m_printer.newPage();
            }
        } catch (const PrinterFailure &) {
            complete = false;
            return;
        }
        first = false;
        PrintCommand(m_printer, request, table).drawPage();
    };

    for (int i = 0; i < 12 && complete; ++i) {
        // Every month's picture is fetched, even for pages outside the range, because wanted is
        // asked only inside page. The callback thus sees 0, 1, 2 and so on without gaps.
        const QImage picture = pictureOf(i);
        if (picture.isNull()) {
            complete = false;
            break;
        }
        // The year page shares the picture fetched for month 0 and takes page number 1, which
        // moves month i to page i + 2.
        if (i == 0 && m_plan.cover)
            page(picture, CalendarKind::Year, m_plan.year, 1);
        const PlannedMonth m = plannedMonth(m_plan, i);
        page(picture, CalendarKind::Month, m.year, m.month);
    }
    return finish(complete);
}

} // namespace solnea
