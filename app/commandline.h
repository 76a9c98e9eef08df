// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace solnea {

// Runs the command named by the first word, the text commands and the drawing ones (render,
// print). Without words, or with Qt's options or a picture, there is no command: the caller
// starts the window program (nullopt). Otherwise returns the exit status.
std::optional<int> runCommandLine(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour);

} // namespace solnea
