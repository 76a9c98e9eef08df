// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/daynotes.h"
#include "events/eventstore.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace solnea {

class MessageSink;
class Settings;
class SubscriptionPanel;

// 予定…: the user's own dates in events.ics (list, add, edit, remove, import an exported
// calendar) and which notes the calendars carry (雑節, 行事, 予定), kept in the settings.
// Every change is written at once, whole and atomically; a file that cannot be read is shown as
// such and never written over.
class EventsDialog : public QDialog
{
    Q_OBJECT

public:
    EventsDialog(const QString &eventsPath, Settings *settings, MessageSink &messages, QWidget *parent);

    // Where 取り込み… asks for the file (tests give their own); an empty name is a cancel.
    void setImportChooser(std::function<QString(QWidget *)> choose) { m_chooseImport = std::move(choose); }
    // Where 追加… and 編集… ask for the event; false is a cancel.
    void setDraftEditor(std::function<bool(QWidget *, EventDraft &)> edit) { m_editDraft = std::move(edit); }

    // The groups as the settings keep them; all three when nothing is kept.
    static NoteGroups noteGroups(const Settings *settings);

    QTableWidget *table = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *editButton = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *importButton = nullptr;
    QCheckBox *zassetsuBox = nullptr;
    QCheckBox *gyojiBox = nullptr;
    QCheckBox *eventsBox = nullptr;
    SubscriptionPanel *subscriptions = nullptr;

private:
    void reload();
    void fillTable();
    // Applies a change to the file as it stands, locked, and writes it when apply says it changed
    // something; false after a message.
    bool change(const QString &what, const std::function<bool(EventCalendar &)> &apply);
    void onAdd();
    void onEdit();
    void onRemove();
    void onImport();
    void rememberGroups();
    QString selectedUid() const;

    EventStore m_store;
    bool m_readable = false;
    std::vector<EventInfo> m_events;
    std::vector<std::string> m_saidWarnings;
    Settings *m_settings;
    MessageSink &m_messages;
    std::function<QString(QWidget *)> m_chooseImport;
    std::function<bool(QWidget *, EventDraft &)> m_editDraft;
};

} // namespace solnea
