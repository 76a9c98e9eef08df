// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

namespace solnea {

struct CommandWords;

// render --layout month|year --year Y [--month M] [--screen WxH] PICTURE OUT.png: writes what the
// preview window's inner area would show, without a display. Returns 0, or after a one-line
// message 1 (a picture or output that fails) or 2 (words that cannot be used).
int runRenderCommand(const CommandWords &words, std::ostream &out, std::ostream &err);

} // namespace solnea
