// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace solnea {

// Classic: one fixed key table for every year. Law: the holidays as enacted for each year.
enum class RuleSet { Law, Classic };

constexpr std::string_view ruleSetName(RuleSet rules)
{
    return rules == RuleSet::Law ? "law" : "classic";
}

constexpr std::optional<RuleSet> ruleSetFromName(std::string_view name)
{
    if (name == "law")
        return RuleSet::Law;
    if (name == "classic")
        return RuleSet::Classic;
    return std::nullopt;
}

} // namespace solnea
