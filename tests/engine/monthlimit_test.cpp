// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/monthlimit.h"

#include <gtest/gtest.h>

#include <limits>

using namespace solnea;

namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

struct LimitCase {
    std::int32_t year;
    std::optional<std::int32_t> lastMonth;
};

void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.year;
}

class LastMonthThatFits : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(LastMonthThatFits, IsTheEdgeOfWhatTheEngineBuilds)
{
    const LimitCase c = GetParam();
    EXPECT_EQ(lastMonthThatFits(c.year), c.lastMonth);
    if (!c.lastMonth)
        return;
    MonthTable table;
    EXPECT_EQ(buildMonthTable(c.year, *c.lastMonth, table), TableStatus::Ok);
    if (*c.lastMonth < kInt32Max) {
        EXPECT_EQ(buildMonthTable(c.year, *c.lastMonth + 1, table), TableStatus::Overflow);
    }
}

// 2011: 734,503 days before it; every month past 12 adds a February of 28 days, so the limit is
// 13 + (INT32_MAX - 734503 - 365 - 30) / 28, months past 12 having 30 days themselves. Year 0 and negative
// years add no whole years.
INSTANTIATE_TEST_SUITE_P(Years, LastMonthThatFits,
    ::testing::Values(LimitCase {2011, 13 + (kInt32Max - 734503 - 365 - 30) / 28},
        LimitCase {0, 13 + (kInt32Max - 366 - 30) / 29}, LimitCase {-40, 13 + (kInt32Max - 366 - 30) / 29},
        LimitCase {5879610, 6}, LimitCase {5879611, std::nullopt},
        LimitCase {std::numeric_limits<std::int32_t>::max(), std::nullopt}));

} // namespace
