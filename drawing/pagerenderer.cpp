// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/pagerenderer.h"

#include "drawing/pagelayout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace solnea {

namespace {

// Paints a laid-out page through a QPainter, to the screen or into a PDF. renderPage maps the
// layout's units onto the target once, then hands each item to the draw function of its kind,
// which works in page units. Whether the engine is a PDF one is found out once and passed on,
// because photos and bold text are drawn differently there. Each draw function sets the hints, pen
// and brush it relies on, since those of the item before may still be in force.
bool visible(const QColor &colour)
{
    // A default-made QColor is invalid yet reports an alpha of 255, so the alpha alone would let
    // it be painted black.
    return colour.isValid() && colour.alpha() > 0;
}

// A PDF (a file or a print job) embeds a font's own faces and never thickens one.
bool onPaper(QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

bool hasBoldFace(const QString &family)
{
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(),
        [&family](const QString &style) { return QFontDatabase::weight(family, style) >= QFont::DemiBold; });
}

void drawPhoto(QPainter &painter, const PhotoPlacement &photo, bool paper)
{
    if (photo.picture.isNull() || photo.target.isEmpty())
        return;
    const QRectF whole(photo.picture.rect());
    const QRectF source = photo.source.isEmpty() ? whole : photo.source;
    // The clips set below must end with this photo, or they would cut the items drawn after it.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, photo.smooth);
    if (!photo.clip.isEmpty())
        painter.setClipRect(photo.clip, Qt::IntersectClip);
    if (source == whole) {
        painter.drawImage(photo.target, photo.picture);
    } else if (paper) {
        // A part of the picture would be copied into the PDF for each page; the whole picture,
        // clipped to the part, is one object however often it appears.
        painter.setClipRect(photo.target, Qt::IntersectClip);
        const double sx = photo.target.width() / source.width();
        const double sy = photo.target.height() / source.height();
        // Placed so that source falls exactly on target: for a 400 x 300 picture, source (100, 50,
        // 200 x 100) and target (0, 0, 100 x 50), both scales are 0.5 and the whole picture goes
        // to (-50, -25, 200 x 150).
        const QRectF spread(photo.target.left() - source.left() * sx, photo.target.top() - source.top() * sy,
            whole.width() * sx, whole.height() * sy);
        painter.drawImage(spread, photo.picture);
    } else {
        painter.drawImage(photo.target, photo.picture, source);
    }
    painter.restore();
}

void drawBox(QPainter &painter, const BoxItem &box)
{
    const bool outlined = box.strokeWidth > 0 && visible(box.stroke);
    painter.setRenderHint(QPainter::Antialiasing, box.antialiased);
    if (!outlined && box.radius <= 0) {
        if (visible(box.fill))
            painter.fillRect(box.rect, box.fill);
        return;
    }
    painter.setPen(outlined ? QPen(box.stroke, box.strokeWidth) : QPen(Qt::NoPen));
    painter.setBrush(visible(box.fill) ? QBrush(box.fill) : QBrush(Qt::NoBrush));
    if (box.radius > 0)
        painter.drawRoundedRect(box.rect, box.radius, box.radius);
    else
        painter.drawRect(box.rect);
}

void drawLine(QPainter &painter, const LineItem &line)
{
    painter.setRenderHint(QPainter::Antialiasing, line.antialiased);
    QPen pen(line.colour, line.width);
    // QPen's default square cap would carry the line half its width past each end, 2 units for a
    // width of 4.
    if (line.flatEnds)
        pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(line.line);
}

void drawRing(QPainter &painter, const RingItem &ring)
{
    painter.setRenderHint(QPainter::Antialiasing, ring.antialiased);
    // A filled ring is a disc of exactly radius; an outlined one reaches half of penWidth beyond
    // it.
    painter.setPen(ring.filled ? QPen(Qt::NoPen) : QPen(ring.colour, ring.penWidth));
    painter.setBrush(ring.filled ? QBrush(ring.colour) : QBrush(Qt::NoBrush));
    painter.drawEllipse(ring.centre, ring.radius, ring.radius);
}

// Bold text of a family without a bold face: its outlines traced over it a twenty-fourth of the
// em wide, as FreeType thickens it on a screen; the text itself stays text in the PDF.
void traceBold(QPainter &painter, const TextRun &text, const QFont &font, QPointF origin)
{
    constexpr int kOutlinePixels = 1000; // outlines taken large, then scaled: no hinting shows
    const double em = text.size;
    QFont outlineFont = font;
    outlineFont.setPixelSize(kOutlinePixels);
    QPainterPath outline;
    outline.addText(QPointF(0, 0), outlineFont, text.text);
    // Points are scaled first and moved afterwards, so the baseline's start at (0, 0) lands on
    // origin. For a size of 24 the scale is 0.024 and the pen 1 unit wide, half of it outside the
    // glyph's edge.
    const QPainterPath path = QTransform::fromTranslate(origin.x(), origin.y())
                                  .scale(em / kOutlinePixels, em / kOutlinePixels)
                                  .map(outline);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(text.colour, em / 24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

// The font of the text run drawn last: a calendar's hundreds of runs share a few fonts, and
// making each anew would cost more than drawing it.
class FontCache
{
public:
    // The reference is to the cache's own member: a later call with a different run overwrites the
    // font behind it.
    const QFont &fontOf(const TextRun &text)
    {
        // These are the fields textRunFont reads; one it comes to use must be compared here too,
        // or a run could get its predecessor's font. m_valid forces the first build, whatever the
        // run holds.
        if (!m_valid || text.family != m_key.family || text.size != m_key.size || text.bold != m_key.bold
            || text.hinted != m_key.hinted || text.tabularFigures != m_key.tabularFigures) {
            m_key = text;
            m_font = textRunFont(text);
            m_valid = true;
        }
        return m_font;
    }

private:
    bool m_valid = false;
    TextRun m_key;
    QFont m_font;
};

void drawText(QPainter &painter, const TextRun &text, bool paper, FontCache &fonts)
{
    if (text.text.isEmpty())
        return;
    const QFont &font = fonts.fontOf(text);
    painter.setRenderHint(QPainter::TextAntialiasing, text.antialiased);
    if (painter.font() != font)
        painter.setFont(font);
    painter.setPen(text.colour);
    if (text.placement == TextPlacement::InBox) {
        painter.drawText(text.box, text.alignment | Qt::TextDontClip, text.text);
        return;
    }
    // A line run uses only the box's top-left corner. This drawText wants a baseline, hence the
    // ascent: a top of 100 and an ascent of 26.5 give a baseline at 126.5.
    const QFontMetricsF metrics(font, painter.device());
    const QPointF origin(text.box.left(), text.box.top() + metrics.ascent());
    painter.drawText(origin, text.text);
    if (paper && text.bold && !hasBoldFace(font.family()))
        traceBold(painter, text, font, origin);
}

} // namespace

QFont textRunFont(const TextRun &text)
{
    QFont font(text.family);
    // Whole pixels, rounded down but never below 1, as Qt refuses a size of 0: 15.9 gives 15, 0.4
    // gives 1. The tiny addend keeps a size a hair under 16 from dropping to 15.
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(text.size + 1e-9))));
    font.setBold(text.bold);
    if (!text.hinted)
        font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging); // every glyph from the one font chosen
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (text.tabularFigures)
        font.setFeature("tnum", 1);
#endif
    return font;
}

void renderPage(QPainter &painter, const PageLayout &layout, const QRectF &target)
{
    if (layout.size.isEmpty() || target.isEmpty())
        return;
    painter.save();
    // Filled before the transform, because target is in the painter's own coordinates; an invalid
    // paper colour leaves the ground as it is.
    if (visible(layout.paper))
        painter.fillRect(target, layout.paper);
    // No transform at all when the layout is in the device's own units, so nothing is rounded anew.
    if (target.topLeft() != QPointF(0, 0))
        painter.translate(target.topLeft());
    // Each axis has its own scale, so a target of another shape stretches the page. An 800 x 600
    // layout on a 400 x 300 target at (10, 20) puts the point (100, 100) at (60, 70).
    const double sx = target.width() / layout.size.width();
    const double sy = target.height() / layout.size.height();
    if (sx != 1 || sy != 1)
        painter.scale(sx, sy);
    const bool paper = onPaper(painter);
    FontCache fonts;

    // Without an order the kinds are painted in layers, texts on top. Once order has entries it
    // alone decides, and an item it does not name is not drawn.
    if (layout.order.empty()) {
        for (const PhotoPlacement &photo : layout.photos)
            drawPhoto(painter, photo, paper);
        for (const BoxItem &box : layout.boxes)
            drawBox(painter, box);
        for (const LineItem &line : layout.lines)
            drawLine(painter, line);
        for (const RingItem &ring : layout.rings)
            drawRing(painter, ring);
        for (const TextRun &text : layout.texts)
            drawText(painter, text, paper, fonts);
    }
    for (const PaintStep &step : layout.order) {
        // An index past the end of its list is skipped.
        const auto has = [&step](const auto &items) { return step.index < items.size(); };
        switch (step.kind) {
        case ItemKind::Photo:
            if (has(layout.photos))
                drawPhoto(painter, layout.photos[step.index], paper);
            break;
        case ItemKind::Box:
            if (has(layout.boxes))
                drawBox(painter, layout.boxes[step.index]);
            break;
        case ItemKind::Line:
            if (has(layout.lines))
                drawLine(painter, layout.lines[step.index]);
            break;
        case ItemKind::Ring:
            if (has(layout.rings))
                drawRing(painter, layout.rings[step.index]);
            break;
        case ItemKind::Text:
            if (has(layout.texts))
                drawText(painter, layout.texts[step.index], paper, fonts);
            break;
        }
    }
    painter.restore();
}

} // namespace solnea
