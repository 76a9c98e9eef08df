// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/eventspart.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace solnea {

struct CommandWords;
class TextOut;

// The part of the command line that needs only the engine: cal, holidays, table, days, events,
// every --help and --version, and every word that cannot be used. nullopt hands the words on to
// the drawing commands or the window program; otherwise the exit status.
std::optional<int> runTextCommand(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour);

// What the text commands take from the running program: the terminal, today, and where the
// user's events are. The plain overload above has no events and today from the clock.
struct TextEnvironment {
    bool colour = false;
    std::int32_t todayYear = 0;
    std::int32_t todayMonth = 0;
    std::int32_t todayDay = 0;
    std::string eventsPath; // the events file; cal and days read it only when it exists
    EventsPartLoader events; // empty: no events part at all
};

std::optional<int> runTextCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
    const TextEnvironment &environment);
// The same with the words already read (readCommandLine).
std::optional<int> runTextCommand(
    const CommandWords &words, std::ostream &out, std::ostream &err, const TextEnvironment &environment);

// Today's local date from the clock into environment.
void setToday(TextEnvironment &environment);

// The same written through TextOut, without iostreams: what the executable runs.
std::optional<int> runTextCommand(
    const CommandWords &words, TextOut &out, TextOut &err, const TextEnvironment &environment);

// Flushes out and turns a success into a failure, with a message, when out could not be written.
int finishOutput(std::ostream &out, std::ostream &err, int status);
int finishOutput(TextOut &out, TextOut &err, int status);

// Colour only on a terminal and never when NO_COLOR holds a value (no-color.org).
bool wantsColour(bool terminal, const char *noColor);

} // namespace solnea
