// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program asks of the face detector, a part of its own (solnea-faces.so, on OpenCV) that
// is loaded only when it is there: without it the crops follow the photo's detail alone. Plain
// types only, so the part links neither Qt nor the program.

#include <cstdint>
#include <string>
#include <vector>

namespace solnea {

// A face's box in fractions of the picture (0..1 on each axis): forehead to chin, ear to ear.
struct FaceBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class FacePart
{
public:
    virtual ~FacePart() = default;
    // Empty when the detector is ready; else why not, in Japanese (its model files missing).
    virtual std::string problem() const = 0;
    // The faces in an 8-bit grey picture of width x height, rows stride bytes apart. May run on
    // several threads at once.
    virtual std::vector<FaceBox> detect(
        const std::uint8_t *grey, int width, int height, int stride) const = 0;
};

// The part's one entry: modelFolder holds OpenCV's cascades (haarcascades/, lbpcascades/).
using FacePartEntry = FacePart *(*)(const char *modelFolder);

} // namespace solnea
