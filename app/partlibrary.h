// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

namespace solnea {

// The entry point of one of the program's own parts (a shared library beside the executable in a
// build folder, in the private library folder when installed), loaded for good: the part's objects
// and threads live in it until the process ends. Null, with a line on err naming what is missing
// (what: the part's Japanese description), when it cannot be loaded.
void *loadPartEntry(const char *fileName, const char *entryName, const char *what, std::ostream &err);
// The same for a part the program runs without: its absence is no error and says nothing.
void *loadPartEntry(
    const char *fileName, const char *entryName, const char *what, std::ostream &err, bool optional);

} // namespace solnea
