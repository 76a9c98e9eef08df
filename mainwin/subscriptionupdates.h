// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/caldavsubscription.h"
#include "platform/httpclient.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace solnea {

// The window's refresh of the subscriptions older than a day, on a thread of its own: the window
// never waits on the network. The copies it writes are read again by every EventSource on their
// next look; finished() says whether new dates came, for the page shown to be drawn again. A
// window closed meanwhile stops the fetch under way (within about a second) and records nothing of
// it, rather than wait for a slow server.
class SubscriptionUpdates : public QObject
{
    Q_OBJECT

public:
    SubscriptionUpdates(
        std::string eventsPath, HttpClientMaker http, CalDavServices caldav = {}, QObject *parent = nullptr);
    ~SubscriptionUpdates() override;

    // The subscriptions older than a day; with ids, those (the user asked for them now).
    void start(std::vector<std::string> ids = {});
    bool running() const { return m_running; }

signals:
    // problems: one line for each subscription that could not be refreshed, naming it.
    void finished(bool newDates, const QStringList &problems);

private:
    std::string m_eventsPath;
    HttpClientMaker m_http;
    CalDavServices m_caldav;
    std::atomic<bool> m_cancelled {false};
    std::thread m_thread;
    bool m_running = false;
};

} // namespace solnea
