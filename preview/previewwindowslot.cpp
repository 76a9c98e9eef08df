// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/previewwindowslot.h"

#include "preview/previewwindow.h"

namespace solnea {

// Creates a preview window on demand, hands out the same one until it closes, then drops it
// together with the request it showed. The frame margins stay behind and are given to the next
// window.
PreviewWindowSlot::~PreviewWindowSlot()
{
    delete m_form.data();
}

PreviewWindow &PreviewWindowSlot::window()
{
    if (!m_form) {
        m_form = new PreviewWindow(m_frameMargins);
        QObject::connect(m_form.data(), &PreviewWindow::closed, m_form.data(), [this] { unload(); });
        if (m_onCreate)
            m_onCreate(*m_form);
    }
    return *m_form;
}

void PreviewWindowSlot::unload()
{
    if (!m_form)
        return;
    PreviewWindow *old = m_form.data();
    // Cleared before hide(), so a call that comes back in while hiding finds an empty slot and
    // returns at once.
    m_form = nullptr;
    m_shown = CalendarRequest();
    if (old->isVisible()) {
        m_frameMargins = old->decorationMargins();
        m_marginsSeen = true;
    }
    old->hide();
    old->deleteLater(); // it may be inside its own event handler
}

} // namespace solnea

namespace solnea {

PreviewWindow *PreviewWindowSlot::existing() const
{
    return m_form.data();
}

void PreviewWindowSlot::expectFrameMargins(const QMargins &margins)
{
    // Margins measured on a shown preview outrank those of another window.
    if (m_marginsSeen)
        return;
    m_frameMargins = margins;
    if (m_form && !m_form->isVisible())
        m_form->expectFrameMargins(margins);
}

} // namespace solnea
