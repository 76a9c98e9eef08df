#pragma once

#include <cstdint>

namespace solnea {

// The values the windows share for the whole run.
struct ProgramState {
    std::int32_t selIndex = 0; // thumbnail of the chosen picture
    std::int32_t orient = 0;   // 1 portrait (a one-month page of a tall picture), 2 every other case
};

} // namespace solnea
