// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/legiblelayout.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace solnea {

class DetailMap;

// A light panel lightens what is behind it, a dark one darkens it; both far enough that every
// ink keeps a contrast of 4.5:1 even over the worst photo.
enum class PanelTone { Light, Dark };

QColor inkColour(Ink ink, PanelTone tone);
QColor panelFill(PanelTone tone); // translucent

// The calendar font's measure: whole pixels of the size, unhinted so that sizes measured for the
// screen hold on a printer too; the text runs of the legible look are drawn in the same font.
FontMeasure legibleFontMeasure();

// The part of picture that covers an area of pixels' proportions, centred, scaled to pixels:
// nothing stretched, the overflow cut off.
// With a detail map of the picture, the part kept is where its detail is rather than the centre.
QImage coverPicture(const QImage &picture, QSize pixels, const DetailMap *detail = nullptr);

// The tone of each panel, from the covered picture (spanning the layout's area) under it.
std::vector<PanelTone> panelTones(const QImage &covered, const LegibleLayout &layout);

} // namespace solnea
