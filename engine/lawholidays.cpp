// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/lawholidays.h"

#include <limits>

namespace solnea {

namespace {

// Holds the national holiday law as rows of rule and year range, and computes the equinox dates
// those rows leave open. lawNationalDays walks the span from lawHolidays, keeps the rows whose
// month and years match, and gets the day of an Equinox row from lawEquinoxDay. Both year bounds
// are inclusive, and kNoEnd makes the upper test true for every year.
constexpr std::int32_t kNoEnd = std::numeric_limits<std::int32_t>::max();
using R = LawHoliday::Rule;

// A holiday that moved has one row per period, and the periods must not overlap or it would be
// marked twice: 海の日 is a Monday row to 2019, single dates in 2020 and 2021, then a Monday row
// again.
constexpr LawHoliday kTable[] = {
    {"元日", R::Date, 1, 1, 1949, kNoEnd},
    {"成人の日", R::Date, 1, 15, 1949, 1999},
    {"成人の日", R::Monday, 1, 2, 2000, kNoEnd},
    {"建国記念の日", R::Date, 2, 11, 1967, kNoEnd},
    {"天皇誕生日", R::Date, 2, 23, 2020, kNoEnd},
    {"春分の日", R::Equinox, 3, 0, 1949, kNoEnd},
    {"天皇誕生日", R::Date, 4, 29, 1949, 1988},
    {"みどりの日", R::Date, 4, 29, 1989, 2006},
    {"昭和の日", R::Date, 4, 29, 2007, kNoEnd},
    {"憲法記念日", R::Date, 5, 3, 1949, kNoEnd},
    {"みどりの日", R::Date, 5, 4, 2007, kNoEnd},
    {"こどもの日", R::Date, 5, 5, 1949, kNoEnd},
    {"海の日", R::Date, 7, 20, 1996, 2002},
    {"海の日", R::Monday, 7, 3, 2003, 2019},
    {"海の日", R::Date, 7, 23, 2020, 2020},
    {"海の日", R::Date, 7, 22, 2021, 2021},
    {"海の日", R::Monday, 7, 3, 2022, kNoEnd},
    {"山の日", R::Date, 8, 11, 2016, 2019},
    {"山の日", R::Date, 8, 10, 2020, 2020},
    {"山の日", R::Date, 8, 8, 2021, 2021},
    {"山の日", R::Date, 8, 11, 2022, kNoEnd},
    {"敬老の日", R::Date, 9, 15, 1966, 2002},
    {"敬老の日", R::Monday, 9, 3, 2003, kNoEnd},
    {"秋分の日", R::Equinox, 9, 0, 1948, kNoEnd},
    {"体育の日", R::Date, 10, 10, 1966, 1999},
    {"体育の日", R::Monday, 10, 2, 2000, 2019},
    {"スポーツの日", R::Date, 7, 24, 2020, 2020},
    {"スポーツの日", R::Date, 7, 23, 2021, 2021},
    {"スポーツの日", R::Monday, 10, 2, 2022, kNoEnd},
    {"文化の日", R::Date, 11, 3, 1948, kNoEnd},
    {"勤労感謝の日", R::Date, 11, 23, 1948, kNoEnd},
    {"天皇誕生日", R::Date, 12, 23, 1989, 2018},
    {"結婚の儀", R::Date, 4, 10, 1959, 1959},
    {"大喪の礼", R::Date, 2, 24, 1989, 1989},
    {"即位礼正殿の儀", R::Date, 11, 12, 1990, 1990},
    {"結婚の儀", R::Date, 6, 9, 1993, 1993},
    {"休日（祝日扱い）", R::Date, 5, 1, 2019, 2019},
    {"休日（祝日扱い）", R::Date, 10, 22, 2019, 2019},
};

// Rounds toward minus infinity where C++ division truncates: -31 / 4 gives -7, floorDiv gives -8.
// Years before 1980 need this.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Century years without a leap day from 0 up to y (y >= 0).
constexpr std::int64_t skippedLeapDays(std::int64_t y)
{
    return y / 100 - y / 400;
}

} // namespace

std::span<const LawHoliday> lawHolidays()
{
    return kTable;
}

std::int64_t lawEquinoxDay(std::int32_t year, std::int32_t month)
{
    // day = floor(A + 0.242194 (Y - 1980) - floor((Y - 1980) / 4)), A in millionths so the
    // arithmetic is exact. Range: |Y - 1980| < 2^32, 242194 * that < 2^50.
    const bool early = year <= 2099;
    // Any month other than 3 takes the September constants.
    const std::int64_t a = month == 3 ? (early ? 20843100 : 21851000) : (early ? 23248800 : 24248800);
    const std::int64_t d = static_cast<std::int64_t>(year) - 1980;
    // March 2024: d = 44, floor(31.499636) - 11 = 20.
    std::int64_t day = floorDiv(a + 242194 * d, 1000000) - floorDiv(d, 4);
    // For 2200 this adds (22 - 5) - (21 - 5) = 1.
    if (year > 2150) // each century year without a leap day moves the date one day later
        day += skippedLeapDays(year) - skippedLeapDays(2150);
    return day;
}

} // namespace solnea
