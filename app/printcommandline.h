// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

namespace solnea {

struct CommandWords;

// print --layout month|year --year Y [--month M] PICTURE [--pdf OUT.pdf]: the page 印刷 prints,
// on the default printer or into a PDF. Returns 0, or after a one-line message 1 (a picture, printer or
// PDF that fails) or 2 (words that cannot be used).
int runPrintCommand(const CommandWords &words, std::ostream &out, std::ostream &err);

} // namespace solnea
