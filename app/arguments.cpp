// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/arguments.h"

#include "app/commandwords.h"

#include <charconv>
#include <limits>

namespace solnea {

// Turns the operand words of the calendar commands into 32-bit numbers and a rule set, or into one
// Japanese error message. parseCalendarArguments checks the operand count first, then passes each
// word to parseInt32; looksNumeric runs after a failure, to tell a number out of range from a word
// that is no number.
std::optional<std::int32_t> parseInt32(std::string_view text)
{
    // std::from_chars takes a minus but no plus, so the plus is removed here. The digit test after
    // it keeps "+-5" from passing as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters, so "12x" fails although from_chars read 12.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

namespace {

// "99999999999" gives true and so the out-of-range message; "5月" or a lone "-" gives false.
bool looksNumeric(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

// names must hold at least required entries, as the first missing operand picks its name by index.
CalendarArguments parseCalendarArguments(
    const CommandWords &words, const std::vector<std::string> &names, std::size_t required)
{
    CalendarArguments result;
    if (const std::string *name = words.value("--rules"))
        result.rules = ruleSetFromName(*name).value_or(RuleSet::Law);
    const std::vector<std::string> &positional = words.operands;
    if (positional.size() < required) {
        // With required 2 and one operand, names[1] is reported.
        result.error = names[positional.size()] + "を指定してください";
        return result;
    }
    if (positional.size() > names.size()) {
        result.error = "引数が多すぎます: " + positional[names.size()];
        return result;
    }
    for (std::size_t i = 0; i < positional.size(); ++i) {
        const auto value = parseInt32(positional[i]);
        if (!value) {
            result.error = looksNumeric(positional[i])
                ? names[i] + "が32ビットの範囲を超えています: " + positional[i]
                : names[i] + "は整数で指定してください: " + positional[i];
            return result;
        }
        // After a later bad word the earlier numbers stay in the result, so callers test error
        // first.
        result.numbers.push_back(*value);
    }
    return result;
}

} // namespace solnea
