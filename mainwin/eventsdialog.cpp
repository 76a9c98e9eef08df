// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/eventsdialog.h"

#include "events/icsreader.h"
#include "mainwin/enterpressesdefault.h"
#include "mainwin/eventdraftdialog.h"
#include "mainwin/eventtexts.h"
#include "mainwin/subscriptionpanel.h"
#include "platform/messagesink.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace solnea {

namespace {

// Lists the events of one file, lets the user add, edit, remove and import them, and keeps the
// choice of note groups in the settings. m_events is a sorted copy that feeds the table and the
// edit form; no edit is made in it. The slots hand a function to change(), which opens the file
// afresh, applies the function to that calendar, saves, and calls reload() to read the file again
// and refill the table. While m_readable is false those slots return early.
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

NoteGroups EventsDialog::noteGroups(const Settings *settings)
{
    return keptNoteGroups(settings ? settings->notes().toStdString() : std::string());
}

// The question for a file and the draft form are kept as callables, and onAdd(), onEdit() and
// onImport() reach them through these members. settings may be null; the ticks are then shown but
// not kept.
EventsDialog::EventsDialog(
    const QString &eventsPath, Settings *settings, MessageSink &messages, QWidget *parent)
    : QDialog(parent)
    , m_store(eventsPath.toStdString())
    , m_settings(settings)
    , m_messages(messages)
    , m_chooseImport([](QWidget *p) {
        return QFileDialog::getOpenFileName(p, QStringLiteral("取り込む予定"), QString(),
            QStringLiteral("iCalendar (*.ics *.ical *.ifb);;すべてのファイル (*)"));
    })
    , m_editDraft(&EventDraftDialog::edit)
{
    setWindowTitle(QStringLiteral("予定"));
    auto *column = new QVBoxLayout(this);

    auto *shown = new QGroupBox(QStringLiteral("カレンダーに載せる"), this);
    auto *shownRow = new QHBoxLayout(shown);
    zassetsuBox = new QCheckBox(QStringLiteral("雑節(&Z)"), shown);
    zassetsuBox->setToolTip(QStringLiteral("節分、彼岸、八十八夜、入梅、土用の丑の日など"));
    gyojiBox = new QCheckBox(QStringLiteral("行事(&G)"), shown);
    gyojiBox->setToolTip(QStringLiteral("七草、桃の節句、母の日、七夕、七五三、クリスマスなど"));
    eventsBox = new QCheckBox(QStringLiteral("予定(&Y)"), shown);
    eventsBox->setToolTip(QStringLiteral("下の一覧の、自分で入れた予定"));
    const NoteGroups groups = noteGroups(settings);
    zassetsuBox->setChecked(groups.zassetsu);
    gyojiBox->setChecked(groups.gyoji);
    eventsBox->setChecked(groups.events);
    for (QCheckBox *box : {zassetsuBox, gyojiBox, eventsBox}) {
        shownRow->addWidget(box);
        // clicked comes from a press and not from setChecked(), so filling in the boxes above
        // saves nothing.
        connect(box, &QCheckBox::clicked, this, &EventsDialog::rememberGroups);
    }
    shownRow->addStretch();
    column->addWidget(shown);

    table = new QTableWidget(0, 3, this);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("日付"), QStringLiteral("名前"), QStringLiteral("繰り返し")});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(table, 1);
    subscriptions = new SubscriptionPanel(eventsPath, messages, this);
    column->addWidget(subscriptions);

    auto *buttons = new QHBoxLayout;
    addButton = new QPushButton(QStringLiteral("追加(&A)…"), this);
    editButton = new QPushButton(QStringLiteral("編集(&E)…"), this);
    removeButton = new QPushButton(QStringLiteral("削除(&D)"), this);
    importButton = new QPushButton(QStringLiteral("取り込み(&I)…"), this);
    importButton->setToolTip(QStringLiteral("ほかのカレンダーのプログラムが書き出した .ics を合わせます"));
    auto *closeButton = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    for (QPushButton *b : {addButton, editButton, removeButton, importButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    column->addLayout(buttons);

    connect(addButton, &QPushButton::clicked, this, &EventsDialog::onAdd);
    connect(editButton, &QPushButton::clicked, this, &EventsDialog::onEdit);
    connect(table, &QTableWidget::cellDoubleClicked, this, &EventsDialog::onEdit);
    connect(removeButton, &QPushButton::clicked, this, &EventsDialog::onRemove);
    connect(importButton, &QPushButton::clicked, this, &EventsDialog::onImport);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // Clearing the selection in fillTable() comes through here too, so 編集 and 削除 are enabled just
    // while a row with a uid is chosen.
    connect(table, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool chosen = m_readable && !selectedUid().isEmpty();
        editButton->setEnabled(chosen);
        removeButton->setEnabled(chosen);
    });
    // Enter adds, wherever the focus is but on another button; the boxes never take it.
    for (QPushButton *b : {editButton, removeButton, importButton, closeButton})
        b->setAutoDefault(false);
    addButton->setDefault(true);
    // Enter on a check box then clicks 追加, the default set above. Made after the boxes, since it
    // watches those it finds.
    new EnterPressesDefault(*this);
    resize(680, 600);
    reload();
}

void EventsDialog::reload()
{
    std::string error;
    m_readable = m_store.load(error);
    // An unreadable file empties the list and turns adding and importing off below, so that they
    // can't write over it.
    if (!m_readable) {
        m_events.clear();
        m_messages.show(this, MessageIcon::Warning,
            text(error)
                + QStringLiteral(
                    "\n\n予定のファイルは変更しません。直すか別の場所へ移してから開き直してください。"),
            QStringLiteral("予定"));
    } else {
        // What the file's reading left out, said once while the dialog is open.
        if (!m_store.warnings().empty() && m_store.warnings() != m_saidWarnings) {
            QString said;
            for (const std::string &w : m_store.warnings())
                said += (said.isEmpty() ? QString() : QStringLiteral("\n")) + text(w);
            m_messages.show(this, MessageIcon::Warning, said, QStringLiteral("予定"));
        }
        // Kept when empty as well: a warning that goes away and later comes back is shown again,
        // while an unchanged one isn't repeated by the reload() after each change.
        m_saidWarnings = m_store.warnings();
        m_events = m_store.calendar().events();
        // Stable, so events with equal starts keep the order the calendar gave them.
        std::stable_sort(m_events.begin(), m_events.end(),
            [](const EventInfo &a, const EventInfo &b) { return a.start < b.start; });
    }
    for (QPushButton *b : {addButton, importButton})
        b->setEnabled(m_readable);
    // Off until a row is chosen, as the selection does not survive the reload.
    editButton->setEnabled(false);
    removeButton->setEnabled(false);
    fillTable();
}

void EventsDialog::fillTable()
{
    // Cleared first, since a kept row number could now stand for another event.
    table->clearSelection();
    table->setRowCount(static_cast<int>(m_events.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const EventInfo &e = m_events[static_cast<std::size_t>(row)];
        auto *first = new QTableWidgetItem(eventWhenText(e));
        // The uid travels with the row, so selectedUid() can name the event to change() even if
        // its place in the file has moved.
        first->setData(Qt::UserRole, text(e.uid));
        table->setItem(row, 0, first);
        // A birthday with its year known shows the age it comes to this year.
        table->setItem(row, 1,
            new QTableWidgetItem(text(withYears(e.summary, e.occasion, QDate::currentDate().year()))));
        table->setItem(row, 2, new QTableWidgetItem(eventRepeatText(e)));
    }
}

QString EventsDialog::selectedUid() const
{
    const auto rows = table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    const QTableWidgetItem *item = table->item(rows.first().row(), 0);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

bool EventsDialog::change(const QString &what, const std::function<bool(EventCalendar &)> &apply)
{
    // The file as it is now, locked until written: a command may have changed it since the list
    // was read, and its change stays.
    EventStore current(m_store.path());
    std::string error;
    // Runs left to right and stops at the first failure, so a file that could not be locked or
    // read is never saved over. An apply that returns false means there is nothing to write: the
    // save is skipped and done is still true.
    const bool done
        = current.lock(error) && current.load(error) && (!apply(current.calendar()) || current.save(error));
    if (!done)
        m_messages.show(this, MessageIcon::Stop, what + QStringLiteral("を保存できません: ") + text(error),
            QStringLiteral("予定"));
    // Done after a failure too, so the table shows what the file holds and not what was attempted.
    reload();
    return done;
}

void EventsDialog::onAdd()
{
    EventDraft draft;
    const QDate today = QDate::currentDate();
    draft.start = draft.end = {today.year(), today.month(), today.day()};
    if (!m_readable || !m_editDraft(this, draft))
        return;
    change(QStringLiteral("予定"), [&](EventCalendar &c) {
        c.add(draft);
        return true;
    });
}

void EventsDialog::onEdit()
{
    const QString uid = selectedUid();
    const auto found = std::find_if(
        m_events.begin(), m_events.end(), [&](const EventInfo &e) { return text(e.uid) == uid; });
    if (!m_readable || found == m_events.end())
        return;
    // The form has no field for a time and no entry for Repeat::Other. Saving such an event from
    // it would turn its rule into no repeat, so it is refused before the form opens.
    if (!found->allDay || found->repeat == Repeat::Other) {
        m_messages.show(this, MessageIcon::Information,
            QStringLiteral("時刻のある予定や、細かな繰り返しの予定は、作ったカレンダーのプログラムで直して取"
                           "り込み直してください。"),
            QStringLiteral("予定"));
        return;
    }
    EventDraft draft {found->start, found->end, found->summary, found->repeat};
    draft.count = found->count;
    draft.until = found->until;
    draft.birthday = found->occasion.kind == OccasionKind::Birthday;
    if (!m_editDraft(this, draft))
        return;
    // A copy, since change() ends in reload(), which replaces m_events and leaves found dangling.
    const std::string uidText = found->uid;
    change(QStringLiteral("予定"), [&](EventCalendar &c) { return c.replace(uidText, draft); });
}

void EventsDialog::onRemove()
{
    const QString uid = selectedUid();
    // With nothing chosen, an empty uid must not reach remove().
    if (!m_readable || uid.isEmpty())
        return;
    change(QStringLiteral("予定"), [&](EventCalendar &c) { return c.remove(uid.toStdString()); });
}

void EventsDialog::onImport()
{
    if (!m_readable)
        return;
    const QString path = m_chooseImport(this);
    if (path.isEmpty())
        return;
    std::string content, error;
    // encodeName() gives the path in the bytes the file system uses, which a plain toStdString()
    // of the path need not match.
    if (!readTextFile(QFile::encodeName(path).toStdString(), content, error)) {
        m_messages.show(this, MessageIcon::Stop, text(error), QStringLiteral("予定の取り込み"));
        return;
    }
    IcsReadResult r = readIcs(content);
    // Checked before change(), so a file with an error leaves the events as they were.
    if (!r.error.empty()) {
        m_messages.show(this, MessageIcon::Stop,
            path + QStringLiteral(": ") + text(r.error) + QStringLiteral("\n\n何も取り込んでいません。"),
            QStringLiteral("予定の取り込み"));
        return;
    }
    MergeCounts counts;
    // counts is filled inside the function and read after it. With 3 added, 1 updated and 5
    // unchanged the sum is 4 and the file is saved; with 0, 0 and 5 nothing is saved, yet change()
    // returns true and the counts are still shown.
    if (!change(QStringLiteral("取り込んだ予定"), [&](EventCalendar &c) {
            counts = c.merge(EventCalendar(std::move(r.calendar)));
            return counts.added + counts.updated > 0;
        }))
        return;
    QString said = QStringLiteral("新しい予定 %1件、更新 %2件、変更なし %3件")
                       .arg(counts.added)
                       .arg(counts.updated)
                       .arg(counts.unchanged);
    // The merge moved r.calendar alone, so the warnings can still be read.
    for (const std::string &w : r.warnings)
        said += QStringLiteral("\n") + text(w);
    m_messages.show(this, MessageIcon::Information, said, QStringLiteral("予定の取り込み"));
}

// Writes the ticks as a comma-separated list, such as zassetsu,events when 行事 is off. No tick at
// all is written as the word none, which keeps that choice apart from an empty text.
void EventsDialog::rememberGroups()
{
    if (!m_settings)
        return;
    QStringList groups;
    if (zassetsuBox->isChecked())
        groups << QStringLiteral("zassetsu");
    if (gyojiBox->isChecked())
        groups << QStringLiteral("gyoji");
    if (eventsBox->isChecked())
        groups << QStringLiteral("events");
    m_settings->setNotes(groups.isEmpty() ? QStringLiteral("none") : groups.join(QLatin1Char(',')));
    const QString problem = m_settings->saveTellingOnce();
    if (!problem.isEmpty())
        m_messages.show(this, MessageIcon::Warning, problem, QStringLiteral("予定"));
}

} // namespace solnea
