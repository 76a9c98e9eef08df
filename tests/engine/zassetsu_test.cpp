// SPDX-License-Identifier: GPL-3.0-or-later
// The 雑節 against published dates and, for every year 1900-2100, against a computation of their
// own: the Sun by the low-accuracy formulae of Meeus ch. 25 (about 0.01°, a quarter of an hour),
// ΔT from a coarse table, and the day cycle counted from 2024-01-01, a 甲子 day. Days whose
// instant lies so near a JST midnight that this rougher Sun cannot tell the day are left out.
#include "engine/zassetsu.h"

#include "engine/astronomy.h"
#include "engine/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

using namespace solnea;

namespace {

struct Published {
    std::int32_t year;
    Zassetsu kind;
    std::vector<std::pair<std::int32_t, std::int32_t>> dates; // every (month, day) of that kind
    std::int32_t fromMonth = 1, toMonth = 12; // the months looked at
};

void PrintTo(const Published &p, std::ostream *os)
{
    *os << p.year << ' ' << zassetsuName(p.kind);
}

class PublishedZassetsu : public ::testing::TestWithParam<Published>
{
};

TEST_P(PublishedZassetsu, FallsOnItsDays)
{
    const Published p = GetParam();
    ZassetsuYear year;
    ASSERT_EQ(zassetsuOfYear(p.year, year), p.year < 1900 ? KoyomiStatus::Estimate : KoyomiStatus::Computed);
    std::vector<std::pair<std::int32_t, std::int32_t>> found;
    for (const ZassetsuDate &d : year.dates()) {
        if (d.kind == p.kind && d.month >= p.fromMonth && d.month <= p.toMonth)
            found.emplace_back(d.month, d.day);
    }
    EXPECT_EQ(found, p.dates);
}

INSTANTIATE_TEST_SUITE_P(Tables, PublishedZassetsu,
    ::testing::Values(
        // 節分 on 2 February for the first time since 1897, and the last 4 February before.
        Published {2021, Zassetsu::Setsubun, {{2, 2}}}, Published {2025, Zassetsu::Setsubun, {{2, 2}}},
        Published {1984, Zassetsu::Setsubun, {{2, 4}}}, Published {1897, Zassetsu::Setsubun, {{2, 2}}},
        Published {2024, Zassetsu::Hachijuhachiya, {{5, 1}}},
        Published {2026, Zassetsu::Hachijuhachiya, {{5, 2}}},
        Published {2024, Zassetsu::Nihyakutoka, {{8, 31}}}, Published {2026, Zassetsu::Nihyakutoka, {{9, 1}}},
        Published {2024, Zassetsu::HiganStart, {{3, 17}, {9, 19}}},
        Published {2024, Zassetsu::HiganEnd, {{3, 23}, {9, 25}}},
        Published {2018, Zassetsu::Shanichi, {{3, 17}, {9, 23}}},
        Published {2024, Zassetsu::DoyoStart, {{7, 19}}, 7, 7},
        // Summer's 丑 days: two in 2024 and 2025, one in 2023.
        Published {2024, Zassetsu::DoyoOx, {{7, 24}, {8, 5}}, 7, 8},
        Published {2025, Zassetsu::DoyoOx, {{7, 19}, {7, 31}}, 7, 8},
        Published {2023, Zassetsu::DoyoOx, {{7, 30}}, 7, 8}));

// --- The computation of the test's own ---------------------------------------------------------

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr std::int64_t kKinoeNe = 2460311; // JDN of 2024-01-01, a 甲子 day

double roughSunLongitude(double jde)
{
    const double t = (jde - 2451545.0) / 36525.0;
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double m = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * kDegree;
    const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m)
        + (0.019993 - 0.000101 * t) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
    const double omega = (125.04 - 1934.136 * t) * kDegree;
    const double l = std::fmod(l0 + c - 0.00569 - 0.00478 * std::sin(omega), 360.0);
    return l < 0 ? l + 360 : l;
}

// ΔT in seconds, read off the published yearly values at 20-year steps and held beyond 2020 on a
// slope like the recent one; a minute off moves nothing here.
double roughDeltaT(double year)
{
    static const double table[] = {-2.8, 21.2, 24.3, 33.2, 50.5, 63.8, 69.4};
    const double i = (year - 1900) / 20;
    if (i <= 0)
        return table[0];
    if (i >= 6)
        return table[6] + (year - 2020) * 0.6;
    const int k = static_cast<int>(i);
    return table[k] + (table[k + 1] - table[k]) * (i - k);
}

struct RoughDay {
    std::int64_t jdn;
    bool doubtful; // within the tolerance of midnight JST
};

RoughDay roughDayOfLongitude(std::int32_t year, double longitude)
{
    const double part = longitude >= 285 ? longitude - 360 : longitude;
    double lo = 2451623.8 + 365.2422 * (year - 2000) + part / 360 * 365.2422 - 5;
    double hi = lo + 10;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        double d = std::fmod(roughSunLongitude(mid) - longitude + 540.0, 360.0) - 180.0;
        (d < 0 ? lo : hi) = mid;
    }
    const double jstJd = lo - roughDeltaT(year) / 86400 + 9.0 / 24 + 0.5;
    const double dayPart = jstJd - std::floor(jstJd);
    const double tolerance = 40.0 / 1440;
    return {static_cast<std::int64_t>(std::floor(jstJd)), dayPart < tolerance || dayPart > 1 - tolerance};
}

std::int64_t cycle(std::int64_t jdn, std::int64_t n)
{
    return ((jdn - kKinoeNe) % n + n) % n;
}

// One 雑節 of a year as the test computes it: the days it may fall on.
struct Expected {
    Zassetsu kind;
    std::set<std::int64_t> days;
};

void addShifted(std::vector<Expected> &out, Zassetsu kind, const RoughDay &base, std::int64_t shift)
{
    Expected e {kind, {base.jdn + shift}};
    if (base.doubtful)
        e.days = {base.jdn + shift - 1, base.jdn + shift, base.jdn + shift + 1};
    out.push_back(e);
}

std::vector<Expected> roughZassetsu(std::int32_t year)
{
    std::vector<Expected> out;
    const RoughDay risshun = roughDayOfLongitude(year, 315);
    addShifted(out, Zassetsu::Setsubun, risshun, -1);
    addShifted(out, Zassetsu::Hachijuhachiya, risshun, 87);
    addShifted(out, Zassetsu::Nihyakutoka, risshun, 209);
    addShifted(out, Zassetsu::Nihyakuhatsuka, risshun, 219);
    for (double equinox : {0.0, 180.0}) {
        const RoughDay e = roughDayOfLongitude(year, equinox);
        addShifted(out, Zassetsu::HiganStart, e, -3);
        addShifted(out, Zassetsu::HiganEnd, e, 3);
        // The 戊 day nearest the instant (for a 癸 equinox day, noon divides); a doubtful day or
        // an instant near noon of a 癸 day may go either way.
        Expected s {Zassetsu::Shanichi, {}};
        for (std::int64_t d = e.jdn - 6; d <= e.jdn + 6; ++d) {
            if (cycle(d, 10) == 4 && std::abs(d - e.jdn) <= 5)
                s.days.insert(d);
        }
        if (s.days.size() == 2 && !e.doubtful) {
            // Both are five days off: the instant decides; keep both when it is near noon.
            double lo = 2451623.8 + 365.2422 * (year - 2000) + equinox / 360 * 365.2422 - 5, hi = lo + 10;
            for (int i = 0; i < 60; ++i) {
                const double mid = (lo + hi) / 2;
                (std::fmod(roughSunLongitude(mid) - equinox + 540.0, 360.0) - 180.0 < 0 ? lo : hi) = mid;
            }
            const double jstJd = lo - roughDeltaT(year) / 86400 + 9.0 / 24 + 0.5;
            const double part = jstJd - std::floor(jstJd);
            if (std::abs(part - 0.5) > 40.0 / 1440)
                s.days = {part < 0.5 ? *s.days.begin() : *s.days.rbegin()};
        } else if (s.days.size() == 1 && e.doubtful) {
            for (std::int64_t d = e.jdn - 6; d <= e.jdn + 6; ++d) {
                if (cycle(d, 10) == 4)
                    s.days.insert(d);
            }
        }
        out.push_back(s);
    }
    addShifted(out, Zassetsu::Nyubai, roughDayOfLongitude(year, 80), 0);
    addShifted(out, Zassetsu::Hangesho, roughDayOfLongitude(year, 100), 0);
    for (double start : {297.0, 27.0, 117.0, 207.0}) {
        const RoughDay first = roughDayOfLongitude(year, start);
        const RoughDay next = roughDayOfLongitude(year, start + 18);
        addShifted(out, Zassetsu::DoyoStart, first, 0);
        for (std::int64_t d = first.jdn - 1; d <= next.jdn; ++d) {
            if (cycle(d, 12) != 1)
                continue;
            const bool inside = d >= first.jdn && d < next.jdn;
            const bool edge = (first.doubtful && d <= first.jdn) || (next.doubtful && d >= next.jdn - 1);
            if (inside && !edge)
                out.push_back({Zassetsu::DoyoOx, {d}});
            else if (edge)
                out.push_back({Zassetsu::DoyoOx, {d, -1}}); // may or may not be there
        }
    }
    return out;
}

TEST(ZassetsuAcrossTheYears, AgreeWithAnIndependentSunDayByDay)
{
    int checked = 0, doubtful = 0;
    for (std::int32_t year = 1900; year <= 2100; ++year) {
        ZassetsuYear computed;
        ASSERT_EQ(zassetsuOfYear(year, computed), KoyomiStatus::Computed);
        std::multimap<Zassetsu, std::int64_t> got;
        for (const ZassetsuDate &d : computed.dates())
            got.emplace(d.kind, julianDayNumber(year, d.month, d.day));
        for (const Expected &e : roughZassetsu(year)) {
            const bool optional = e.days.count(-1) != 0;
            auto [from, to] = got.equal_range(e.kind);
            auto match = from;
            while (match != to && !e.days.count(match->second))
                ++match;
            if (e.days.size() > 1)
                ++doubtful;
            else
                ++checked;
            if (match == to) {
                EXPECT_TRUE(optional)
                    << year << ' ' << zassetsuName(e.kind) << " expected near JDN " << *e.days.rbegin();
                continue;
            }
            got.erase(match);
        }
        for (const auto &[kind, jdn] : got)
            ADD_FAILURE() << year << ' ' << zassetsuName(kind) << " on JDN " << jdn << " has no counterpart";
    }
    // Nearly every day is told apart by the rough Sun; the doubtful ones are the exception.
    EXPECT_GT(checked, 20 * 201);
    EXPECT_LT(doubtful, checked / 20);
}

TEST(ZassetsuRange, EstimatesAndLimitsFollowTheOldCalendar)
{
    ZassetsuYear year;
    EXPECT_EQ(zassetsuOfYear(1873, year), KoyomiStatus::Estimate);
    EXPECT_EQ(zassetsuOfYear(2200, year), KoyomiStatus::Estimate);
    EXPECT_EQ(zassetsuOfYear(1872, year), KoyomiStatus::OutOfRange);
    EXPECT_EQ(zassetsuOfYear(2201, year), KoyomiStatus::OutOfRange);
}

TEST(SexagenaryCycle, KnownDays)
{
    EXPECT_EQ(sexagenaryOfDay(julianDayNumber(2024, 1, 1)), 0); // 甲子
    EXPECT_EQ(sexagenaryOfDay(julianDayNumber(2000, 1, 1)), 54); // 戊午
}

} // namespace
