// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/caldavsubscription.h"
#include "platform/httpclient.h"

#include <QColor>
#include <QGroupBox>

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTableWidget;

namespace solnea {

class MessageSink;
class SubscriptionUpdates;

// The calendars followed by address, in 予定…: each one on or off, its colour, when its copy
// was last fetched and what went wrong last. 購読… adds one and 今すぐ更新 fetches them, on a
// thread of their own; the list is drawn again when that ends. Every change goes through the
// same calls as `solnea events subscription`, written at once.
class SubscriptionPanel : public QGroupBox
{
    Q_OBJECT

public:
    // http: where fetching clients come from; none: nothing can be fetched from here.
    SubscriptionPanel(const QString &eventsPath, MessageSink &messages, QWidget *parent);

    // caldav: the CalDAV client and the keyring for the CalDAV subscriptions; none: those are not fetched.
    void setHttp(const HttpClientMaker *http, const CalDavServices *caldav = nullptr);
    // Where 購読… asks for the address and 色… for the colour (tests give their own); an empty
    // address or an invalid colour is a cancel.
    void setAddressAsker(std::function<QString(QWidget *)> ask) { m_askAddress = std::move(ask); }
    void setColourChooser(std::function<QColor(QWidget *, const QColor &)> choose)
    {
        m_chooseColour = std::move(choose);
    }
    // Asked before a subscription goes: its secret address goes with it.
    void setRemoveQuestion(std::function<bool(QWidget *, const QString &)> ask)
    {
        m_askRemove = std::move(ask);
    }

    void reload();
    bool refreshing() const;

    QTableWidget *table = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *refreshButton = nullptr;
    QPushButton *colourButton = nullptr;
    QPushButton *removeButton = nullptr;

signals:
    // A refresh begun here ended; the calendars read the new copies on their next look.
    void refreshed();

private:
    void onAdd();
    void onRefresh();
    void onColour();
    void onRemove();
    void onToggled(int row);
    void refresh(std::vector<std::string> ids);
    QString selectedName() const;
    void problem(const std::string &error);

    std::string m_folder;
    std::string m_eventsPath;
    MessageSink &m_messages;
    const HttpClientMaker *m_http = nullptr;
    const CalDavServices *m_caldav = nullptr;
    SubscriptionUpdates *m_updates = nullptr;
    std::vector<std::string> m_ids; // of the rows
    bool m_filling = false;
    std::function<QString(QWidget *)> m_askAddress;
    std::function<QColor(QWidget *, const QColor &)> m_chooseColour;
    std::function<bool(QWidget *, const QString &)> m_askRemove;
};

} // namespace solnea
