// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/subscriptionchanges.h"

#include "events/subscriptionlist.h"

namespace solnea {

namespace {

// Locks before loading, so that what is read is what the later save replaces. Both fail through
// error, and load is not tried without the lock.
bool open(SubscriptionList &list, std::string &error)
{
    if (list.folder().empty() || list.folder() == "/subscriptions") {
        error = "購読を置く場所が分かりません（HOME も XDG_DATA_HOME もありません）";
        return false;
    }
    return list.lock(error) && list.load(error);
}

// Adds to the reason that list.save left in error, so the user also learns that the change did not
// take.
bool save(SubscriptionList &list, std::string &error)
{
    if (list.save(error))
        return true;
    error += "（購読の一覧は元のままです）";
    return false;
}

} // namespace

// Every check comes before list.add, and the id is handed out only once the list is saved.
std::optional<std::string> addSubscription(const std::string &folder, const std::string &address,
    const std::optional<std::string> &name, const std::optional<std::string> &colour, std::string &error)
{
    if (!fetchedAddress(address)) {
        error = "アドレスは https://、http://、webcal:// のどれかで始めてください: " + maskedAddress(address);
        return std::nullopt;
    }
    SubscriptionList list(folder);
    if (!open(list, error))
        return std::nullopt;
    for (const Subscription &s : list.items()) {
        // Compared in the form that is fetched, so two spellings leading to the same fetched
        // address count as one subscription.
        if (fetchedAddress(s.address) == fetchedAddress(address)) {
            error = "そのアドレスはもう「" + s.name + "」として購読しています";
            return std::nullopt;
        }
    }
    if (name && list.find(*name)) {
        error = "「" + *name + "」という購読はもうあります。別の名前を付けてください";
        return std::nullopt;
    }
    std::string host = maskedAddress(address);
    host = host.substr(host.find("://") + 3);
    host = host.substr(0, host.find('/'));
    Subscription &added = list.add(address, name.value_or(host.empty() ? "購読" : host), colour.value_or(""));
    // A name of the user's own is kept; else the calendar's own name is taken at the first fetch.
    if (name)
        added.setValue(kNamedByUser, "true");
    const std::string id = added.id;
    if (!save(list, error))
        return std::nullopt;
    return id;
}

// Fields left unset in change keep their values. Both refusals come before the first assignment,
// so a refused change alters nothing, and giving a subscription the name it already has is
// allowed.
bool changeSubscription(
    const std::string &folder, const std::string &name, const SubscriptionChange &change, std::string &error)
{
    SubscriptionList list(folder);
    if (!open(list, error))
        return false;
    Subscription *s = list.find(name);
    if (!s) {
        error = "その名前の購読はありません: " + name;
        return false;
    }
    if (change.name && *change.name != s->name && list.find(*change.name)) {
        error = "「" + *change.name + "」という購読はもうあります";
        return false;
    }
    if (change.enabled)
        s->enabled = *change.enabled;
    if (change.colour)
        s->colour = *change.colour;
    // Even an unchanged name given here is marked as the user's own.
    if (change.name) {
        s->name = *change.name;
        s->setValue(kNamedByUser, "true");
    }
    return save(list, error);
}

// An unknown name is an error, and the list is then not written.
bool removeSubscription(const std::string &folder, const std::string &name, std::string &error)
{
    SubscriptionList list(folder);
    if (!open(list, error))
        return false;
    if (!list.remove(name)) {
        error = "その名前の購読はありません: " + name;
        return false;
    }
    return save(list, error);
}

} // namespace solnea
