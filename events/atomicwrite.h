#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace solnea {

// The whole file or nothing, without Qt (the text commands load no Qt): the data goes to a new
// file beside path, is written, synced and closed with every step checked, and only then renamed
// over path; the folder is synced after. On failure path is untouched, the new file removed, and
// error holds the reason in Japanese. The same rules as platform/atomicfile, which needs Qt.
// beforeRename runs with the new file complete (tests stop there).
bool writeFileAtomically(const std::string &path, std::string_view data, std::string &error,
    const std::function<void()> &beforeRename = {});

// Creates the folders of path that are missing, mode 0700 (the user's own dates).
bool makeParentFolders(const std::string &path, std::string &error);

} // namespace solnea
