// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace solnea {

// $XDG_DATA_HOME/solnea/events.ics, else ~/.local/share/solnea/events.ics (a relative
// XDG_DATA_HOME is ignored, as the base directory rules say); empty when neither is set.
std::string eventsFilePath();

// Whether the file exists, without reading it: the light commands decide on this whether to load
// the part that reads iCalendar at all.
bool eventsFileExists(const std::string &path);

} // namespace solnea
