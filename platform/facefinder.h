// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QImage;

namespace solnea {

class FacePart;

// The faces in a photo, found by the face part on a small copy (a face a crop must keep is
// never smaller than that copy shows) and kept for the run by the picture's pixels, so a page, its
// preview and the wallpaper ask the detector once. Without a part (nullptr) there are none.
class FaceFinder
{
public:
    explicit FaceFinder(const FacePart *part);

    // Whether there is a detector at all: without one no picture has faces.
    bool finds() const { return m_part != nullptr; }
    // Boxes in fractions of picture (forehead to chin). Any thread.
    std::vector<QRectF> facesOf(const QImage &picture) const;

    // The long side of the copy the detector looks at.
    static constexpr int kDetectSide = 640;

private:
    const FacePart *m_part;
    mutable std::mutex m_mutex;
    mutable std::list<std::pair<std::int64_t, std::vector<QRectF>>> m_known; // newest first
};

} // namespace solnea
