// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/panelposition.h"

#include "drawing/detailmap.h"

#include <array>

namespace solnea {

namespace {

// Translates panel positions to and from words, places a panel inside a safe rectangle, and picks
// the place when the position is Auto. One constant table carries the words, searched by name and
// indexed by position. For the choice, each candidate place becomes a rectangle in page units, is
// converted to fractions of the photo, and is weighed by the detail map's share there and by
// whether it touches the area to avoid. Nothing is remembered between calls.
struct Named {
    PanelPosition position;
    std::string_view name;
    const char16_t *label;
};

// The rows must stay in the order of the enumerators, because the name and label lookups use the
// position's value as the index: Bottom is 5 and so must be row 5.
constexpr std::array<Named, 6> kNames {{
    {PanelPosition::Auto, "auto", u"自動"},
    {PanelPosition::TopLeft, "top-left", u"左上"},
    {PanelPosition::TopRight, "top-right", u"右上"},
    {PanelPosition::BottomLeft, "bottom-left", u"左下"},
    {PanelPosition::BottomRight, "bottom-right", u"右下"},
    {PanelPosition::Bottom, "bottom", u"下"},
}};

// Detail shares this close count as equal, and the order of preference decides.
constexpr double kTie = 0.005;
// What lying under the desktop's icons costs a place, as a share of the photo's detail: on an even
// photo the icons decide, but an empty sky over them beats the subject below (a portrait screen's
// panel is as wide as the screen, and the icons' column is always under its top).
constexpr double kIconCost = 0.08;

// Page units to fractions of the photo, through the crop. On a 1000 x 500 page showing the crop
// (0.25, 0, 0.5, 1), a 200 x 100 rect at (500, 250) becomes 0.1 x 0.2 at (0.5, 0.5). It divides by
// the page's size, so callers rule out an empty page first.
QRectF toPhoto(const QRectF &rect, const PanelGround &ground)
{
    const double sx = ground.crop.width() / ground.page.width();
    const double sy = ground.crop.height() / ground.page.height();
    return QRectF(ground.crop.left() + rect.left() * sx, ground.crop.top() + rect.top() * sy,
        rect.width() * sx, rect.height() * sy);
}

} // namespace

// The match is exact, capitals included; any other word gives nullopt.
std::optional<PanelPosition> panelPositionFromName(std::string_view name)
{
    for (const Named &n : kNames)
        if (n.name == name)
            return n.position;
    return std::nullopt;
}

std::string_view panelPositionName(PanelPosition position)
{
    // The view points at a string literal, so it stays valid however long the caller keeps it.
    return kNames[std::size_t(position)].name;
}

QString panelPositionLabel(PanelPosition position)
{
    return QString::fromUtf16(kNames[std::size_t(position)].label);
}

std::vector<PanelPosition> allPanelPositions()
{
    std::vector<PanelPosition> all;
    for (const Named &n : kNames)
        all.push_back(n.position);
    return all;
}

QRectF panelAt(PanelPosition position, QSizeF panel, const QRectF &safe)
{
    // Width and height are cut separately, so a 500 x 300 panel in a 400 x 600 safe area becomes
    // 400 x 300. Without this, right or bottom could lie before the safe area's own left or top.
    const QSizeF size = panel.boundedTo(safe.size());
    const double left = safe.left();
    const double right = safe.right() - size.width();
    const double top = safe.top();
    const double bottom = safe.bottom() - size.height();
    switch (position) {
    case PanelPosition::TopLeft:
        return QRectF(QPointF(left, top), size);
    case PanelPosition::TopRight:
        return QRectF(QPointF(right, top), size);
    case PanelPosition::BottomLeft:
        return QRectF(QPointF(left, bottom), size);
    case PanelPosition::Bottom:
        return QRectF(QPointF(safe.center().x() - size.width() / 2, bottom), size);
    case PanelPosition::Auto:
    case PanelPosition::BottomRight:
        break;
    }
    return QRectF(QPointF(right, bottom), size);
}

double detailUnder(const QRectF &rect, const PanelGround &ground)
{
    // With 0 for every place the candidates tie, and the order of preference and the area to avoid
    // decide alone.
    if (!ground.detail || ground.page.isEmpty())
        return 0;
    return ground.detail->share(toPhoto(rect, ground));
}

bool coversFace(const QRectF &rect, const PanelGround &ground, bool withHead)
{
    if (!ground.detail || ground.page.isEmpty())
        return false;
    const QRectF part = toPhoto(rect, ground);
    for (const QRectF &face : ground.detail->faces())
        if (part.intersects(withHead ? DetailMap::headOf(face) : face))
            return true;
    return false;
}

double luminanceUnder(const QRectF &rect, const PanelGround &ground)
{
    if (!ground.detail || ground.page.isEmpty())
        return 1;
    return ground.detail->luminance(toPhoto(rect, ground));
}

PanelPosition choosePanelPosition(
    PanelPosition position, QSizeF panel, const QRectF &safe, const PanelGround &ground)
{
    if (position != PanelPosition::Auto)
        return position;
    // In the order of preference: a right-hand panel leaves the reading start of the picture free,
    // and the bottom is where a calendar is looked for.
    constexpr std::array<PanelPosition, 5> order {PanelPosition::BottomRight, PanelPosition::TopRight,
        PanelPosition::BottomLeft, PanelPosition::Bottom, PanelPosition::TopLeft};
    PanelPosition best = order.front();
    double least = 2;
    int bestRank = -1;
    for (const PanelPosition p : order) {
        const QRectF rect = panelAt(p, panel, safe);
        // A place that covers no face beats one that does, one that leaves the hair free too is
        // better; then the least detail, the icons counting as some.
        const bool clear = ground.avoid.isEmpty() || !rect.intersects(ground.avoid);
        const int rank = (coversFace(rect, ground, false) ? 0 : 2) + (coversFace(rect, ground, true) ? 0 : 1);
        const double detail = detailUnder(rect, ground) + (clear ? 0 : kIconCost);
        if (rank > bestRank || (rank == bestRank && detail < least - kTie)) {
            best = p;
            least = detail;
            bestRank = rank;
        }
    }
    return best;
}

} // namespace solnea
