// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtpartloader.h"

#include "exitstatus.h"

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

constexpr const char *kQtPartName = "solnea-qt.so";
constexpr const char *kEntryName = "solneaQtMain";
using Entry = int (*)(int *argc, char **argv);

// The folder of the running executable, symbolic links resolved, as the dynamic loader sees it.
std::string executableFolder()
{
    std::array<char, PATH_MAX> buffer {};
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return ".";
    const std::string path(buffer.data(), static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int runQtPart(int &argc, char **argv, std::ostream &err)
{
    const std::string folder = executableFolder();
    // Beside the executable in the build folder; the installed one under the library folder.
    const std::array<std::string, 2> candidates
        = {folder + "/" + kQtPartName, folder + "/" SOLNEA_QT_PART_DIR "/" + kQtPartName};
    for (const std::string &path : candidates) {
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        void *library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            err << "solnea: ウィンドウと描画の部分を読み込めません: " << ::dlerror() << '\n';
            return ExitFailure;
        }
        const auto entry = reinterpret_cast<Entry>(::dlsym(library, kEntryName));
        if (!entry) {
            err << "solnea: " << path << " に " << kEntryName << " がありません\n";
            return ExitFailure;
        }
        // The library stays loaded until the process ends: Qt's plugins and threads refer to it.
        return entry(&argc, argv);
    }
    err << "solnea: ウィンドウと描画の部分（" << kQtPartName << "）が見つかりません: " << candidates[1]
        << '\n';
    return ExitFailure;
}

} // namespace solnea
