// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace solnea {

// The look choices and the extra commands in the free part of the main window's right column.
class LookPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LookPanel(QWidget *parent);

    CalendarLook look() const;
    // Shows look without reporting a change.
    void setLook(const CalendarLook &look);

    QCheckBox *legibleBox = nullptr;
    QCheckBox *eraBox = nullptr;
    QCheckBox *koyomiBox = nullptr;
    QComboBox *positionBox = nullptr; // where the wallpaper's calendar sits
    QPushButton *savePdfButton = nullptr;
    QPushButton *twelveMonthButton = nullptr;
    QPushButton *eventsButton = nullptr; // 予定…

signals:
    void lookChanged(const CalendarLook &look); // by the user

private:
    NoteGroups m_notes; // chosen in 予定…, carried along unchanged
};

} // namespace solnea
