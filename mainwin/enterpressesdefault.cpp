// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/enterpressesdefault.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace solnea {

EnterPressesDefault::EnterPressesDefault(QDialog &dialog)
    : QObject(&dialog)
    , m_dialog(dialog)
{
    for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>()) {
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            b->installEventFilter(this);
    }
}

bool EnterPressesDefault::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        for (QPushButton *b : m_dialog.findChildren<QPushButton *>()) {
            if (b->window() == &m_dialog && b->isDefault() && b->isEnabled() && b->isVisibleTo(&m_dialog)) {
                b->click();
                break;
            }
        }
    }
    return true; // the box itself never takes it
}

} // namespace solnea
