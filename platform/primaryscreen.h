// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screenmetrics.h"

namespace solnea {

// The primary screen; device-independent pixels count as pixels, 15 twips each.
class PrimaryScreen final : public ScreenSource
{
public:
    ScreenMetrics metrics() const override;
    std::vector<ScreenArea> areas() const override;
};

} // namespace solnea
