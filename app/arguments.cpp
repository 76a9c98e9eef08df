// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/arguments.h"

#include <charconv>
#include <limits>

namespace solnea {

std::optional<std::int32_t> parseInt32(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

namespace {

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

CalendarArguments parseCalendarArguments(
    const std::vector<std::string> &args, const std::vector<std::string> &names, std::size_t required)
{
    CalendarArguments result;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        std::string ruleName;
        if (a == "--") {
            // Whatever follows is positional, a negative year too.
            positional.insert(positional.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        }
        if (a == "--rules") {
            if (i + 1 >= args.size()) {
                result.error = "--rules の後に law か classic を指定してください";
                return result;
            }
            ruleName = args[++i];
        } else if (a.rfind("--rules=", 0) == 0) {
            ruleName = a.substr(8);
        } else if (a.size() > 1 && a[0] == '-' && !looksNumeric(a)) {
            result.error = "不明なオプションです: " + a;
            return result;
        } else {
            positional.push_back(a);
            continue;
        }
        const auto rules = ruleSetFromName(ruleName);
        if (!rules) {
            result.error = "祝日の規則は law か classic です: " + ruleName;
            return result;
        }
        result.rules = *rules;
    }
    if (positional.size() < required || positional.size() > names.size()) {
        result.error = positional.size() < required ? "引数が足りません（solnea --help で使い方を表示）"
                                                    : "引数が多すぎます（solnea --help で使い方を表示）";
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
        result.numbers.push_back(*value);
    }
    return result;
}

} // namespace solnea
