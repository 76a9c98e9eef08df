// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/unsavedquestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace solnea {

// Shows a modal box naming the document, waits for the answer and turns the clicked button into an
// UnsavedAnswer; saving or discarding is left to the caller.
UnsavedAnswer MessageBoxUnsavedQuestion::ask(QWidget *parent, const QString &documentName)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ソルネア"),
        QStringLiteral("「%1」の変更は保存されていません。保存しますか？").arg(documentName),
        QMessageBox::NoButton, parent);
    box.setInformativeText(QStringLiteral("保存しないと、最後に保存してからの変更は失われます。"));
    QPushButton *save = box.addButton(QStringLiteral("保存(&S)"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QStringLiteral("破棄(&D)"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedAnswer::Save;
    if (box.clickedButton() == discard)
        return UnsavedAnswer::Discard;
    // Escape lands here too, since setEscapeButton ties it to the cancel button, so only an
    // explicit save or discard gives another answer.
    return UnsavedAnswer::Cancel;
}

} // namespace solnea
