// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSizeF>
#include <QString>

#include <functional>

namespace solnea {

// The size of a text at a pixel size, bold or not, in layout units: its advance and line height.
using FontMeasure = std::function<QSizeF(const QString &text, double pixelSize, bool bold)>;

// What the renderer's font takes for a text run of family at that size (see textRunFont).
FontMeasure textRunMeasure(const QString &family, bool hinted = true);

} // namespace solnea
