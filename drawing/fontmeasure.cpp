// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/fontmeasure.h"

#include "drawing/pagelayout.h"
#include "drawing/pagerenderer.h"

#include <QFontMetricsF>

namespace solnea {

// Captures family and hinted by copy, so the returned callable outlives this call, and asks
// textRunFont for the font, so that measured sizes follow the one the renderer sets.
FontMeasure textRunMeasure(const QString &family, bool hinted)
{
    return [family, hinted](const QString &text, double pixelSize, bool bold) {
        TextRun run;
        run.family = family;
        run.size = pixelSize;
        run.bold = bold;
        run.hinted = hinted;
        const QFontMetricsF metrics(textRunFont(run));
        return QSizeF(metrics.horizontalAdvance(text), metrics.height());
    };
}

} // namespace solnea
