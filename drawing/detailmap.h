// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QSize>

#include <vector>

class QImage;

namespace solnea {

// How much is going on in each part of a photo: gradient energy on a coarse grid, the whole map
// summing to 1. A calendar panel is best put where the sum under it is small, and a crop kept
// where it is large. A picture with no detail at all (one colour) maps evenly.
class DetailMap
{
public:
    DetailMap() = default;
    // cells: the grid's longer side, the other following the picture's aspect.
    static DetailMap of(const QImage &picture, int cells = 64);

    bool isNull() const { return m_cells.empty(); }
    QSize gridSize() const { return m_grid; }
    double cell(int x, int y) const { return m_cells[std::size_t(y * m_grid.width() + x)]; }

    // The share of the detail inside part, given in fractions of the picture (0..1 on both axes);
    // cells cut by the edge count by the part of them inside.
    double share(const QRectF &part) const;

    // The part of a picture of size picture that covers an area of target's proportions without
    // stretching, in picture pixels: along the axis that has room, the window holding the most
    // detail, the centre when it is a tie.
    QRectF coveringCrop(QSizeF picture, QSizeF target) const;

private:
    QSize m_grid;
    std::vector<double> m_cells;
};

} // namespace solnea
