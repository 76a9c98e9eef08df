// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/daynotes.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace solnea {

struct CommandWords;
class TextOut;

// What cal and days take from outside the words: the terminal, today, and the user's events.
struct CalendarContext {
    bool colour = false;
    std::int32_t todayYear = 0; // cal without a year shows this month; 0 for unknown
    std::int32_t todayMonth = 0;
    std::int32_t todayDay = 0;
    // Puts the user's events into the months' notes; empty when there are none to read. False
    // when the events file could not be read as a file at all (said on err): the command fails.
    std::function<bool(std::span<MonthNotes> months, TextOut &err)> addEvents;
};

// The calendar commands that need no display: cal, holidays, table and days. args are the words after
// the command name, read against its table. Returns the exit code: 0, or 2 after the usage message on
// err (1 when the events file cannot be read as a file).
// cal [--notes GROUPS] [-3|-y] [-m|-s] [YEAR [MONTH]]: without a year this month, today highlighted
// in colour; days with events marked (underlined in colour, else a * after the day), the month's
// notes listed under it after the holidays (events unless --notes says otherwise).
int runCalCommand(const CommandWords &words, TextOut &out, TextOut &err, const CalendarContext &context);
int runHolidaysCommand(const CommandWords &words, TextOut &out, TextOut &err);
int runTableCommand(const CommandWords &words, TextOut &out, TextOut &err);

// days: a header line, then one tab-separated line per day of the month (or year): date,
// weekday, kind, holiday, era, lunar, rokuyo, term, zassetsu, gyoji, events (--notes chooses
// which of the last three are filled; all by default).
int runDaysCommand(const CommandWords &words, TextOut &out, TextOut &err, const CalendarContext &context);

} // namespace solnea
