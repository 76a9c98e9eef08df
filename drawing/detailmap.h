// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>

#include <optional>
#include <vector>

class QImage;

namespace solnea {

class FaceFinder;

// How much is going on in each part of a photo: gradient energy on a coarse grid, the whole map
// summing to 1. A calendar panel is best put where the sum under it is small, and a crop kept
// where it is large. A picture with no detail at all (one colour) maps evenly.
class DetailMap
{
public:
    DetailMap() = default;
    // cells: the grid's longer side, the other following the picture's aspect.
    static DetailMap of(const QImage &picture, int cells = 64);
    // With the faces finder sees in it (none without one) and the user's focus.
    static DetailMap of(const QImage &picture, const FaceFinder *finder, std::optional<QPointF> focus = {});

    bool isNull() const { return m_cells.empty(); }
    QSize gridSize() const { return m_grid; }
    double cell(int x, int y) const { return m_cells[std::size_t(y * m_grid.width() + x)]; }

    // The share of the detail inside part, given in fractions of the picture (0..1 on both axes);
    // cells cut by the edge count by the part of them inside.
    double share(const QRectF &part) const;
    // The mean relative luminance (WCAG's, 0 black to 1 white) inside part, the same way given;
    // 1 for an empty map, as a white page would be.
    double luminance(const QRectF &part) const;

    // The people in the photo: their faces in fractions of it, forehead to chin. A crop keeps them
    // whole with room for the hair, and a panel never covers them.
    void setFaces(std::vector<QRectF> faces) { m_faces = std::move(faces); }
    const std::vector<QRectF> &faces() const { return m_faces; }
    // The point (fractions of the photo) a crop keeps in its middle as far as the frame allows,
    // before faces and detail: the user's own choice.
    void setFocus(std::optional<QPointF> focus) { m_focus = focus; }
    std::optional<QPointF> focus() const { return m_focus; }
    // A face's box grown to the head a crop keeps: the hair above it, the chin and the ears.
    static QRectF headOf(const QRectF &face);

    // The part of a picture of size picture that covers an area of target's proportions without
    // stretching, in picture pixels. Along the axis that has room: the window around the focus;
    // else one that keeps every face whole (the largest and most central when not all fit),
    // holding the most detail when that keeps them too and otherwise centred on them; without
    // faces the window holding the most detail, the centre when it is a tie.
    QRectF coveringCrop(QSizeF picture, QSizeF target) const;

private:
    // Sums cells' values over part, each by the part of it inside; and the area summed over.
    double sumOver(const std::vector<double> &values, const QRectF &part, double *area = nullptr) const;

    // The offset of the window (fraction of the photo along the sliding axis, in 0..room) that
    // keeps the faces, or nullopt without faces.
    std::optional<double> keepFaces(bool slideX, double window, double room, double detailBest) const;

    QSize m_grid;
    std::vector<QRectF> m_faces;
    std::optional<QPointF> m_focus;
    std::vector<double> m_cells;
    std::vector<double> m_luminance; // per cell, the mean
};

} // namespace solnea
