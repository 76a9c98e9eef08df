// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/caldavclient.h"
#include "platform/secretstore.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace solnea {

struct Subscription;

// What CalDAV subscriptions need beside the HTTP client: the client that speaks CalDAV and the
// keyring, both from the part that carries the network.
struct CalDavServices {
    CalDavClientMaker client;
    SecretStoreMaker secrets;
    // A password given for this run only (--password-stdin), before the keyring's, for the server
    // and user of passwordFor alone.
    std::optional<std::string> password;
    std::optional<SecretKey> passwordFor;
};

// "https://dav.example.org:8443" of an address: the keyring's name for the server, without the
// user part or the path.
std::string calDavServer(const std::string &url);
// The address without its user part ("https://alice@dav.example/" → "https://dav.example/");
// user and password, when given, get what it held.
std::string withoutUserPart(const std::string &url, std::string *user = nullptr, bool *hadPassword = nullptr);

struct CalDavRefresh {
    bool updated = false;
    bool unchanged = false;
    bool cancelled = false; // ended by the flag: nothing learnt
    std::string problem; // when neither; never names the address or the user
    std::size_t events = 0;
    std::vector<std::string> warnings;
};

// A CalDAV subscription's copy brought up to date: its resources kept in statePath, the calendar
// they make written to copyPath through the events store's read-back check. Anything that fails
// leaves both files as they were.
CalDavRefresh refreshCalDav(HttpClient &http, const CalDavServices &services, const Subscription &s,
    const std::string &copyPath, const std::string &statePath, int thisYear,
    const std::atomic<bool> *cancelled = nullptr);

// The password of that server and user: the one given for this run, else the keyring's; nullopt
// with problem when neither has one.
std::optional<std::string> calDavPassword(
    const CalDavServices &services, const SecretKey &key, std::string &problem);

// After a CalDAV subscription is gone: its password out of the keyring, unless another of
// remaining is on the same server as the same user. What the keyring could not do is said on err.
void forgetCalDavPassword(const CalDavServices &services, const Subscription &gone,
    const std::vector<Subscription> &remaining, std::ostream &err);

// The one way the command and 予定… take a subscription away: removeSubscription(), then for a
// CalDAV one its password (forgetCalDavPassword(), said on err). False after error.
bool removeSubscriptionWithPassword(const std::string &folder, const std::string &name,
    const CalDavServices &services, std::string &error, std::ostream &err);

// The year a refresh at now centres its range on: the local one.
int calDavYear(std::int64_t now);

// The state file beside a subscription's copy: subscriptions/<id>.caldav.
std::string calDavStatePath(const std::string &copyPath);

} // namespace solnea
