// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <vector>

namespace solnea {

// Where the rebuild puts count thumbnails and how it sets up scrolling, in pixels of the panel.
// cell0 is the first cell (the template thumbnail), visibleHeight the height of the visible area.
struct ThumbnailLayout {
    std::vector<QRect> cells; // one per placed thumbnail, index order
    int gridBottom = 0; // bottom edge of the last one; 0 without thumbnails
    bool scrollVisible = false;
    int scrollMaximum = 0;
    int scrollLargeChange = 0;
    int scrollSmallChange = 0;
    int panelHeight = 0;
    bool resetScrollValue = false; // the grid fits: back to the top
};

inline constexpr int kThumbnailStep = 60; // pixels between cells, across and down
inline constexpr int kThumbnailRowLimit = 250; // a left edge beyond this opens a new row

ThumbnailLayout layoutThumbnails(int count, const QRect &cell0, int visibleHeight);

} // namespace solnea
