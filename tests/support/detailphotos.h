// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

namespace solnea::testing {

// A photo that is calm everywhere (a soft sky gradient) except inside busy, given in fractions of
// the size: there it is a field of small random blocks of many colours, as leaves or a crowd
// would be.
QImage photoBusyIn(QSize size, const QRectF &busy, quint32 seed = 11);

} // namespace solnea::testing
