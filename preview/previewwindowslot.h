#pragma once

#include <QMargins>
#include <functional>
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
    // Runs on every window as it is created: where the menu's commands are wired up.
    void setOnCreate(std::function<void(Form2 &)> hook) { m_onCreate = std::move(hook); }
    Form2 *existing() const; // null when not loaded
    void unload();

private:
    QPointer<Form2> m_form;
    QMargins m_frameMargins; // the decorations of the last window that was shown
    std::function<void(Form2 &)> m_onCreate;

};

} // namespace solnea
