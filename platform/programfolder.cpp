// SPDX-License-Identifier: GPL-3.0-or-later
#include "programfolder.h"

#include "nativefiles.h"

namespace solnea {

QString ExecutableFolder::path() const
{
    return executableFolder();
}

} // namespace solnea
