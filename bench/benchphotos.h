// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QStringList>

class QDir;

namespace solnea::bench {

// Twelve photo-like 24-megapixel JPEGs (photo0.jpg … photo11.jpg) written in parallel, each from
// its own seed so that no two compress alike; with everyThirdTall, every third one is portrait.
// landscape: their size as a landscape photo. Returns their paths in month order.
QStringList writeTwelvePhotos(
    const QDir &folder, int firstSeed, bool everyThirdTall, QSize landscape = QSize(6000, 4000));

} // namespace solnea::bench
