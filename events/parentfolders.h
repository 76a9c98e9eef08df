// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace solnea {

// Creates the folders of path that are missing, mode 0700 (the user's own dates); error in
// Japanese.
bool makeParentFolders(const std::string &path, std::string &error);

} // namespace solnea
