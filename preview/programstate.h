// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendarstyle.h"

#include <cstdint>

namespace solnea {

// The values the windows share for the whole run.
struct ProgramState {
    Orientation orientation = Orientation::None;
};

} // namespace solnea
