// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

namespace solnea {

struct CommandWords;

// Whether the print words ask for the twelve-month calendar (--layout twelve).
bool asksForTwelveMonths(const CommandWords &words);

// print --layout twelve --year Y [--start-month M] [--style classic|legible] [--era] [--koyomi]
// [--cover] [--paper A4|A3|B4|B5|Letter] PICTURE... [--pdf OUT.pdf]: one picture for every month
// or one for each of the twelve. Returns 0, or after a one-line message 1 (a picture, printer or
// PDF that fails) or 2 (words that cannot be used).
int runTwelveMonthPrint(const CommandWords &words, std::ostream &out, std::ostream &err);

} // namespace solnea
