// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solnea {

// A calendar the user follows by its address: its last good copy is a calendar file of its own
// (subscriptions/<id>.ics), read like events.ics and shown beside it.
struct Subscription {
    std::string id; // the file name's stem, made once: [0-9a-f]{16}
    std::string name; // what every message and list calls it
    std::string colour; // "#rrggbb"
    std::string address; // secret: shown only through maskedAddress()
    std::string kind = "ics"; // how it is fetched
    bool enabled = true;
    std::string etag; // of the last good copy, for If-None-Match
    std::string lastModified; // likewise, for If-Modified-Since
    std::int64_t lastGood = 0; // when the copy was last known current (seconds since 1970), 0: never
    std::int64_t lastTry = 0;
    std::string problem; // of the last try; empty when it went well
    // Keys this version does not know, kept as they were.
    std::vector<std::pair<std::string, std::string>> other;

    // A value of other, empty when none.
    std::string value(std::string_view key) const;
    void setValue(std::string_view key, std::string value);
};

// The key of Subscription::other set when the user named it: the calendar's own name is taken
// at the first fetch only otherwise.
inline constexpr std::string_view kNamedByUser = "named-by-user";

// The list of subscriptions (subscriptions/list beside events.ics), readable by the user alone
// as it holds secret addresses. Read whole, changed in memory, written back whole through the
// atomic writer. A missing list is an empty one.
class SubscriptionList
{
public:
    // folder: subscriptionFolder() of the events file.
    explicit SubscriptionList(std::string folder);
    ~SubscriptionList();
    SubscriptionList(const SubscriptionList &) = delete;
    SubscriptionList &operator=(const SubscriptionList &) = delete;

    // Held from before load() to after save(), so two changes at once follow each other.
    bool lock(std::string &error);
    void unlock();
    bool load(std::string &error);
    bool save(std::string &error);

    std::vector<Subscription> &items() { return m_items; }
    const std::vector<Subscription> &items() const { return m_items; }
    Subscription *find(std::string_view name);
    Subscription *findId(std::string_view id);

    // A new entry's id, name (made unique: "家族 2") and colour (the next unused of a palette
    // when colour is empty); the caller sets the rest and saves.
    Subscription &add(std::string address, std::string name, std::string colour);
    bool remove(std::string_view name);

    const std::string &folder() const { return m_folder; }
    std::string listPath() const { return m_folder + "/list"; }
    std::string calendarPath(const Subscription &s) const { return m_folder + "/" + s.id + ".ics"; }

private:
    std::string m_folder;
    std::vector<Subscription> m_items;
    int m_lock = -1;
};

// The address with what makes it secret left out: "https://calendar.example.org/…". The scheme
// and host alone: secret addresses carry their key in the path or the query, some in the user part.
std::string maskedAddress(std::string_view address);

// webcal:// and webcals:// as https://; nullopt for an address that is neither http:// nor https://.
std::optional<std::string> fetchedAddress(std::string_view address);

// "#rgb", "#rrggbb" or a name of the palette ("red", "青" …) as "#rrggbb"; nullopt when unknown.
std::optional<std::string> parseColour(std::string_view text);
// "#rrggbb" as 0xffrrggbb; 0 when it is none.
std::uint32_t colourValue(std::string_view colour);

// Seconds since 1970 as the local "2027-01-04 09:30"; "なし" for 0.
std::string localTimeText(std::int64_t seconds);

// What the calendars say of a subscription's trouble, empty when there is none:
// "購読「家族」: 更新できません（…）。2027-01-04 09:30 に取得した予定を載せています".
std::string subscriptionTrouble(const Subscription &s, bool haveCopy);

// The words the palette knows, for messages: "red、orange、…".
std::string colourNames();

} // namespace solnea
