// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/screenshot.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace solnea::testing {

// Grabs the primary screen and finds the area that is not black; the grab needs a running
// QGuiApplication.
QImage screenshot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

QRect litArea(const QImage &shot)
{
    // Stays null when every pixel is black.
    QRect box;
    for (int y = 0; y < shot.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            // The mask drops the top byte, which is 0xFF in RGB32 even for black.
            if ((line[x] & 0xFFFFFF) != 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace solnea::testing
