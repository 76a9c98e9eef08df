// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace solnea {

// A window's place and size kept between runs, as the settings hold it: "x,y,width,height".
QString geometryText(const QRect &geometry);
// The kept place back on the screen's free area: no larger than room, at least minimum, moved
// onto free when the screen has changed since; none when nothing usable is kept.
std::optional<QRect> keptGeometry(
    const QString &kept, const QRect &free, const QSize &room, const QSize &minimum);

} // namespace solnea
