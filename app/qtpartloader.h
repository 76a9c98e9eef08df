// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

namespace solnea {

// Loads the part of the program built on Qt (the window and the drawing commands) from beside
// the executable, or from its installed library folder, and runs it with the whole command line.
// Returns its exit status, or 1 after a message when it cannot be loaded.
int runQtPart(int &argc, char **argv, std::ostream &err);

} // namespace solnea
