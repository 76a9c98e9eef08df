// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace solnea {

// Starts the window program and returns its exit code when the main window closes. argv: Qt's
// options for QApplication; pictures: at most one, the words already read.
int runWindowProgram(int argc, char **argv, const std::vector<std::string> &pictures);

} // namespace solnea
