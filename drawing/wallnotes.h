// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/walllayout.h"

namespace solnea {

struct KoyomiMonth;
struct MonthNotes;

// What the wall cells show beside each day's number: 六曜, 節気 and the 旧暦 month's first day from
// koyomi, then the notes of extras, the user's events first (they matter most and get the nearest
// place). Either may be null.
WallNotes wallCellNotes(const KoyomiMonth *koyomi, const MonthNotes *extras);

} // namespace solnea
