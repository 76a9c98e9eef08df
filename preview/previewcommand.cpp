// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/previewcommand.h"

#include "drawing/previewframe.h"
#include "drawing/previewpage.h"
#include "engine/calendar.h"
#include "events/eventfilelocation.h"
#include "events/eventnotes.h"
#include "events/eventsource.h"
#include "platform/screenmetrics.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"

#include <QImage>

namespace solnea {

// Prepares the preview for one calendar request. prepare() checks the date, sizes the window,
// collects the page input from the request, the screen and the resized window, adds the month's
// notes when events are wanted, and hands the finished layout to the window. The slot is told of
// the request last.
bool calendarFits(CalendarKind kind, std::int32_t year, std::int32_t month)
{
    return monthFits(year, kind == CalendarKind::Year ? 12 : month);
}

PreviewCommand::PreviewCommand(PreviewWindowSlot &preview, const ScreenSource &screen, MonthTable &table)
    : m_preview(preview)
    , m_screen(screen)
    , m_table(table)
{ }

bool PreviewCommand::prepare(const CalendarRequest &request)
{
    const CalendarKind kind = request.kind;
    if (!calendarFits(kind, request.year, request.month))
        return false;
    PreviewWindow &form = m_preview.window();
    const ScreenMetrics screen = m_screen.metrics();
    Orientation orientation = Orientation::Landscape;
    // Comes before the input is filled: previewFrame also sets orientation through the pointer,
    // and the inner size read below is the one this frame leaves.
    form.setFrame(previewFrame(
        kind, screen, request.ownSize(), form.decorationMargins(), form.menuBarHeight(), &orientation));

    PreviewPageInput input;
    input.kind = kind;
    input.year = request.year;
    input.month = request.month;
    input.look = request.look;
    input.area = QSize(form.innerWidth(), form.innerHeight());
    input.orientation = orientation;
    input.screen = screen;
    input.picture = request.picture;
    input.devicePixelRatio = form.devicePixelRatioF();
    input.faces = m_faces;
    // The user's events as well as 雑節 and 行事, read when the month is drawn.
    MonthNotes notes;
    // Cleared for year calendars too, so that warnings from an earlier month don't linger.
    m_eventWarnings.clear();
    if (kind == CalendarKind::Month && request.look.notes.events) {
        EventSource events(eventsFilePath());
        notes = notesOfMonthWithEvents(
            request.year, request.month, request.look.notes, events, &m_eventWarnings);
        // Only a pointer is stored, so notes is declared outside this block to live until
        // layoutPreviewPage has run.
        input.notes = &notes;
    }
    if (auto page = layoutPreviewPage(input, m_table))
        form.setPage(std::move(*page));
    m_preview.setShown(request);
    return true;
}

} // namespace solnea
