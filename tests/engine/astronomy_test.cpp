// SPDX-License-Identifier: GPL-3.0-or-later
// The instants the old calendar rests on, against published values.
#include "engine/astronomy.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>

using namespace solnea;

namespace {

constexpr double kMinute = 1.0 / 1440.0;

struct Instant {
    std::int32_t year, month, day, hour, minute;
    double second = 0;
};

// Julian Day of a clock reading in a zone hoursAhead of UTC.
double julianDay(const Instant &i, double hoursAhead)
{
    return static_cast<double>(julianDayNumber(i.year, i.month, i.day)) - 0.5
        + (i.hour - hoursAhead + (i.minute + i.second / 60.0) / 60.0) / 24.0;
}

struct PublishedInstant {
    const char *what;
    Instant when;
    double hoursAhead; // 0 for UTC, 9 for JST
};

void PrintTo(const PublishedInstant &p, std::ostream *os)
{
    *os << p.what;
}

class NewMoonInstant : public ::testing::TestWithParam<PublishedInstant>
{
};

TEST_P(NewMoonInstant, FallsWithinAMinuteOfThePublishedInstant)
{
    const PublishedInstant p = GetParam();
    const double published = julianDay(p.when, p.hoursAhead);
    const double computed = universalJd(newMoonJde(lunationNear(published)));
    EXPECT_NEAR(computed, published, kMinute) << (computed - published) * 1440 << " min";
}

// Eclipse new moons (UTC, to the minute) and the two month starts that lie minutes from JST midnight.
INSTANTIATE_TEST_SUITE_P(Published, NewMoonInstant,
    ::testing::Values(PublishedInstant {"2026-02-17 annular eclipse", {2026, 2, 17, 12, 1}, 0},
        PublishedInstant {"2024-04-08 total eclipse", {2024, 4, 8, 18, 21}, 0},
        PublishedInstant {"2017-08-21 total eclipse", {2017, 8, 21, 18, 30}, 0},
        PublishedInstant {"2017-02-26, 23:58 JST", {2017, 2, 26, 14, 58}, 0},
        PublishedInstant {"2012-06-20, 00:02 JST", {2012, 6, 19, 15, 2}, 0},
        PublishedInstant {"2019-11-27, 00:06 JST", {2019, 11, 26, 15, 6}, 0}));

TEST(NewMoon, ReproducesTheWorkedExampleInDynamicalTime)
{
    // 1977 February new moon, lunation -283: JDE 2443192.65118 (1977-02-18 3h37m42s TD).
    EXPECT_NEAR(newMoonJde(-283), 2443192.65118, 2.0 / 86400);
}

struct PublishedPhase {
    PublishedInstant instant;
    MoonPhase phase;
};

void PrintTo(const PublishedPhase &p, std::ostream *os)
{
    *os << p.instant.what;
}

class MoonPhaseInstant : public ::testing::TestWithParam<PublishedPhase>
{
};

TEST_P(MoonPhaseInstant, FallsWithinTwoMinutesOfThePublishedInstant)
{
    const PublishedPhase p = GetParam();
    const double published = julianDay(p.instant.when, p.instant.hoursAhead);
    const std::int32_t k = lunationNear(published - 0.25 * 29.530588861 * static_cast<int>(p.phase));
    const double computed = universalJd(moonPhaseJde(k, p.phase));
    EXPECT_NEAR(computed, published, 2 * kMinute) << (computed - published) * 1440 << " min";
}

// Full moons of lunar eclipses and quarters that fall an hour or two after JST midnight (UTC).
INSTANTIATE_TEST_SUITE_P(Published, MoonPhaseInstant,
    ::testing::Values(
        PublishedPhase {{"2025-03-14 full, total eclipse", {2025, 3, 14, 6, 55}, 0}, MoonPhase::Full},
        PublishedPhase {{"2022-11-08 full, total eclipse", {2022, 11, 8, 11, 2}, 0}, MoonPhase::Full},
        PublishedPhase {
            {"2025-03-06 first quarter, 01:32 JST", {2025, 3, 6, 16, 32}, 0}, MoonPhase::FirstQuarter},
        PublishedPhase {
            {"2025-02-20 last quarter, 02:32 JST", {2025, 2, 20, 17, 32}, 0}, MoonPhase::LastQuarter}));

TEST(MoonPhase, ReproducesTheWorkedExampleOfALastQuarter)
{
    // The first last quarter of 2044, k = 544.75: JDE 2467636.49186.
    EXPECT_NEAR(moonPhaseJde(544, MoonPhase::LastQuarter), 2467636.49186, 2.0 / 86400);
}

class SolarTermInstant : public ::testing::TestWithParam<PublishedInstant>
{
};

TEST_P(SolarTermInstant, FallsWithinAMinuteOfThePublishedInstant)
{
    const PublishedInstant p = GetParam();
    static constexpr std::array<std::pair<const char *, double>, 6> longitudes
        = {{{"小寒", 285}, {"春分", 0}, {"夏至", 90}, {"秋分", 180}, {"冬至", 270}, {"立春", 315}}};
    double longitude = -1;
    for (const auto &[name, degrees] : longitudes) {
        if (std::string_view(p.what).starts_with(name))
            longitude = degrees;
    }
    ASSERT_GE(longitude, 0) << p.what;
    const double published = julianDay(p.when, p.hoursAhead);
    const double computed = universalJd(solarLongitudeJde(p.when.year, longitude));
    EXPECT_NEAR(computed, published, kMinute) << (computed - published) * 1440 << " min";
}

// The 2008 almanac of the national observatory (JST, rounded to the minute) and the 2024/2026
// equinoxes and solstices (UTC, to the second).
INSTANTIATE_TEST_SUITE_P(Published, SolarTermInstant,
    ::testing::Values(PublishedInstant {"小寒 2008", {2008, 1, 6, 8, 25}, 9},
        PublishedInstant {"立春 2008", {2008, 2, 4, 20, 0}, 9},
        PublishedInstant {"春分 2008", {2008, 3, 20, 14, 48}, 9},
        PublishedInstant {"夏至 2008", {2008, 6, 21, 8, 59}, 9},
        PublishedInstant {"秋分 2008", {2008, 9, 23, 0, 45}, 9},
        PublishedInstant {"冬至 2008", {2008, 12, 21, 21, 4}, 9},
        PublishedInstant {"春分 2024", {2024, 3, 20, 3, 6, 21}, 0},
        PublishedInstant {"冬至 2024", {2024, 12, 21, 9, 20, 30}, 0},
        PublishedInstant {"春分 2026", {2026, 3, 20, 14, 45, 53}, 0},
        PublishedInstant {"夏至 2026", {2026, 6, 21, 8, 24, 26}, 0},
        PublishedInstant {"秋分 2026", {2026, 9, 23, 0, 5, 8}, 0},
        PublishedInstant {"冬至 2026", {2026, 12, 21, 20, 50, 9}, 0}));

TEST(SunApparentLongitude, IsTheTargetAtTheSolvedInstantForEveryTerm)
{
    for (std::int32_t year : {1873, 1950, 2033, 2200}) {
        for (int k = 0; k < 24; ++k) {
            const double longitude = sunApparentLongitude(solarLongitudeJde(year, 15.0 * k));
            const double off = std::remainder(longitude - 15.0 * k, 360.0);
            EXPECT_NEAR(off, 0.0, 1e-5) << year << " term " << k;
        }
    }
}

// The polynomial pieces are fitted to join: a wrong coefficient shows as a jump at a seam.
TEST(DeltaT, JoinsAtEachSeamOfThePolynomials)
{
    for (double seam : {1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2050.0, 2150.0}) {
        EXPECT_NEAR(deltaTSeconds(seam - 1e-9), deltaTSeconds(seam + 1e-9), 1.0) << seam;
    }
    EXPECT_NEAR(deltaTSeconds(2000.0), 63.86, 0.01);
}

} // namespace
