// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ruleset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solnea {

// A whole decimal number with an optional sign that fits 32 bits; nullopt for anything else.
std::optional<std::int32_t> parseInt32(std::string_view text);

struct CommandWords;

// The numbers and the rules of a calendar command (--rules law|classic, the operands). error
// holds a one-line Japanese message when the words cannot be used.
struct CalendarArguments {
    RuleSet rules = RuleSet::Law;
    std::vector<std::int32_t> numbers;
    std::string error;
};

// names: what each positional number is, e.g. {"年", "月"}; required: how many must be given.
CalendarArguments parseCalendarArguments(
    const CommandWords &words, const std::vector<std::string> &names, std::size_t required);

} // namespace solnea
