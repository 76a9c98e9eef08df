// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/programfolder.h"

#include "platform/nativefiles.h"

namespace solnea {

// Answers each request by calling executableFolder() again, keeping no copy itself.
QString ExecutableFolder::path() const
{
    return executableFolder();
}

} // namespace solnea
