// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/httpclient.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace solnea {

struct CalDavServices;

enum class RefreshResult {
    Updated, // a new copy was read and kept
    Unchanged, // the server said nothing changed (304), or sent the same calendar
    KeptOld, // it failed; the last good copy stays in use
    Failed, // it failed and there is no copy to show
};

struct RefreshReport {
    std::string id;
    std::string name;
    RefreshResult result = RefreshResult::Failed;
    std::string problem; // empty unless KeptOld or Failed; never names the address
    std::int64_t lastGood = 0;
    std::size_t events = 0; // of the copy kept, when Updated
    std::vector<std::string> warnings; // what the reader left out of the new copy

    // One line for the user: "家族: 更新しました（予定 12件）".
    std::string text() const;
};

// A copy older than this is fetched again by the daily run and the window's start: a little
// under a day, so the timer's next run is never skipped by a few minutes.
inline constexpr std::int64_t kSubscriptionAge = 23 * 3600;

// Fetches subscriptions into their copies (folder: subscriptionFolder() of the events file). A
// copy is replaced only by an answer that reads back as a calendar, through the store's own
// check and atomic write; anything else leaves it as it was and keeps the problem in the list.
// The list is locked only to read and to record each outcome, never while the network is waited
// for, so the window and the commands can change it meanwhile.
class SubscriptionRefresher
{
public:
    // cancelled: set by another thread, the fetch under way ends soon and records nothing.
    SubscriptionRefresher(
        std::string folder, HttpClient &client, const std::atomic<bool> *cancelled = nullptr);

    RefreshReport refresh(const std::string &id, std::int64_t now);

    // How CalDAV subscriptions are fetched; without it they are not (and say so).
    void setCalDav(const CalDavServices *services) { m_caldav = services; }

private:
    std::string m_folder;
    HttpClient &m_client;
    const std::atomic<bool> *m_cancelled;
    const CalDavServices *m_caldav = nullptr;
};

// The ids of the enabled subscriptions whose copy is older than age seconds at now (or that have
// none), in the list's order.
std::vector<std::string> dueSubscriptions(const std::string &folder, std::int64_t now, std::int64_t age);

// Each of ids refreshed, a few at a time, each with a client of its own from http; the reports
// in the order of ids. Without a client (the network part cannot be loaded) each records why.
// Once cancelled is set, what is under way ends soon and the rest is not begun.
std::vector<RefreshReport> refreshSubscriptions(const std::string &folder,
    const std::vector<std::string> &ids, const HttpClientMaker &http, std::int64_t now,
    const std::atomic<bool> *cancelled = nullptr, const CalDavServices *caldav = nullptr);

// The daily run's and the window's: the enabled subscriptions beside the events file whose copy
// is older than kSubscriptionAge, refreshed now; what failed said on err as a warning
// ("solnea: 注意: 家族: 更新できません…"). Nothing is loaded when nothing is due.
std::vector<RefreshReport> refreshDueSubscriptions(const std::string &eventsPath, const HttpClientMaker &http,
    std::ostream *err, const std::atomic<bool> *cancelled = nullptr, const CalDavServices *caldav = nullptr);

} // namespace solnea
