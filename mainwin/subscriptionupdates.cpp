// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/subscriptionupdates.h"

#include "events/eventfilelocation.h"
#include "events/subscriptionrefresh.h"

#include <QMetaObject>

#include <ctime>

namespace solnea {

// Runs one refresh at a time on a worker thread and reports back on the thread this object lives
// in. start() hands over the ids; the worker gathers the reports and queues a call that clears
// m_running and emits finished(). The worker itself never touches m_running, while m_cancelled is
// atomic because both threads use it.
SubscriptionUpdates::SubscriptionUpdates(
    std::string eventsPath, HttpClientMaker http, CalDavServices caldav, QObject *parent)
    : QObject(parent)
    , m_eventsPath(std::move(eventsPath))
    , m_http(std::move(http))
    , m_caldav(std::move(caldav))
{ }

SubscriptionUpdates::~SubscriptionUpdates()
{
    // Must be set before the join, which waits for a worker that still uses this object's members.
    m_cancelled = true;
    // Its last word, queued to this object, goes with it.
    if (m_thread.joinable())
        m_thread.join();
}

void SubscriptionUpdates::start(std::vector<std::string> ids)
{
    if (m_running || !m_http)
        return;
    // Assigning to a std::thread that is still joinable ends the program, so even one that has run
    // out is joined first.
    if (m_thread.joinable())
        m_thread.join(); // the last one, ended
    m_running = true;
    m_thread = std::thread([this, ids = std::move(ids)] {
        const std::vector<RefreshReport> reports = ids.empty()
            ? refreshDueSubscriptions(m_eventsPath, m_http, nullptr, &m_cancelled, &m_caldav)
            : refreshSubscriptions(subscriptionFolder(m_eventsPath), ids, m_http,
                std::int64_t(std::time(nullptr)), &m_cancelled, &m_caldav);
        bool newDates = false;
        QStringList problems;
        for (const RefreshReport &r : reports) {
            newDates = newDates || r.result == RefreshResult::Updated;
            if (r.result == RefreshResult::KeptOld || r.result == RefreshResult::Failed)
                problems << QString::fromStdString(r.text());
        }
        QMetaObject::invokeMethod(
            this,
            [this, newDates, problems] {
                m_running = false;
                emit finished(newDates, problems);
            },
            Qt::QueuedConnection);
    });
}

} // namespace solnea
