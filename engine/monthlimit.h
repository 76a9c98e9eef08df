// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/calendar.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace solnea {

// The highest month number whose month table can be built in this year, or nullopt when not even
// January can (from July 5,879,610 on every day number is past 32 bits). Month numbers past 12
// count as Februaries, so the limit can lie far beyond 12; numbers of 1 or less fit whenever
// January does. Range: the answer lies in 1 .. INT32_MAX; monthFits falls once as the month grows
// from 1, so a binary search over that range finds the edge.
constexpr std::optional<std::int32_t> lastMonthThatFits(std::int32_t year)
{
    if (!monthFits(year, 1))
        return std::nullopt;
    std::int64_t fits = 1;
    std::int64_t fails = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    while (fails - fits > 1) {
        const std::int64_t middle = fits + (fails - fits) / 2;
        if (monthFits(year, static_cast<std::int32_t>(middle)))
            fits = middle;
        else
            fails = middle;
    }
    return static_cast<std::int32_t>(fits);
}

} // namespace solnea
