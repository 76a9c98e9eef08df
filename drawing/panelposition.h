// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace solnea {

class DetailMap;

// Where a calendar panel sits over its photo: one of the calm places, or the calmest of them.
enum class PanelPosition : std::uint8_t { Auto, TopLeft, TopRight, BottomLeft, BottomRight, Bottom };

// The command line's words: auto, top-left, top-right, bottom-left, bottom-right, bottom.
std::optional<PanelPosition> panelPositionFromName(std::string_view name);
std::string_view panelPositionName(PanelPosition position);
// What the window shows: 自動, 左上, 右上, 左下, 右下, 下.
QString panelPositionLabel(PanelPosition position);
std::vector<PanelPosition> allPanelPositions();

// The rectangle a panel of size panel takes at position inside safe (Auto counts as bottom right).
QRectF panelAt(PanelPosition position, QSizeF panel, const QRectF &safe);

// What the choice needs to know of the page: its size, the part of the photo it shows (crop, in
// fractions of the photo) and the photo's detail.
struct PanelGround {
    QSizeF page;
    QRectF crop {0, 0, 1, 1};
    const DetailMap *detail = nullptr;
    QRectF
        avoid; // in page units, where the desktop keeps its icons: never under the panel when it can help it
};

// The fraction of the photo's detail under rect (in page units).
double detailUnder(const QRectF &rect, const PanelGround &ground);
// Whether rect (in page units) covers any face in the photo, withHead its hair and chin too.
bool coversFace(const QRectF &rect, const PanelGround &ground, bool withHead);
// The mean luminance of the photo under rect; 1 without a map.
double luminanceUnder(const QRectF &rect, const PanelGround &ground);

// position itself unless it is Auto; then the calm place whose panel covers no face and the least
// detail, lying on avoid counting as some, the right side before the left and the bottom before the
// top on a tie.
PanelPosition choosePanelPosition(
    PanelPosition position, QSizeF panel, const QRectF &safe, const PanelGround &ground);

} // namespace solnea
