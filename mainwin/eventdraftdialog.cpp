// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/eventdraftdialog.h"

#include "drawing/calendartext.h"
#include "mainwin/enterpressesdefault.h"
#include "mainwin/eventtexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace solnea {

namespace {

// Builds a form from a draft and reads it back into a new one. The constructor fills the widgets,
// connects them, then calls showRepeatNames() and showEndChoice() once to bring names and enabled
// states in line; from there on the signals do it. draft() reads the widgets alone, and edit()
// runs the dialog and writes the caller's draft when it is accepted. The repeat list relies on
// kRepeats standing in the order of the enum, since index and value are converted into each other.
QDate qdate(const LocalDate &d)
{
    return QDate(d.year, d.month, d.day);
}

LocalDate localDate(const QDate &d)
{
    return {d.year(), d.month(), d.day()};
}

// Shown as every date of the windows is written; the weekday's name is the Japanese one whatever
// the locale, as the engine names it.
QDateEdit *dateEdit(const QDate &date, QWidget *parent)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setCalendarPopup(true);
    edit->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    edit->setDisplayFormat(QStringLiteral("yyyy年M月d日（ddd）"));
    edit->setMinimumDate(QDate(1, 1, 1));
    return edit;
}

// The repeats in the order of Repeat.
constexpr Repeat kRepeats[] = {Repeat::None, Repeat::Yearly, Repeat::Monthly, Repeat::Weekly};

} // namespace

EventDraftDialog::EventDraftDialog(const EventDraft &draft, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(draft.summary.empty() ? QStringLiteral("予定の追加") : QStringLiteral("予定の編集"));
    auto *form = new QFormLayout(this);
    nameEdit = new QLineEdit(QString::fromStdString(draft.summary), this);
    startEdit = dateEdit(qdate(draft.start), this);
    // A draft whose end lies before its start shows the start here.
    endEdit = dateEdit(qdate(std::max(draft.start, draft.end)), this);
    endEdit->setToolTip(
        QStringLiteral("旅行など、数日続く予定の最後の日。１日だけの予定は日付と同じ日のままにします"));
    birthdayBox = new QCheckBox(QStringLiteral("誕生日(&B)"), this);
    birthdayBox->setChecked(draft.birthday);
    birthdayBox->setToolTip(
        QStringLiteral("毎年くり返します。日付に生まれた年を入れると、カレンダーに年齢が出ます"));
    repeatBox = new QComboBox(this);
    // The entries begin without text, as their names depend on the start date; showRepeatNames()
    // fills them in.
    for (const Repeat r : kRepeats)
        repeatBox->addItem(QString(), int(r));
    // The list has no entry for Repeat::Other, so such a draft shows as not repeated.
    repeatBox->setCurrentIndex(draft.repeat == Repeat::Other ? 0 : int(draft.repeat));

    // Where the repeat ends, in one row beside its words.
    auto *ends = new QWidget(this);
    auto *endsGrid = new QGridLayout(ends);
    endsGrid->setContentsMargins(0, 0, 0, 0);
    foreverOption = new QRadioButton(QStringLiteral("ずっと(&F)"), ends);
    countOption = new QRadioButton(QStringLiteral("回数(&T):"), ends);
    countBox = new QSpinBox(ends);
    countBox->setRange(1, 999);
    countBox->setSuffix(QStringLiteral(" 回"));
    countBox->setValue(draft.count > 0 ? draft.count : 10);
    countBox->setAccessibleName(QStringLiteral("繰り返す回数"));
    untilOption = new QRadioButton(QStringLiteral("この日まで(&U):"), ends);
    // A year of 0 marks a draft without a last day; the box then offers one year after the start.
    untilEdit = dateEdit(draft.until.year > 0 ? qdate(draft.until) : qdate(draft.start).addYears(1), ends);
    untilEdit->setAccessibleName(QStringLiteral("繰り返しの最後の日"));
    auto *group = new QButtonGroup(this);
    // The group makes the three options exclusive and gives one signal for them all. A count goes
    // before an until day should a draft hold both.
    for (QRadioButton *o : {foreverOption, countOption, untilOption})
        group->addButton(o);
    (draft.count > 0 ? countOption : draft.until.year > 0 ? untilOption : foreverOption)->setChecked(true);
    endsGrid->addWidget(foreverOption, 0, 0);
    endsGrid->addWidget(countOption, 1, 0);
    endsGrid->addWidget(countBox, 1, 1);
    endsGrid->addWidget(untilOption, 2, 0);
    endsGrid->addWidget(untilEdit, 2, 1);
    endsGrid->setColumnStretch(2, 1);

    const auto row = [&](const QString &label, QWidget *field) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        form->addRow(l, field);
    };
    row(QStringLiteral("名前(&N):"), nameEdit);
    form->addRow(QString(), birthdayBox);
    row(QStringLiteral("日付(&D):"), startEdit);
    row(QStringLiteral("予定の最後の日(&E):"), endEdit);
    auto *hint = new QLabel(QStringLiteral("数日続く予定のときだけ変えます"), this);
    hint->setEnabled(false);
    form->addRow(QString(), hint);
    row(QStringLiteral("繰り返し(&R):"), repeatBox);
    // Its options carry their own keys.
    form->addRow(new QLabel(QStringLiteral("繰り返しの終わり:"), this), ends);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setText(draft.summary.empty() ? QStringLiteral("追加(&A)") : QStringLiteral("保存(&S)"));
    okButton->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル(&C)"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(nameEdit, &QLineEdit::textChanged, okButton,
        [this](const QString &t) { okButton->setEnabled(!t.trimmed().isEmpty()); });
    okButton->setEnabled(!nameEdit->text().trimmed().isEmpty());
    // The event's days move with its first: a trip of three days stays three days long.
    connect(
        startEdit, &QDateEdit::dateChanged, this, [this, before = startEdit->date()](const QDate &d) mutable {
            // With an event from 1 to 3 May, moving the start to 10 May gives a daysTo() of 9 and
            // an end of 12 May. max() keeps the end from falling before the new start.
            endEdit->setDate(std::max(d, endEdit->date().addDays(before.daysTo(d))));
            // before is the lambda's own copy, brought up to date so that the next change is
            // measured from here.
            before = d;
            if (untilEdit->date() < d)
                untilEdit->setDate(d);
            showRepeatNames();
        });
    connect(repeatBox, &QComboBox::currentIndexChanged, this, &EventDraftDialog::showEndChoice);
    connect(birthdayBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            repeatBox->setCurrentIndex(int(Repeat::Yearly));
        // Called here as well because setCurrentIndex() signals nothing when the repeat is yearly
        // already, and unticking doesn't touch the list.
        showEndChoice();
    });
    connect(group, &QButtonGroup::buttonToggled, this, &EventDraftDialog::showEndChoice);
    showRepeatNames();
    showEndChoice();
    // Made after the boxes, since it watches those it finds; the dialog is its parent and deletes
    // it.
    new EnterPressesDefault(*this);
}

void EventDraftDialog::showRepeatNames()
{
    const LocalDate start = localDate(startEdit->date());
    for (int i = 0; i < repeatBox->count(); ++i) {
        // The texts alone change, so the chosen index stays. An empty text from repeatText() is
        // shown as なし.
        const QString words = repeatText(kRepeats[i], start);
        repeatBox->setItemText(i, words.isEmpty() ? QStringLiteral("なし") : words);
    }
}

void EventDraftDialog::showEndChoice()
{
    // A birthday comes every year, for ever.
    repeatBox->setEnabled(!birthdayBox->isChecked());
    // Checking the option toggles the group and so enters this method again; the second call finds
    // it checked and goes no deeper.
    if (birthdayBox->isChecked())
        foreverOption->setChecked(true);
    // Index 0 is Repeat::None and -1 would be no choice at all; neither has an end to choose.
    const bool repeats = repeatBox->currentIndex() > 0 && !birthdayBox->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> {foreverOption, countOption, untilOption})
        w->setEnabled(repeats);
    countBox->setEnabled(repeats && countOption->isChecked());
    untilEdit->setEnabled(repeats && untilOption->isChecked());
}

EventDraft EventDraftDialog::draft() const
{
    EventDraft d;
    d.summary = nameEdit->text().trimmed().toStdString();
    d.start = localDate(startEdit->date());
    d.end = localDate(std::max(startEdit->date(), endEdit->date()));
    // currentIndex() is -1 without a choice, which max() turns into Repeat::None.
    d.repeat = kRepeats[std::max(0, repeatBox->currentIndex())];
    d.birthday = birthdayBox->isChecked();
    if (d.birthday)
        d.repeat = Repeat::Yearly;
    // The end options keep their checks while disabled, so they are read only with a repeat. For a
    // birthday showEndChoice() has checked ずっと, and neither count nor until is set.
    if (d.repeat != Repeat::None) {
        if (countOption->isChecked())
            d.count = countBox->value();
        else if (untilOption->isChecked())
            d.until = localDate(std::max(startEdit->date(), untilEdit->date()));
    }
    return d;
}

bool EventDraftDialog::edit(QWidget *parent, EventDraft &draft)
{
    EventDraftDialog dialog(draft, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A cancel returns before this and leaves the caller's draft untouched.
    draft = dialog.draft();
    return true;
}

} // namespace solnea
