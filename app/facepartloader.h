// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <memory>

namespace solnea {

class FacePart;

// The face detector (solnea-faces.so, OpenCV) from beside the executable or its installed library
// folder; nullptr, silently, where it is not installed or SOLNEA_FACES=off asks for none, and
// after a line on err where it is there but its model files (opencv-data's cascades, or those of
// the folder SOLNEA_FACE_MODELS names) are not. Without it the crops follow the photo's detail.
std::unique_ptr<FacePart> loadFacePart(std::ostream &err);

} // namespace solnea
