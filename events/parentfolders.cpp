// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/parentfolders.h"

#include "platform/systemreason.h"

#include <cerrno>
#include <sys/stat.h>

namespace solnea {

bool makeParentFolders(const std::string &path, std::string &error)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // Parents come before children, as mkdir makes one level only: "/a/b" gives "/a" at 2, then
    // "/a/b" at 4. Starting at 1 keeps a leading slash from yielding an empty name.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = part + " を作れません（" + japaneseReason(errno) + "）";
            return false;
        }
    }
    return true;
}

} // namespace solnea
