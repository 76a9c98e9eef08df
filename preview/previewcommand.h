// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarrequest.h"
#include "engine/monthtable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace solnea {

class FaceFinder;

class PreviewWindowSlot;
class ScreenSource;

// Whether the engine can build every month the calendar shows. December is the last month of a
// year: if it fits, every month does.
bool calendarFits(CalendarKind kind, std::int32_t year, std::int32_t month);

// Sizes the preview window and gives it the page of the calendar over the chosen picture, still
// hidden.
class PreviewCommand
{
public:
    PreviewCommand(PreviewWindowSlot &preview, const ScreenSource &screen, MonthTable &table);

    // The whole set-up, the slot told what it shows; false, with the window untouched, when the
    // engine cannot build the calendar of that year and month.
    bool prepare(const CalendarRequest &request);
    // What reading the user's events warned about for the last prepare, for the window to show.
    const std::vector<std::string> &eventWarnings() const { return m_eventWarnings; }
    // The people the photo's cut keeps and the panel leaves free; not owned, none without.
    void setFaces(const FaceFinder *faces) { m_faces = faces; }

private:
    PreviewWindowSlot &m_preview;
    const ScreenSource &m_screen;
    MonthTable &m_table;
    const FaceFinder *m_faces = nullptr;
    std::vector<std::string> m_eventWarnings;
};

} // namespace solnea
