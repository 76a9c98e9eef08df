// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/previewcommand.h"

#include "drawing/previewframe.h"
#include "drawing/previewpage.h"
#include "engine/calendar.h"
#include "events/eventfilelocation.h"
#include "events/eventnotes.h"
#include "platform/screenmetrics.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "preview/programstate.h"

#include <QImage>

namespace solnea {

bool calendarFits(CalendarKind kind, std::int32_t year, std::int32_t month)
{
    return monthFits(year, kind == CalendarKind::Year ? 12 : month);
}

PreviewCommand::PreviewCommand(
    PreviewWindowSlot &preview, const ScreenSource &screen, ProgramState &state, MonthTable &table)
    : m_preview(preview)
    , m_screen(screen)
    , m_state(state)
    , m_table(table)
{ }

bool PreviewCommand::prepare(CalendarKind kind, std::int32_t year, std::int32_t month)
{
    if (!calendarFits(kind, year, month))
        return false;
    PreviewWindow &form = m_preview.window();
    PictureHolder &holder = form.pictureHolder();
    const ScreenMetrics screen = m_screen.metrics();
    Orientation orientation = Orientation::Landscape;
    form.setFrame(previewFrame(kind, screen, QSize(holder.width(), holder.height()), form.decorationMargins(),
        form.menuBarHeight(), &orientation));
    m_state.orientation = orientation;
    holder.setVisible(false);

    PreviewPageInput input;
    input.kind = kind;
    input.year = year;
    input.month = month;
    input.look = m_look;
    input.area = QSize(form.innerWidth(), form.innerHeight());
    input.orientation = orientation;
    input.screen = screen;
    input.picture = holder.picture();
    input.devicePixelRatio = form.devicePixelRatioF();
    // The user's events as well as 雑節 and 行事, read when the month is drawn.
    MonthNotes notes;
    if (kind == CalendarKind::Month && m_look.notes.events) {
        notes = notesOfMonthWithEvents(year, month, m_look.notes, eventsFilePath());
        input.notes = &notes;
    }
    if (auto page = layoutPreviewPage(input, m_table))
        form.setPage(std::move(*page));
    m_state.shown
        = {kind == CalendarKind::Year, year, month, m_look.era, m_look.koyomi, m_look.notes, m_look.style};
    return true;
}

} // namespace solnea
