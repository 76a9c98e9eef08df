// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 雑節 of a year, as JST days, from the Sun's longitude (astronomy.h):
//
//     ZassetsuYear z;
//     if (zassetsuOfYear(2026, z) != KoyomiStatus::OutOfRange)
//         for (const ZassetsuDate &d : z.dates())  // in date order
//             zassetsuName(d.kind);                 // "節分", "土用の丑の日", …
//
// Years 1900-2100 are computed; 1873-1899 and 2101-2200 come back as Estimate like the old
// calendar (ΔT and the theories are extrapolated there); anything else is OutOfRange.

#include "engine/koyomi.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace solnea {

enum class Zassetsu : std::uint8_t {
    Setsubun, // the day before 立春
    HiganStart, // 春分/秋分 - 3 days
    HiganEnd, // 春分/秋分 + 3 days
    Shanichi, // the 戊 day nearest 春分/秋分
    Hachijuhachiya, // 立春 + 87 days
    Nyubai, // 80°
    Hangesho, // 100°
    DoyoStart, // 27°, 117°, 207°, 297°
    DoyoOx, // every 丑 day of a 土用
    Nihyakutoka, // 立春 + 209 days
    Nihyakuhatsuka, // 立春 + 219 days
};

std::string_view zassetsuName(Zassetsu kind);

struct ZassetsuDate {
    std::int32_t month = 0;
    std::int32_t day = 0;
    Zassetsu kind = Zassetsu::Setsubun;
};

class ZassetsuYear
{
public:
    std::span<const ZassetsuDate> dates() const
    {
        return {m_dates.data(), static_cast<std::size_t>(m_count)};
    }
    void add(const ZassetsuDate &d);

private:
    // 1 + 4 + 2 + 1 + 1 + 1 + 4 + at most 8 丑 days + 2 = 24 at most.
    std::array<ZassetsuDate, 32> m_dates {};
    std::int32_t m_count = 0;
};

[[nodiscard]] KoyomiStatus zassetsuOfYear(std::int32_t year, ZassetsuYear &out);

// The ten stems and twelve branches of a day by its Julian Day Number: the sexagenary cycle
// counts 甲子 as 0; 2000-01-01 (JDN 2451545) is 戊午, 54.
constexpr std::int32_t sexagenaryOfDay(std::int64_t jdn)
{
    const std::int64_t i = (jdn + 49) % 60;
    return static_cast<std::int32_t>(i < 0 ? i + 60 : i);
}
inline constexpr std::int32_t kStemTsuchinoe = 4; // 戊
inline constexpr std::int32_t kBranchUshi = 1; // 丑
static_assert(sexagenaryOfDay(2451545) == 54);

} // namespace solnea
