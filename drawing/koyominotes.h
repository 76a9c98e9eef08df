// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/legiblelayout.h"

#include <cstdint>

namespace solnea {

// The small texts of each day of a month: its 六曜, and the 二十四節気 on its day; withLunar adds
// the 旧暦 date on the first day of each lunar month. Empty for years the engine gives none.
DayNotes koyomiNotes(std::int32_t year, std::int32_t month, bool withLunar);

} // namespace solnea
