// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

namespace solnea::testing {

// The whole primary screen as it is now, in 32-bit RGB.
QImage screenshot();

// The box round every pixel that is not black: on a server without a window manager, the windows
// that are open.
QRect litArea(const QImage &shot);

} // namespace solnea::testing
