// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventspartloader.h"

#include <array>
#include <climits>
#include <dlfcn.h>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>

#ifndef SOLNEA_QT_PART_DIR
#define SOLNEA_QT_PART_DIR "."
#endif

namespace solnea {

namespace {

constexpr const char *kPartName = "solnea-events.so";
constexpr const char *kEntryName = "solneaEventsPart";
using Entry = EventsPart *(*)();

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

struct Loaded {
    bool tried = false;
    std::unique_ptr<EventsPart> part;
};

EventsPart *load(Loaded &state, std::ostream &err)
{
    if (state.tried)
        return state.part.get();
    state.tried = true;
    const std::string folder = executableFolder();
    const std::array<std::string, 2> candidates
        = {folder + "/" + kPartName, folder + "/" SOLNEA_QT_PART_DIR "/" + kPartName};
    for (const std::string &path : candidates) {
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        // Kept loaded to the end: the part's objects live in it.
        void *library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            err << "solnea: 予定を扱う部分を読み込めません: " << ::dlerror() << '\n';
            return nullptr;
        }
        const auto entry = reinterpret_cast<Entry>(::dlsym(library, kEntryName));
        if (!entry) {
            err << "solnea: " << path << " に " << kEntryName << " がありません\n";
            return nullptr;
        }
        state.part.reset(entry());
        return state.part.get();
    }
    err << "solnea: 予定を扱う部分（" << kPartName << "）が見つかりません: " << candidates[1] << '\n';
    return nullptr;
}

} // namespace

EventsPartLoader eventsPartLoader()
{
    auto state = std::make_shared<Loaded>();
    return [state](std::ostream &err) { return load(*state, err); };
}

} // namespace solnea
