// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace solnea {

// The whole file or nothing, readable by the user alone, through the program's one writer
// (AtomicWriter, without Qt): on failure path is untouched and error holds the reason in
// Japanese. beforeRename runs with the new file complete (tests stop there).
bool writeFileAtomically(const std::string &path, std::string_view data, std::string &error,
    const std::function<void()> &beforeRename = {});

// Creates the folders of path that are missing, mode 0700 (the user's own dates).
bool makeParentFolders(const std::string &path, std::string &error);

} // namespace solnea
