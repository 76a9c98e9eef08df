// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/volumes.h"

namespace solnea {

// Answers with the list given at construction, in its order, without looking at the machine's real
// drives.
class FixedVolumes final : public VolumeSource
{
public:
    explicit FixedVolumes(QList<Volume> volumes)
        : m_volumes(std::move(volumes))
    { }
    QList<Volume> volumes() const override { return m_volumes; }

private:
    QList<Volume> m_volumes;
};

} // namespace solnea
