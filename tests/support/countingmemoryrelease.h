// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/memoryrelease.h"

namespace solnea {

// Counts the calls instead.
class CountingMemoryRelease final : public MemoryRelease
{
public:
    void releaseFreedMemory() override { ++calls; }
    int calls = 0;
};

} // namespace solnea
