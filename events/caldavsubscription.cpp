// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/caldavsubscription.h"

#include "events/eventstore.h"
#include "events/icsreader.h"
#include "events/subscriptionchanges.h"
#include "events/subscriptionlist.h"
#include "platform/atomicwriter.h"

#include <libical/ical.h>

#include <cctype>
#include <ctime>
#include <sstream>

namespace solnea {

namespace {

// Where the authority of an address starts and ends; npos when it has no "scheme://".
std::pair<std::size_t, std::size_t> authority(const std::string &url)
{
    const std::size_t start = url.find("://");
    if (start == std::string::npos)
        return {std::string::npos, std::string::npos};
    // The search starts behind "://", whose slashes would otherwise end the authority at once. An
    // address without path, query or fragment ends with the text.
    const std::size_t end = url.find_first_of("/?#", start + 3);
    return {start + 3, end == std::string::npos ? url.size() : end};
}

std::string lower(std::string text)
{
    // Through unsigned char, because tolower is undefined for negative values, which bytes of
    // UTF-8 text can be as plain char.
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string withoutUserPart(const std::string &url, std::string *user, bool *hadPassword)
{
    const auto [start, end] = authority(url);
    if (hadPassword)
        *hadPassword = false;
    if (start == std::string::npos)
        return url;
    // The last '@' before the authority's end, so one inside the password stays in the user part
    // and one in the path is not taken for a separator.
    const std::size_t at = url.rfind('@', end - 1);
    if (at == std::string::npos || at < start)
        return url;
    const std::string userPart = url.substr(start, at - start);
    const std::size_t colon = userPart.find(':');
    // Without a colon find gives npos, and substr then takes the whole user part.
    if (user)
        *user = userPart.substr(0, colon);
    if (hadPassword)
        *hadPassword = colon != std::string::npos;
    return url.substr(0, start) + url.substr(at + 1);
}

// The server half of the keyring key: scheme, host and port in lower case, without user part or
// path. Calendars of one user on one server thus share one password. Storing, looking up and
// removing must all build the key with this function, or they miss each other.
std::string calDavServer(const std::string &url)
{
    const std::string plain = withoutUserPart(url);
    const auto [start, end] = authority(plain);
    if (start == std::string::npos)
        return plain;
    return lower(plain.substr(0, end));
}

// Expects remaining without the subscription that is gone; if it were still in there, it would
// match itself and the password would stay.
void forgetCalDavPassword(const CalDavServices &services, const Subscription &gone,
    const std::vector<Subscription> &remaining, std::ostream &err)
{
    if (gone.kind != "caldav" || !services.secrets)
        return;
    const SecretKey key {calDavServer(gone.address), gone.value("user")};
    // Another subscription with the same server and user still needs this password.
    for (const Subscription &s : remaining) {
        if (s.kind == "caldav" && calDavServer(s.address) == key.server && s.value("user") == key.user)
            return;
    }
    std::ostringstream said;
    const std::unique_ptr<SecretStore> store = services.secrets(said);
    // Starts with what opening the keyring reported, so the warning has a reason even when there
    // is no store.
    std::string error = said.str();
    const SecretStore::Outcome o = store ? store->remove(key, error) : SecretStore::Outcome::Unavailable;
    // NotFound is as good as removed: the password may have been given for single runs only and
    // never stored.
    if (o != SecretStore::Outcome::Done && o != SecretStore::Outcome::NotFound)
        err << "solnea: 注意: 鍵の保管庫からこの購読のパスワードを消せませんでした（" << error
            << "）。残っていれば、デスクトップの鍵の保管庫のアプリで消せます\n";
}

bool removeSubscriptionWithPassword(const std::string &folder, const std::string &name,
    const CalDavServices &services, std::string &error, std::ostream &err)
{
    // Copied before the removal, because the address and user that make up the key are no longer
    // in the list afterwards.
    Subscription gone;
    {
        SubscriptionList list(folder);
        std::string ignored;
        if (list.load(ignored)) {
            if (const Subscription *s = list.find(name))
                gone = *s;
        }
    }
    // The password goes only after the subscription has gone; a failed removal leaves both.
    if (!removeSubscription(folder, name, error))
        return false;
    SubscriptionList remaining(folder);
    std::string ignored;
    // If the list cannot be read, nobody can tell whether the password is still shared, so it
    // stays. The result is true all the same, since the subscription itself is removed.
    if (remaining.load(ignored))
        forgetCalDavPassword(services, gone, remaining.items(), err);
    return true;
}

int calDavYear(std::int64_t now)
{
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local {};
    ::localtime_r(&t, &local);
    // tm_year counts from 1900, so 126 means 2026. The year is that of the local time zone, which
    // matters around New Year.
    return local.tm_year + 1900;
}

// The state lies beside the calendar copy: "a/b.ics" gives "a/b.caldav". A name without that
// ending just gets ".caldav" added.
std::string calDavStatePath(const std::string &copyPath)
{
    const std::string stem = copyPath.size() > 4 && copyPath.compare(copyPath.size() - 4, 4, ".ics") == 0
        ? copyPath.substr(0, copyPath.size() - 4)
        : copyPath;
    return stem + ".caldav";
}

// A password given for this run comes before the keyring, but only if both server and user match,
// so it is not used for another account's subscription. On nullopt, problem holds the reason.
std::optional<std::string> calDavPassword(
    const CalDavServices &services, const SecretKey &key, std::string &problem)
{
    if (services.password && services.passwordFor && services.passwordFor->server == key.server
        && services.passwordFor->user == key.user)
        return services.password;
    if (!services.secrets) {
        problem = "パスワードを取り出す鍵の保管庫の部分がありません";
        return std::nullopt;
    }
    std::ostringstream said;
    const std::unique_ptr<SecretStore> store = services.secrets(said);
    if (!store) {
        // The store's own report if it made one, else a general sentence, so that problem is not
        // left empty.
        problem = said.str().empty() ? "鍵の保管庫を使えません" : said.str();
        return std::nullopt;
    }
    std::string password, error;
    switch (store->lookup(key, password, error)) {
    case SecretStore::Outcome::Done:
        return password;
    case SecretStore::Outcome::NotFound:
        problem = "鍵の保管庫にこの購読のパスワードがありません（solnea events refresh --password-stdin "
                  "で渡すか、"
                  "solnea events subscribe --caldav で登録し直してください）";
        break;
    case SecretStore::Outcome::Unavailable:
        problem = error + "。パスワードを取り出せません（solnea events refresh --password-stdin で渡せます）";
        break;
    case SecretStore::Outcome::Failed:
        problem = error;
        break;
    }
    return std::nullopt;
}

// Fetches one subscription into its calendar copy and its state file. An early return with neither
// updated nor unchanged set means failure or cancelling, with the reason in problem; the calendar
// copy is not written before the new data has been read successfully.
CalDavRefresh refreshCalDav(HttpClient &http, const CalDavServices &services, const Subscription &s,
    const std::string &copyPath, const std::string &statePath, int thisYear,
    const std::atomic<bool> *cancelled)
{
    CalDavRefresh result;
    const std::string user = s.value("user");
    std::optional<std::string> password
        = calDavPassword(services, {calDavServer(s.address), user}, result.problem);
    if (!password)
        return result;
    if (!services.client) {
        forgetSecret(*password);
        result.problem = "CalDAV で取得する部分がありません";
        return result;
    }
    const std::unique_ptr<CalDavClient> client = services.client(http, user, *password, thisYear);
    // Wiped as soon as the client is made, so the many returns below need not think of it.
    forgetSecret(*password);
    if (!client) {
        result.problem = "CalDAV で取得する部分がありません";
        return result;
    }
    client->setCancelled(cancelled);

    // The copy kept so far; without one (or one that cannot be read) everything is fetched anew.
    CalDavCopy copy;
    std::string kept, error;
    bool missing = false;
    // All three must hold: the state file was read, it exists, and its text can be parsed. Only
    // then is update asked for the changes since that copy.
    const bool haveCopy
        = readTextFile(statePath, kept, error, &missing) && !missing && readCopyText(kept, copy);
    const CalDavClient::Outcome o
        = haveCopy ? client->update(s.address, copy, error) : client->fetch(s.address, copy, error);
    if (o == CalDavClient::Outcome::Unauthorized) {
        result.problem = "サーバーがユーザー名かパスワードを受け付けませんでした";
        return result;
    }
    // Both end here with the copy and state on disk untouched, so the next refresh starts from the
    // same point.
    if (o == CalDavClient::Outcome::Failed || o == CalDavClient::Outcome::Cancelled) {
        result.cancelled = o == CalDavClient::Outcome::Cancelled;
        result.problem = error;
        return result;
    }
    bool copyMissing = false;
    std::string old;
    readTextFile(copyPath, old, error, &copyMissing);
    // Unchanged is enough only while the calendar file is there. If it has been deleted, it is
    // built again below from the copy, without fetching everything.
    if (o == CalDavClient::Outcome::Unchanged && !copyMissing) {
        result.unchanged = true;
        return result;
    }
    IcsReadResult read = readIcs(joinedCalendar(copy));
    if (!read.error.empty()) {
        result.problem = "サーバーの予定が読めません（" + read.error + "）";
        return result;
    }
    // Counted before the calendar is moved into the store; afterwards read.calendar is empty.
    result.events = static_cast<std::size_t>(
        icalcomponent_count_components(read.calendar.get(), ICAL_VEVENT_COMPONENT));
    result.warnings = std::move(read.warnings);
    EventStore store(copyPath);
    store.calendar() = EventCalendar(std::move(read.calendar));
    // Returning here leaves the old state file, so the next update asks again for the changes that
    // did not reach the calendar.
    if (!store.save(error)) {
        result.problem = error;
        return result;
    }
    // After the calendar: a copy left behind is brought up to date from its own token next time.
    AtomicWriter writer(statePath, FileAccess::Private);
    // Only a warning, because the events themselves are already saved and the refresh still counts
    // as updated.
    if (!writer.write(copyText(copy)))
        result.warnings.push_back(
            "CalDAV の写しの状態を書けませんでした（" + writer.reason() + "）。次の更新で取り直します");
    result.updated = true;
    return result;
}

} // namespace solnea
