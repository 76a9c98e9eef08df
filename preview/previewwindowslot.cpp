#include "previewwindowslot.h"

#include "form2.h"

namespace solnea {

PreviewWindowSlot::~PreviewWindowSlot()
{
    delete m_form.data();
}

Form2 &PreviewWindowSlot::form2()
{
    if (!m_form) {
        m_form = new Form2(m_frameMargins);
        QObject::connect(m_form.data(), &Form2::closed, m_form.data(), [this] { unload(); });
        if (m_onCreate)
            m_onCreate(*m_form);
    }
    return *m_form;
}

void PreviewWindowSlot::unload()
{
    if (!m_form)
        return;
    Form2 *old = m_form.data();
    m_form = nullptr;
    if (old->isVisible())
        m_frameMargins = old->decorationMargins();
    old->hide();
    old->deleteLater(); // it may be inside its own event handler
}

} // namespace solnea

namespace solnea {

Form2 *PreviewWindowSlot::existing() const
{
    return m_form.data();
}

} // namespace solnea
