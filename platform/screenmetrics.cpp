// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenmetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace solnea {

ScreenMetrics PrimaryScreen::metrics() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    return ScreenMetrics::ofPixels(size.width(), size.height());
}

std::vector<ScreenArea> PrimaryScreen::areas() const
{
    std::vector<ScreenArea> areas;
    const QScreen *primary = QGuiApplication::primaryScreen();
    // Qt scales a screen's size but leaves its top left where the platform puts it: on X11 in the
    // root window's own pixels, whatever the scale; Wayland places outputs in logical pixels.
    const bool nativeOrigin = QGuiApplication::platformName() == QLatin1String("xcb");
    for (const QScreen *screen : QGuiApplication::screens()) {
        // Qt gives sizes in device-independent pixels; the wallpaper is drawn in the device's own.
        const double ratio = screen->devicePixelRatio();
        const auto device = [ratio](const QRect &r, double originRatio) {
            return QRect(int(std::lround(r.x() * originRatio)), int(std::lround(r.y() * originRatio)),
                int(std::lround(r.width() * ratio)), int(std::lround(r.height() * ratio)));
        };
        const QRect geometry = screen->geometry();
        const QRect available
            = screen->availableGeometry().intersected(geometry).translated(-geometry.topLeft());
        ScreenArea area {screen->name(), device(geometry, nativeOrigin ? 1 : ratio), device(available, ratio),
            ratio, screen == primary};
        if (area.available.isEmpty())
            area.available = QRect({0, 0}, area.geometry.size());
        if (area.primary)
            areas.insert(areas.begin(), area);
        else
            areas.push_back(area);
    }
    if (areas.empty())
        areas.push_back(ScreenArea::ofPixels(QSize(1024, 768)));
    return areas;
}

} // namespace solnea
