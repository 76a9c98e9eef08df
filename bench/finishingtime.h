// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

namespace solnea::bench {

// The finishing every PDF gets as its document ends (qpdf: boxes, text mapping), run tries times
// on the PDF just written: the median in ms, -1 when it fails.
double finishingMs(const QString &pdf, int tries);

} // namespace solnea::bench
