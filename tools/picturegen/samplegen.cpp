// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the sample pictures placed beside the program, so a fresh build opens on a grid.
#include "tools/picturegen/testpictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

using namespace solnea::picturegen;

namespace {

// Paints a low sun and a dark hill line over a grainy photoLike() background. Shapes are placed in
// fractions of w and h, so one drawing fits every size: at 1600 x 1067 the sun's centre is (1066,
// 355). Both its radii come from the width (200 there), which keeps it round in portrait pictures
// too.
QImage scene(int w, int h, std::uint32_t seed, QColor sun)
{
    QImage img = photoLike(w, h, seed, 10);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPoint(w * 2 / 3, h / 3), w / 8, w / 8);
    p.setBrush(QColor(30, 90, 40));
    QPolygon hills;
    hills << QPoint(0, h) << QPoint(0, h * 3 / 4) << QPoint(w / 3, h * 3 / 5) << QPoint(w * 2 / 3, h * 4 / 5)
          << QPoint(w, h * 2 / 3) << QPoint(w, h);
    p.drawPolygon(hills);
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object, whose constructor picks the platform plugin; so no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    bool ok
        = scene(1600, 1067, 1, QColor(250, 220, 120)).save(out.filePath("sample-landscape.jpg"), "JPEG", 90);
    // &= does not short-circuit: after a failure the remaining pictures are still written.
    ok &= scene(900, 1350, 2, QColor(255, 250, 230)).save(out.filePath("sample-portrait.jpg"), "JPEG", 90);
    ok &= scene(800, 600, 3, QColor(240, 120, 60)).save(out.filePath("sample-sunset.bmp"), "BMP");
    ok &= writeGif(scene(480, 640, 4, QColor(200, 200, 255)), out.filePath("sample-night.gif"));
    ok &= writeDamagedJpeg(out.filePath("sample-damaged.jpg"));
    return ok ? 0 : 1;
}
