// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomicwrite.h"

#include "atomicwriter.h"
#include "systemreason.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace solnea {

namespace {

// The result is never empty: "a.ics" gives ".", "/a.ics" gives "/" and "/x/a.ics" gives "/x".
std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool failWith(int code, std::string &error, const std::string &what)
{
    error = what + "（" + japaneseReason(code) + "）";
    return false;
}

} // namespace

bool makeParentFolders(const std::string &path, std::string &error)
{
    const std::string folder = folderOf(path);
    // Starting at 1 keeps the leading slash of an absolute path from giving an empty prefix.
    // "/a/b" yields "/a" at 2 and "/a/b" at 4, parents first, as mkdir makes one level at a time.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        // EEXIST is the usual answer for the upper folders, so it must not stop the loop.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return failWith(errno, error, part + " を作れません");
    }
    return true;
}

bool writeFileAtomically(const std::string &path, std::string_view data, std::string &error,
    const std::function<void()> &beforeRename)
{
    AtomicWriter file(path, FileAccess::Private);
    file.setBeforeRename(beforeRename);
    if (file.write(data))
        return true;
    error = path + " を書き込めません（" + file.reason() + "）";
    return false;
}

} // namespace solnea
