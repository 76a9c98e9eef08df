// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbnaillayout.h"

#include "rounding.h"

namespace solnea {

// Places the cells row by row from cell0, then compares the bottom of the grid with the visible
// height to decide on scrolling. A count of zero or less gives no cells and a bottom of 0.
ThumbnailLayout layoutThumbnails(int count, const QRect &cell0, int visibleHeight)
{
    ThumbnailLayout layout;
    layout.cells.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    int cellX = cell0.left();
    int cellY = cell0.top();
    for (int k = 0; k < count; ++k) {
        QRect cell = cell0;
        if (k > 0) {
            cellX += kThumbnailStep;
            cell.moveTop(cellY);
        }
        cell.moveLeft(cellX);
        // With cell0 at left 10 the cells start at 10, 70, 130, 190 and 250; the next, at 310,
        // opens a new row.
        if (cell.left() > kThumbnailRowLimit) {
            cell.moveLeft(cell0.left());
            cellX = cell0.left();
            cellY += kThumbnailStep;
            cell.moveTop(cellY);
        }
        layout.gridBottom = cellY + cell.height();
        layout.cells.push_back(cell);
    }

    if (visibleHeight < layout.gridBottom) {
        layout.scrollVisible = true;
        // A grid 500 high in a view of 300 can scroll by 200.
        layout.scrollMaximum = layout.gridBottom - visibleHeight;
        layout.scrollLargeChange = visibleHeight;
        layout.scrollSmallChange = roundHalfEven(visibleHeight, 2);
        layout.panelHeight = layout.gridBottom;
    } else {
        layout.panelHeight = visibleHeight;
        layout.resetScrollValue = true;
    }
    return layout;
}

} // namespace solnea
