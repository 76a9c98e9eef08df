// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/legiblepainter.h"

#include "drawing/bandedpainting.h"

#include "drawing/contrast.h"
#include "drawing/detailmap.h"
#include "platform/japanesefont.h"
#include "platform/largeimage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace solnea {

namespace {

// Panel opacity: white at 82% never gets darker than grey 209, black at 78% never lighter than 56.
constexpr int kLightAlpha = 209;
constexpr int kDarkAlpha = 199;

// Above this mean luminance a photo reads as bright, and a light panel sits on it most quietly.
constexpr double kBrightPhoto = 0.35;

} // namespace

// Dark shades go on the light panel and pale ones on the dark panel. A new ink needs a shade in
// both switches.
QColor inkColour(Ink ink, PanelTone tone)
{
    if (tone == PanelTone::Light) {
        switch (ink) {
        case Ink::Plain:
            return QColor(0x1e, 0x1e, 0x1e);
        case Ink::Title:
            return QColor(0x00, 0x4a, 0x5a);
        case Ink::Red:
            return QColor(0xa0, 0x00, 0x00);
        case Ink::Blue:
            return QColor(0x00, 0x30, 0xb0);
        }
    }
    switch (ink) {
    case Ink::Plain:
        return QColor(0xff, 0xff, 0xff);
    case Ink::Title:
        return QColor(0x9e, 0xf0, 0xff);
    case Ink::Red:
        return QColor(0xff, 0x8c, 0x8c);
    case Ink::Blue:
        return QColor(0xa8, 0xc4, 0xff);
    }
    // Not reached for the four named inks, since both switches return for each of them.
    return Qt::black;
}

QColor panelFill(PanelTone tone)
{
    return tone == PanelTone::Light ? QColor(255, 255, 255, kLightAlpha) : QColor(0, 0, 0, kDarkAlpha);
}

FontMeasure legibleFontMeasure()
{
    // legiblePage draws with this same family, unhinted, so the measured boxes match the drawn
    // text.
    return textRunMeasure(calendarFontFamily(), false);
}

QImage coverPicture(const QImage &picture, QSize pixels, const DetailMap *detail)
{
    // At least 1 by 1 pixel, so the scales worked out from this image are not zero.
    QImage covered = allocateLargeImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    if (picture.isNull()) {
        covered.fill(Qt::white);
        return covered;
    }
    // The larger ratio covers both sides. A 4000 by 3000 picture on 1920 by 1080 scales by 0.48
    // and shows 4000 by 2250 of itself, cut 375 from the top when centred.
    const double scale
        = std::max(double(covered.width()) / picture.width(), double(covered.height()) / picture.height());
    const QSizeF source(covered.width() / scale, covered.height() / scale);
    const QRectF from = detail
        ? detail->coveringCrop(picture.size(), covered.size())
        : QRectF(QPointF((picture.width() - source.width()) / 2, (picture.height() - source.height()) / 2),
            source);
    paintInBands(covered, [&](QPainter &painter) {
        // RGB32 keeps no transparency, so see-through parts need a ground to blend with.
        if (picture.hasAlphaChannel())
            painter.fillRect(covered.rect(), Qt::white);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(covered.rect()), picture, from);
    });
    return covered;
}

std::vector<PanelTone> panelTones(const QImage &covered, const LegibleLayout &layout)
{
    std::vector<PanelTone> tones;
    // Panels are in layout units and the picture in pixels; paper may have several pixels to a
    // unit.
    const double sx = covered.width() / layout.area.width();
    const double sy = covered.height() / layout.area.height();
    for (const QRectF &panel : layout.panels) {
        // Rounded outwards, then clipped so that no sample falls outside the picture.
        const QRect r = QRectF(panel.left() * sx, panel.top() * sy, panel.width() * sx, panel.height() * sy)
                            .toAlignedRect()
                            .intersected(covered.rect());
        // A grid of samples is enough for the mean, and costs the same on any picture size.
        double sum = 0;
        int count = 0;
        // At least 1, or the loops would not advance. A panel of 1330 by 605 pixels gets a step of
        // 12, about 111 by 51 samples.
        const int step = std::max(1, std::min(r.width(), r.height()) / 48);
        for (int y = r.top(); y <= r.bottom(); y += step) {
            for (int x = r.left(); x <= r.right(); x += step) {
                sum += relativeLuminance(covered.pixelColor(x, y));
                ++count;
            }
        }
        // A panel without samples becomes light, which also avoids dividing by zero. Each panel
        // adds one tone, so the indices match layout.panels.
        tones.push_back(count > 0 && sum / count < kBrightPhoto ? PanelTone::Dark : PanelTone::Light);
    }
    return tones;
}

} // namespace solnea
