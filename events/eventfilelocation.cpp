// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/eventfilelocation.h"

#include <cstdlib>
#include <sys/stat.h>

namespace solnea {

// An empty XDG_DATA_HOME fails the leading slash test just as a relative one does, so both fall
// through to HOME, which need only be non-empty.
std::string eventsFilePath()
{
    const char *data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/solnea/events.ics";
    const char *home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return std::string(home) + "/.local/share/solnea/events.ics";
    return {};
}

bool eventsFileExists(const std::string &path)
{
    struct stat info {
    };
    // Must come first: an empty path has an empty subscription folder, and the second stat would
    // then ask for "/list" at the root.
    if (path.empty())
        return false;
    return ::stat(path.c_str(), &info) == 0
        || ::stat((subscriptionFolder(path) + "/list").c_str(), &info) == 0;
}

std::string subscriptionFolder(const std::string &eventsPath)
{
    // "/a/events.ics" gives "/a/subscriptions"; a bare "events.ics" has no slash and gives
    // "./subscriptions".
    const auto slash = eventsPath.rfind('/');
    if (eventsPath.empty())
        return {};
    return (slash == std::string::npos ? std::string(".") : eventsPath.substr(0, slash)) + "/subscriptions";
}

} // namespace solnea
