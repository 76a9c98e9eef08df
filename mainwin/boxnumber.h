// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace solnea {

// The whole number a year or month box's text stands for: decimal, with an optional sign and
// fraction, rounded to the nearest whole number with halves going to the even neighbour
// (2012.5 -> 2012, 2013.5 -> 2014). Full-width digits and signs, as a Japanese input method
// types them, count as well. nullopt for an empty text, anything else, or a value past 32 bits.
std::optional<std::int32_t> boxNumber(const QString &text);

} // namespace solnea
