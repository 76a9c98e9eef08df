#pragma once

#include <QMargins>
#include <QPointer>

namespace solnea {

class Form2;

// Owns the one preview window: created hidden on first use, discarded when closed, so every
// preview starts from a fresh window.
class PreviewWindowSlot
{
public:
    PreviewWindowSlot() = default;
    ~PreviewWindowSlot();
    PreviewWindowSlot(const PreviewWindowSlot &) = delete;
    PreviewWindowSlot &operator=(const PreviewWindowSlot &) = delete;

    Form2 &form2();                          // creates it, hidden, if needed
    Form2 *existing() const; // null when not loaded
    void unload();

private:
    QPointer<Form2> m_form;
    QMargins m_frameMargins; // the decorations of the last window that was shown

};

} // namespace solnea
