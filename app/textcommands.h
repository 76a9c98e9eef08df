#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace solnea {

// The part of the command line that needs only the engine: cal, holidays, table, days, every
// --help and --version, and unknown commands. nullopt hands the words on to the drawing commands
// or the window program; otherwise the exit status.
std::optional<int> runTextCommand(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour);

// Flushes out and turns a success into a failure, with a message, when out could not be written.
int finishOutput(std::ostream &out, std::ostream &err, int status);

// Colour only on a terminal and never when NO_COLOR holds a value (no-color.org).
bool wantsColour(bool terminal, const char *noColor);

} // namespace solnea
