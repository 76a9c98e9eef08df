#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace solnea {

// Runs the command named by the first word. Without words there is no command: the caller
// starts the window program (nullopt). Otherwise returns the exit code.
std::optional<int> runCommandLine(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour);

} // namespace solnea
