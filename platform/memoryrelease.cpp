// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memoryrelease.h"

#include <malloc.h>

namespace solnea {

void AllocatorMemoryRelease::releaseFreedMemory()
{
    malloc_trim(0);
}

} // namespace solnea
