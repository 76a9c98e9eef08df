// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messagesink.h"

#include <QMessageBox>

namespace solnea {

// Shows modal boxes through QMessageBox: show() is explain() with an empty reason, so both build
// their box in one place, and the caller waits in exec() until the user closes it.
void MessageBoxSink::show(QWidget *parent, MessageIcon icon, const QString &text, const QString &title)
{
    explain(parent, icon, text, QString(), title);
}

void MessageBoxSink::explain(
    QWidget *parent, MessageIcon icon, const QString &text, const QString &reason, const QString &title)
{
    // Whatever is neither Stop nor Warning gets the information icon.
    const QMessageBox::Icon qicon = icon == MessageIcon::Stop ? QMessageBox::Critical
        : icon == MessageIcon::Warning                        ? QMessageBox::Warning
                                                              : QMessageBox::Information;
    QMessageBox box(qicon, title, text, QMessageBox::Ok, parent);
    box.setInformativeText(reason);
    box.exec();
}

} // namespace solnea
