// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace solnea {

// A company's logo for its band: an SVG drawn by Qt Svg at print detail for the band's size
// (transparent where the drawing leaves it so), or a PNG or any picture Qt reads. Null, with
// *problem in Japanese naming the file, when it cannot be read or shows nothing.
QImage readImprintLogo(const QString &path, QString *problem);

} // namespace solnea
