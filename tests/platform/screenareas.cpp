// SPDX-License-Identifier: GPL-3.0-or-later
// The monitors as the wallpaper covers them, on the display in DISPLAY: one line each, the primary
// first: name, geometry, available area (x y width height, device pixels), pixel ratio, primary.
#include "platform/primaryscreen.h"
#include "platform/screenmetrics.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    for (const solnea::ScreenArea &a : solnea::PrimaryScreen().areas())
        std::printf("%s %d %d %d %d %d %d %d %d %g %d\n", qPrintable(a.name), a.geometry.x(), a.geometry.y(),
            a.geometry.width(), a.geometry.height(), a.available.x(), a.available.y(), a.available.width(),
            a.available.height(), a.pixelRatio, int(a.primary));
    return 0;
}
