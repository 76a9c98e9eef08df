// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/httpclient.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace solnea {

// The window's refresh of the subscriptions older than a day, on a thread of its own: the window
// never waits on the network. The copies it writes are read again by every EventSource on their
// next look; finished() says whether new dates came, for the page shown to be drawn again. A
// window closed meanwhile leaves the thread to end by itself (its time limits bound it), never
// waits for it.
class SubscriptionUpdates : public QObject
{
    Q_OBJECT

public:
    SubscriptionUpdates(std::string eventsPath, HttpClientMaker http, QObject *parent = nullptr);
    ~SubscriptionUpdates() override;

    // The subscriptions older than a day; with ids, those (the user asked for them now).
    void start(std::vector<std::string> ids = {});
    bool running() const { return m_running; }

signals:
    // problems: one line for each subscription that could not be refreshed, naming it.
    void finished(bool newDates, const QStringList &problems);

private:
    struct Relay;
    std::string m_eventsPath;
    HttpClientMaker m_http;
    std::shared_ptr<Relay> m_relay;
    bool m_running = false;
};

} // namespace solnea
