// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace solnea {

struct CommandWords;

// Reads the words once and runs the command they name, the text commands and the drawing ones
// (render, print, wallpaper). Without words, or with Qt's options or a picture, there is no
// command: the caller starts the window program (nullopt). Otherwise returns the exit status.
std::optional<int> runCommandLine(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour);

// The drawing commands with the words the text part read; nullopt for the window program.
std::optional<int> runDrawingCommand(const CommandWords &words, std::ostream &out, std::ostream &err);

} // namespace solnea
