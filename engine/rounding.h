// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace solnea {

// numerator / denominator rounded to the nearest whole number, a half going to the even
// neighbour, as a converted value is made whole. denominator > 0; the quotient must fit an int
// (the pixel and twip sizes here are far inside that).
constexpr int roundHalfEven(std::int64_t numerator, std::int64_t denominator)
{
    std::int64_t q = numerator / denominator;
    std::int64_t r = numerator % denominator;
    if (r < 0) { // floor division for negative numerators
        r += denominator;
        --q;
    }
    if (2 * r > denominator || (2 * r == denominator && q % 2 != 0))
        ++q;
    return static_cast<int>(q);
}

static_assert(roundHalfEven(25, 10) == 2 && roundHalfEven(35, 10) == 4 && roundHalfEven(-25, 10) == -2);
static_assert(
    roundHalfEven(354, 2) == 177 && roundHalfEven(355, 2) == 178 && roundHalfEven(11120, 15) == 741);

} // namespace solnea
