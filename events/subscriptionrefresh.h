// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/httpclient.h"

#include <cstdint>
#include <string>
#include <vector>

namespace solnea {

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
    SubscriptionRefresher(std::string folder, HttpClient &client);

    // The ids of the enabled subscriptions whose copy is older than age seconds at now (or that
    // have none), in the list's order.
    std::vector<std::string> due(std::int64_t now, std::int64_t age) const;
    // The ids of every enabled subscription; a disabled one too when named.
    std::vector<std::string> all() const;

    RefreshReport refresh(const std::string &id, std::int64_t now);

private:
    std::string m_folder;
    HttpClient &m_client;
};

} // namespace solnea
