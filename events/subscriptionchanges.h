// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace solnea {

// What the commands and the 予定… dialog change in the list of subscriptions, each locked, read,
// changed and written back whole; error in Japanese, naming a subscription by its name alone.
// folder: subscriptionFolder() of the events file.

// A new subscription, not yet fetched; its id, or nullopt after error. name: the host's when
// none; colour: the next of the palette when none.
std::optional<std::string> addSubscription(const std::string &folder, const std::string &address,
    const std::optional<std::string> &name, const std::optional<std::string> &colour, std::string &error);

struct SubscriptionChange {
    std::optional<bool> enabled;
    std::optional<std::string> colour; // "#rrggbb"
    std::optional<std::string> name;
};
bool changeSubscription(
    const std::string &folder, const std::string &name, const SubscriptionChange &change, std::string &error);

// The subscription and its copy.
bool removeSubscription(const std::string &folder, const std::string &name, std::string &error);

} // namespace solnea
