// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QDialog;

namespace solnea {

// Enter and Return on a dialog's check boxes and option buttons press its default button, under
// every platform theme: some (GNOME's) let such buttons take Return as a press of their own, and
// Enter would toggle the box instead of doing what the dialog offers.
class EnterPressesDefault : public QObject
{
    Q_OBJECT

public:
    // Watches the dialog's check boxes and option buttons as they are now.
    explicit EnterPressesDefault(QDialog &dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDialog &m_dialog;
};

} // namespace solnea
