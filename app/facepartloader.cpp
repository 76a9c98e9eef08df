// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/facepartloader.h"

#include "app/partlibrary.h"
#include "platform/facepart.h"

#include <cstdlib>
#include <ostream>
#include <string_view>

#ifndef SOLNEA_OPENCV_DATA
// Creates the face detector through its library's entry point and hands it out only when it
// reports no problem. This folder is the default for the models, and the build may define another.
#define SOLNEA_OPENCV_DATA "/usr/share/opencv4"
#endif

namespace solnea {

std::unique_ptr<FacePart> loadFacePart(std::ostream &err)
{
    // Tested before the library is loaded; only the exact word off counts.
    if (const char *wanted = std::getenv("SOLNEA_FACES"); wanted && std::string_view(wanted) == "off")
        return nullptr;
    const auto entry = reinterpret_cast<FacePartEntry>(
        loadPartEntry("solnea-faces.so", "solneaFacePart", "顔を見つける部分", err, true));
    if (!entry)
        return nullptr;
    // The cascades where opencv-data puts them, or another folder of them.
    const char *models = std::getenv("SOLNEA_FACE_MODELS");
    // A variable that is set but empty counts as not set.
    std::unique_ptr<FacePart> part(entry(models && *models ? models : SOLNEA_OPENCV_DATA));
    if (part && !part->problem().empty()) {
        err << "solnea: " << part->problem() << "（opencv-data を入れると顔を切らずに写真を切り取ります）\n";
        return nullptr;
    }
    return part;
}

} // namespace solnea
