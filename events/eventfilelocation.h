// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace solnea {

// $XDG_DATA_HOME/solnea/events.ics, else ~/.local/share/solnea/events.ics (a relative
// XDG_DATA_HOME is ignored, as the base directory rules say); empty when neither is set.
std::string eventsFilePath();

// Whether there are dates to read, without reading them: the events file, or the list of
// subscriptions beside it. The light commands decide on this whether to load the part that reads
// iCalendar at all.
bool eventsFileExists(const std::string &path);

// The folder of the subscriptions beside the events file (".../solnea/subscriptions"): their list
// and each one's last good copy. Empty when path is.
std::string subscriptionFolder(const std::string &eventsPath);

} // namespace solnea
