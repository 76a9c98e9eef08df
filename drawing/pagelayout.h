// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace solnea {

// A page, a preview or a wallpaper as a plain value. Everything is counted in layout units:
// pixels for a screen, the device's dots or 1/96 inch for paper, whatever `size` is measured in.
// The renderer maps `size` onto the rectangle it is given.

// A picture, or part of it, placed on the page.
struct PhotoPlacement {
    QImage picture; // implicitly shared: the same QImage on many pages is one PDF object
    QRectF source; // the part shown, in picture pixels; empty: the whole picture
    QRectF target; // where that part goes (it is stretched to fill it; may reach into the bleed)
    QRectF clip; // empty: no clip
    bool smooth = true; // smooth scaling
};

// A rectangle filled and/or outlined. No fill: an invalid or transparent fill colour; no outline:
// strokeWidth 0 or an invalid stroke colour.
struct BoxItem {
    QRectF rect;
    QColor fill;
    QColor stroke;
    double strokeWidth = 0;
    double radius = 0; // rounded corners
    bool antialiased = false; // edges blended into what lies below instead of snapped to pixels
};

struct LineItem {
    QLineF line;
    QColor colour;
    double width = 0; // 0: one device pixel, whatever the scale
    bool antialiased = true;
    bool flatEnds = false; // ends where the line ends, else half its width further
};

// A circle round a point: a ring of penWidth, or a disc when filled.
struct RingItem {
    QPointF centre;
    double radius = 0;
    double penWidth = 1; // 0: one device pixel
    QColor colour;
    bool filled = false;
    bool antialiased = true;
};

enum class TextRole : std::uint8_t {
    Title,
    Subtitle,
    Weekday,
    Day,
    HolidayName,
    Note,
    Event,
    Mini,
    Other,
    More, // "＋N": notes a full cell has no line for
    Imprint, // a company's name, address and telephone at the foot of the page
};

// How a text is put on the page.
enum class TextPlacement : std::uint8_t {
    InBox, // laid out in box by alignment, never clipped
    Line, // one line whose top-left corner is the box's: its baseline the font's ascent below
};

struct TextRun {
    QRectF box;
    QString text;
    QString family;
    double size = 0; // pixel size in layout units; the font takes the whole pixels of it
    bool bold = false;
    QColor colour = Qt::black;
    int alignment = Qt::AlignCenter;
    TextRole role = TextRole::Other;
    bool tabularFigures = false; // the font's "tnum" figures where it has them
    bool hinted = true; // false: outlines unhinted, so that sizes measured for a screen hold on paper
    bool antialiased = true;
    TextPlacement placement = TextPlacement::InBox;
};

enum class ItemKind : std::uint8_t { Photo, Box, Line, Ring, Text };

// One item of a page, by its kind and its index among the items of that kind.
struct PaintStep {
    ItemKind kind = ItemKind::Text;
    std::uint32_t index = 0;
};

// Notes a cell had no room for, where its "＋N" stands: for a hover to list.
struct HiddenNotes {
    QRectF cell;
    QStringList notes;
};

// Painted in the order of the members: photos, boxes, lines, rings, texts, each in its order;
// unless order is given, which then names every item to paint, in the order to paint them.
struct PageLayout {
    QSizeF size;
    QColor paper = Qt::white; // invalid or transparent: nothing under the photos
    QRectF trim; // the page as cut, inside size when the page has a bleed; empty: no bleed
    std::vector<PhotoPlacement> photos;
    std::vector<BoxItem> boxes;
    std::vector<LineItem> lines;
    std::vector<RingItem> rings;
    std::vector<TextRun> texts;
    std::vector<PaintStep> order;
    std::vector<HiddenNotes> hidden; // not painted
};

} // namespace solnea
