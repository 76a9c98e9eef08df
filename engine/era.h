// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace solnea {

enum class Era : std::uint8_t { Meiji, Taisho, Showa, Heisei, Reiwa };

struct EraYear {
    Era era = Era::Meiji;
    std::int32_t year = 0; // 1 is the first year (元年)
};

// The era year of a Gregorian date. Japan counts in the Gregorian calendar from 1873-01-01
// (明治6年); earlier dates get none. month 1..12, day 1..31.
constexpr std::optional<EraYear> eraOfDate(std::int32_t year, std::int32_t month, std::int32_t day)
{
    if (year < 1873)
        return std::nullopt;
    // Dates compared as yyyymmdd; year < 2^31 / 10^4 keeps that in 64 bits easily.
    const std::int64_t key = std::int64_t(year) * 10000 + month * 100 + day;
    if (key >= 20190501)
        return EraYear {Era::Reiwa, year - 2018};
    if (key >= 19890108)
        return EraYear {Era::Heisei, year - 1988};
    if (key >= 19261225)
        return EraYear {Era::Showa, year - 1925};
    if (key >= 19120730)
        return EraYear {Era::Taisho, year - 1911};
    return EraYear {Era::Meiji, year - 1867};
}

// "令和8年", "令和元年" (UTF-8).
std::string eraYearText(EraYear eraYear);

// "2026年（令和8年）5月": the era of the 1st of the month; "1872年5月" where there is none.
std::string monthTitleWithEra(std::int32_t year, std::int32_t month);

// The era years a month's days fall in: "令和8年", or both where an era begins inside it
// ("昭和64年・平成元年" for January 1989); empty before 1873.
std::string monthEraText(std::int32_t year, std::int32_t month);

// "1989年（昭和64年・平成元年）1月": like monthTitleWithEra, but naming both eras of a month
// that holds a change.
std::string monthTitleWithEras(std::int32_t year, std::int32_t month);

// The era that begins on this day (1989-01-08 平成, 2019-05-01 令和), if one does.
std::optional<EraYear> eraBeginningOn(std::int32_t year, std::int32_t month, std::int32_t day);

// The year's era text alone: "令和8年", "平成31年・令和元年"; empty before 1873.
std::string yearEraText(std::int32_t year);

// The era's name of the fiscal year from April of year: "令和9年度", by the era it ends in
// (令和元年度 from April 2019) unless that era's first year is the next one (昭和63年度 to
// March 1989). Empty before 1873.
std::string fiscalYearEraText(std::int32_t year);
// "2026年（令和8年）", both eras where the year holds a change ("2019年（平成31年・令和元年）").
std::string yearTitleWithEra(std::int32_t year);

// The year's 干支 (十干 and 十二支) by the civil year: "丁未" for 2027 (UTF-8); any year.
std::string yearStemBranch(std::int32_t year);

} // namespace solnea
