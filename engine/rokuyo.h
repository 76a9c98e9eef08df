// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/lunisolar.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace solnea {

enum class Rokuyo : std::uint8_t { Taian, Shakku, Sensho, Tomobiki, Senbu, Butsumetsu };

// (month + day) mod 6 of the old-calendar date; a leap month counts with its own number, so
// every month starts on its fixed 六曜 (1月 on 先勝, 2月 on 友引 …).
constexpr Rokuyo rokuyoOf(const LunarDate &date)
{
    return static_cast<Rokuyo>((date.month + date.day) % 6);
}

// 大安, 赤口, 先勝, 友引, 先負, 仏滅 (UTF-8).
constexpr std::string_view rokuyoName(Rokuyo rokuyo)
{
    constexpr std::array<std::string_view, 6> names = {"大安", "赤口", "先勝", "友引", "先負", "仏滅"};
    return names[static_cast<std::size_t>(rokuyo)];
}

} // namespace solnea
