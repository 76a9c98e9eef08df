// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/eventcalendar.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace solnea {

// The form of 追加… and 編集…: an all-day event of one day or several, repeated or not, and
// where a repeat ends (never, after a number of times, or on a day).
class EventDraftDialog : public QDialog
{
    Q_OBJECT

public:
    EventDraftDialog(const EventDraft &draft, QWidget *parent = nullptr);

    // The draft as the form now says.
    EventDraft draft() const;
    // Asks with the dialog; false is a cancel.
    static bool edit(QWidget *parent, EventDraft &draft);

    QLineEdit *nameEdit = nullptr;
    QCheckBox *birthdayBox = nullptr; // every year, the age counted from the date's year
    QDateEdit *startEdit = nullptr;
    QDateEdit *endEdit = nullptr; // the last day of an event of several days
    QComboBox *repeatBox = nullptr;
    QRadioButton *foreverOption = nullptr;
    QRadioButton *countOption = nullptr;
    QSpinBox *countBox = nullptr;
    QRadioButton *untilOption = nullptr;
    QDateEdit *untilEdit = nullptr;
    QPushButton *okButton = nullptr;

private:
    void showRepeatNames();
    void showEndChoice();
};

} // namespace solnea
