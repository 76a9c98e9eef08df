#pragma once

#include <cstdint>

namespace solnea {

// How the last calendar was laid out: Portrait only for a one-month page of a tall picture.
enum class Orientation : std::int32_t { None = 0, Portrait = 1, Landscape = 2 };

// The values the windows share for the whole run.
struct ProgramState {
    std::int32_t chosenThumbnail = 0;
    Orientation orientation = Orientation::None;
};

} // namespace solnea
