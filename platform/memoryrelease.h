// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace solnea {

// Hands memory that was freed back to the system, e.g. after thousands of decodes on many threads
// left it in the allocator's per-thread pools.
class MemoryRelease
{
public:
    virtual ~MemoryRelease() = default;
    virtual void releaseFreedMemory() = 0;
};

class AllocatorMemoryRelease final : public MemoryRelease
{
public:
    void releaseFreedMemory() override;
};

} // namespace solnea
