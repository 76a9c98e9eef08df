// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

namespace solnea {

struct CommandWords;

// Loads the part of the program built on Qt (the window and the drawing commands) from beside
// the executable, or from its installed library folder, and runs it with the words already read
// (argv for Qt's own options). Returns its exit status, or 1 after a message when it cannot be loaded.
int runQtPart(int &argc, char **argv, const CommandWords &words, std::ostream &err);

} // namespace solnea
