// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace solnea {

// Qt looks into the runtime folder while it starts, and without XDG_RUNTIME_DIR it would make
// /tmp/runtime-<user>, a name anyone can take first. While this object lives, XDG_RUNTIME_DIR
// names a folder only it made (mkdtemp, "solnea-PID-XXXXXX"); it removes that folder again, also
// when a signal ends the program, and the next run removes those of runs killed outright. With
// XDG_RUNTIME_DIR set it does nothing.
class PrivateRuntimeFolder
{
public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder &) = delete;
    PrivateRuntimeFolder &operator=(const PrivateRuntimeFolder &) = delete;

private:
    QString m_folder;
    int m_slot = -1;
};

} // namespace solnea
