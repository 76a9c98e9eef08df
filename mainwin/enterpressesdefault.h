// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QDialog;

namespace solnea {

// Enter and Return on a window's check boxes and option buttons press its default button, under
// every platform theme: some (GNOME's) let such buttons take Return as a press of their own, and
// Enter would toggle the box instead of doing what the dialog offers.
class EnterPressesDefault : public QObject
{
    Q_OBJECT

public:
    // Watches the dialog's check boxes and option buttons as they are now.
    explicit EnterPressesDefault(QDialog &dialog);
    // The same for a window that is no dialog: press says what its default is.
    EnterPressesDefault(QWidget &window, std::function<void()> press);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_press;
};

} // namespace solnea
