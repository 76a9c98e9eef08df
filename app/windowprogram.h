// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace solnea {

// Starts the window program and returns its exit code when the main window closes.
int runWindowProgram(int argc, char **argv);

} // namespace solnea
