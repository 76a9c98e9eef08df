// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/partlibrary.h"

#include <array>
#include <climits>
#include <dlfcn.h>
#include <ostream>
#include <string>
#include <unistd.h>

#ifndef SOLNEA_QT_PART_DIR
#define SOLNEA_QT_PART_DIR "."
#endif

namespace solnea {

namespace {

// The folder of the running executable, symbolic links resolved, as the dynamic loader sees it.
std::string executableFolder()
{
    std::array<char, PATH_MAX> buffer {};
    // readlink adds no terminating zero, so the path is built from the returned count; 0 or -1
    // falls back to the current folder.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return ".";
    const std::string path(buffer.data(), static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    // "/usr/bin/solnea" gives "/usr/bin"; a file directly under the root gives "/" rather than an
    // empty string.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void *loadPartEntry(const char *fileName, const char *entryName, const char *what, std::ostream &err)
{
    return loadPartEntry(fileName, entryName, what, err, false);
}

void *loadPartEntry(
    const char *fileName, const char *entryName, const char *what, std::ostream &err, bool optional)
{
    const std::string folder = executableFolder();
    const std::array<std::string, 2> candidates
        = {folder + "/" + fileName, folder + "/" SOLNEA_QT_PART_DIR "/" + fileName};
    for (const std::string &path : candidates) {
        // Only an absent file moves the search on. One that exists but does not load ends it with
        // an error, and the second folder is not tried.
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        // RTLD_NOW resolves the functions at once, so an unresolved one is reported here and not
        // in the middle of a later call.
        void *library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            err << "solnea: " << what << "を読み込めません: " << ::dlerror() << '\n';
            return nullptr;
        }
        void *entry = ::dlsym(library, entryName);
        if (!entry)
            err << "solnea: " << path << " に " << entryName << " がありません\n";
        return entry;
    }
    // optional silences absence alone; a part that is there but broken still writes its line
    // above.
    if (!optional)
        err << "solnea: " << what << "（" << fileName << "）が見つかりません: " << candidates[1] << '\n';
    return nullptr;
}

} // namespace solnea
