// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

namespace solnea {

struct CommandWords;

// solnea wallpaper --layout month|year [--year Y] [--month M] [--screen WxH] [PICTURE]: what
// 壁紙に設定 does after a preview, drawn off-screen at the screen's size. Without a picture it
// takes the one the settings name, which the last use stored (the daily timer relies on it).
// Returns the exit status; messages go to err.
int runWallpaperCommand(const CommandWords &words, std::ostream &out, std::ostream &err);

} // namespace solnea
