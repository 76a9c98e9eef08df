// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarrequest.h"

#include <QMargins>
#include <QPointer>
#include <functional>

namespace solnea {

class PreviewWindow;

// Owns the one preview window: created hidden on first use, discarded when closed, so every
// preview starts from a fresh window.
class PreviewWindowSlot
{
public:
    PreviewWindowSlot() = default;
    ~PreviewWindowSlot();
    PreviewWindowSlot(const PreviewWindowSlot &) = delete;
    PreviewWindowSlot &operator=(const PreviewWindowSlot &) = delete;

    PreviewWindow &window(); // creates it, hidden, if needed
    // Runs on every window as it is created: where the menu's commands are wired up.
    void setOnCreate(std::function<void(PreviewWindow &)> hook) { m_onCreate = std::move(hook); }
    PreviewWindow *existing() const; // null when not loaded
    // The calendar the window shows, as it was asked for: what 壁紙に設定 there sets. Given up
    // with the window.
    const CalendarRequest &shown() const { return m_shown; }
    void setShown(CalendarRequest request) { m_shown = std::move(request); }
    void unload();
    // Decorations seen on another window of the program, for a preview before any has been shown.
    void expectFrameMargins(const QMargins &margins);

private:
    QPointer<PreviewWindow> m_form;
    QMargins m_frameMargins; // the decorations of the last window that was shown
    bool m_marginsSeen = false; // m_frameMargins come from a shown preview
    std::function<void(PreviewWindow &)> m_onCreate;
    CalendarRequest m_shown;
};

} // namespace solnea
