// SPDX-License-Identifier: GPL-3.0-or-later
// 一粒万倍日 and 天赦日 against the dates the almanac makers published: a calendar maker's list of
// every one in 2026, a monthly almanac's for February to April 2024 and for October 2023, and the
// days of 2024 and 2025 announced as both at once.
#include "engine/daynotes.h"
#include "engine/kichijitsu.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace solnea;

namespace {

struct Published {
    std::int32_t year;
    std::int32_t month;
    std::vector<std::int32_t> ichiryumanbai; // every one of the month
    std::vector<std::int32_t> tensha; // every one of the month
};

void PrintTo(const Published &p, std::ostream *os)
{
    *os << p.year << '-' << p.month;
}

class PublishedKichijitsu : public ::testing::TestWithParam<Published>
{
};

TEST_P(PublishedKichijitsu, FallOnTheirDays)
{
    const Published &p = GetParam();
    KichijitsuMonth m;
    ASSERT_EQ(kichijitsuOfMonth(p.year, p.month, m), KoyomiStatus::Computed);
    std::vector<std::int32_t> ichiryumanbai, tensha;
    for (std::int32_t d = 1; d <= m.dayCount; ++d) {
        if (m.days[static_cast<std::size_t>(d)].ichiryumanbai)
            ichiryumanbai.push_back(d);
        if (m.days[static_cast<std::size_t>(d)].tensha)
            tensha.push_back(d);
    }
    EXPECT_EQ(ichiryumanbai, p.ichiryumanbai);
    EXPECT_EQ(tensha, p.tensha);
}

INSTANTIATE_TEST_SUITE_P(Almanacs, PublishedKichijitsu,
    ::testing::Values(Published {2026, 1, {1, 2, 5, 14, 17, 26, 29}, {}},
        Published {2026, 2, {8, 13, 20, 25}, {}}, Published {2026, 3, {4, 5, 12, 17, 24, 29}, {5}},
        Published {2026, 4, {8, 11, 20, 23}, {}}, Published {2026, 5, {2, 5, 6, 17, 18, 29, 30}, {4, 20}},
        Published {2026, 6, {12, 13, 24, 25}, {}}, Published {2026, 7, {6, 7, 10, 19, 22, 31}, {19}},
        Published {2026, 8, {3, 13, 18, 25, 30}, {}}, Published {2026, 9, {6, 7, 14, 19, 26}, {}},
        Published {2026, 10, {1, 11, 14, 23, 26}, {1}}, Published {2026, 11, {4, 7, 8, 19, 20}, {}},
        Published {2026, 12, {1, 2, 15, 16, 27, 28}, {16}}, Published {2024, 2, {7, 12, 19, 24}, {}},
        Published {2024, 3, {2, 10, 15, 22, 27}, {15}}, Published {2024, 4, {3, 6, 9, 18, 21, 30}, {}},
        Published {2023, 10, {5, 15, 18, 27, 30}, {17}}));

// The days announced as 天赦日 and 一粒万倍日 at once.
TEST(Kichijitsu, BothAtOnce)
{
    for (const auto [year, month, day] : {std::array {2024, 1, 1}, std::array {2024, 3, 15},
             std::array {2024, 7, 29}, std::array {2024, 12, 26}, std::array {2025, 12, 21}}) {
        KichijitsuMonth m;
        ASSERT_NE(kichijitsuOfMonth(year, month, m), KoyomiStatus::OutOfRange);
        EXPECT_TRUE(m.days[static_cast<std::size_t>(day)].tensha) << year << '-' << month << '-' << day;
        EXPECT_TRUE(m.days[static_cast<std::size_t>(day)].ichiryumanbai)
            << year << '-' << month << '-' << day;
    }
}

// Every year the almanac covers: the 節月 run 0..11 in order across the year's months, one
// change a month; 天赦日 come five to seven times a year, 一粒万倍日 about every sixth day.
TEST(Kichijitsu, EveryYearsShape)
{
    for (std::int32_t year = 1873; year <= 2200; ++year) {
        int tensha = 0, ichiryumanbai = 0;
        std::int32_t previous = 10; // 子月 ends the year before
        for (std::int32_t month = 1; month <= 12; ++month) {
            KichijitsuMonth m;
            ASSERT_NE(kichijitsuOfMonth(year, month, m), KoyomiStatus::OutOfRange) << year;
            int changes = 0;
            for (std::int32_t d = 1; d <= m.dayCount; ++d) {
                const KichijitsuDay &day = m.days[static_cast<std::size_t>(d)];
                if (day.setsuMonth != previous) {
                    EXPECT_EQ(day.setsuMonth, (previous + 1) % 12) << year << '-' << month << '-' << d;
                    EXPECT_TRUE(d >= 3 && d <= 10) << year << '-' << month << '-' << d;
                    ++changes;
                }
                previous = day.setsuMonth;
                tensha += day.tensha;
                ichiryumanbai += day.ichiryumanbai;
            }
            EXPECT_EQ(changes, 1) << year << '-' << month;
        }
        EXPECT_TRUE(tensha >= 4 && tensha <= 7) << year << ": " << tensha;
        EXPECT_TRUE(ichiryumanbai >= 55 && ichiryumanbai <= 68) << year << ": " << ichiryumanbai;
    }
}

TEST(Kichijitsu, OutsideTheAlmanac)
{
    KichijitsuMonth m;
    m.dayCount = 99;
    EXPECT_EQ(kichijitsuOfMonth(1872, 12, m), KoyomiStatus::OutOfRange);
    EXPECT_EQ(kichijitsuOfMonth(2201, 1, m), KoyomiStatus::OutOfRange);
    EXPECT_EQ(kichijitsuOfMonth(2026, 13, m), KoyomiStatus::OutOfRange);
    EXPECT_EQ(m.dayCount, 99); // untouched
    EXPECT_EQ(kichijitsuOfMonth(1873, 1, m), KoyomiStatus::Estimate);
    EXPECT_EQ(kichijitsuName(Kichijitsu::Tensha), "天赦日");
    EXPECT_EQ(kichijitsuName(Kichijitsu::Ichiryumanbai), "一粒万倍日");
}

} // namespace

// As a notes group: each day's 吉日 by name, 天赦日 first, and nothing when not asked for.
TEST(Kichijitsu, AsNotesOfTheDay)
{
    const MonthNotes march = notesOfMonth(2026, 3, NoteGroups {false, false, false, true});
    EXPECT_EQ(march.days[5].kichijitsu, (std::vector<std::string> {"天赦日", "一粒万倍日"}));
    EXPECT_EQ(march.days[4].kichijitsu, (std::vector<std::string> {"一粒万倍日"}));
    EXPECT_TRUE(march.days[6].kichijitsu.empty());
    EXPECT_TRUE(notesOfMonth(2026, 3, NoteGroups::all()).days[5].kichijitsu.empty());
    EXPECT_TRUE(notesOfMonth(1850, 3, NoteGroups {false, false, false, true}).days[5].kichijitsu.empty());
}
