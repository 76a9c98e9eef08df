// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/walllayout.h"

namespace solnea {

struct KoyomiMonth;
struct MonthNotes;

// What the wall cells show of each day: 六曜, 節気 and the 旧暦 month's first day from koyomi, the
// 雑節, 行事 and the user's events of extras, an event on consecutive days joined into one. Either
// may be null.
WallNotes wallCellNotes(const KoyomiMonth *koyomi, const MonthNotes *extras);

} // namespace solnea
