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
    // The mean relative luminance (WCAG's, 0 black to 1 white) inside part, the same way given;
    // 1 for an empty map, as a white page would be.
    double luminance(const QRectF &part) const;

    // The part of a picture of size picture that covers an area of target's proportions without
    // stretching, in picture pixels: along the axis that has room, the window holding the most
    // detail, the centre when it is a tie.
    QRectF coveringCrop(QSizeF picture, QSizeF target) const;

private:
    // Sums cells' values over part, each by the part of it inside; and the area summed over.
    double sumOver(const std::vector<double> &values, const QRectF &part, double *area = nullptr) const;

    QSize m_grid;
    std::vector<double> m_cells;
    std::vector<double> m_luminance; // per cell, the mean
};

} // namespace solnea
