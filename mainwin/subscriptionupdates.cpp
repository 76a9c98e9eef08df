// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/subscriptionupdates.h"

#include "events/eventfilelocation.h"
#include "events/subscriptionrefresh.h"

#include <QMetaObject>

#include <ctime>
#include <mutex>
#include <thread>

namespace solnea {

// Between the thread and the window: cleared when the window goes, so the thread's last word is
// dropped instead of reaching an object that is gone.
struct SubscriptionUpdates::Relay {
    std::mutex guard;
    SubscriptionUpdates *target = nullptr;
};

SubscriptionUpdates::SubscriptionUpdates(std::string eventsPath, HttpClientMaker http, QObject *parent)
    : QObject(parent)
    , m_eventsPath(std::move(eventsPath))
    , m_http(std::move(http))
    , m_relay(std::make_shared<Relay>())
{
    m_relay->target = this;
}

SubscriptionUpdates::~SubscriptionUpdates()
{
    const std::lock_guard lock(m_relay->guard);
    m_relay->target = nullptr;
}

void SubscriptionUpdates::start(std::vector<std::string> ids)
{
    if (m_running || !m_http)
        return;
    m_running = true;
    std::thread([relay = m_relay, path = m_eventsPath, http = m_http, ids = std::move(ids)] {
        const std::vector<RefreshReport> reports = ids.empty()
            ? refreshDueSubscriptions(path, http, nullptr)
            : refreshSubscriptions(subscriptionFolder(path), ids, http, std::int64_t(std::time(nullptr)));
        bool newDates = false;
        QStringList problems;
        for (const RefreshReport &r : reports) {
            newDates = newDates || r.result == RefreshResult::Updated;
            if (r.result == RefreshResult::KeptOld || r.result == RefreshResult::Failed)
                problems << QString::fromStdString(r.text());
        }
        const std::lock_guard lock(relay->guard);
        if (SubscriptionUpdates *target = relay->target) {
            QMetaObject::invokeMethod(
                target,
                [target, newDates, problems] {
                    target->m_running = false;
                    emit target->finished(newDates, problems);
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

} // namespace solnea
