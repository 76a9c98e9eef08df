// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/enterpressesdefault.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace solnea {

// Filters the key events of a window's check boxes and radio buttons so that Enter runs a press
// function instead of reaching the box. For a dialog that function looks up the default button at
// each press, so a default that has changed or been disabled is respected, and the search stops at
// the first match.
EnterPressesDefault::EnterPressesDefault(QDialog &dialog)
    : EnterPressesDefault(dialog, [&dialog] {
        for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
            if (b->window() == &dialog && b->isDefault() && b->isEnabled() && b->isVisibleTo(&dialog)) {
                b->click();
                break;
            }
        }
    })
{ }

EnterPressesDefault::EnterPressesDefault(QWidget &window, std::function<void()> press)
    : QObject(&window)
    , m_press(std::move(press))
{
    for (QAbstractButton *b : window.findChildren<QAbstractButton *>()) {
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            b->installEventFilter(this);
    }
}

bool EnterPressesDefault::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Enter carries KeypadModifier, which is masked out; Ctrl+Enter and the like go
    // on to the box.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    // The release is swallowed too but presses nothing, so the pair acts once.
    if (event->type() == QEvent::KeyPress)
        m_press();
    return true; // the box itself never takes it
}

} // namespace solnea
