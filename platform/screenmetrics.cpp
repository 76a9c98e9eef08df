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
    for (const QScreen *screen : QGuiApplication::screens()) {
        // Qt gives sizes in device-independent pixels; the wallpaper is drawn in the device's own.
        const double ratio = screen->devicePixelRatio();
        const auto device = [ratio](const QRect &r) {
            return QRect(int(std::lround(r.x() * ratio)), int(std::lround(r.y() * ratio)),
                int(std::lround(r.width() * ratio)), int(std::lround(r.height() * ratio)));
        };
        const QRect geometry = screen->geometry();
        const QRect available
            = screen->availableGeometry().intersected(geometry).translated(-geometry.topLeft());
        ScreenArea area {screen->name(), device(geometry), device(available), ratio, screen == primary};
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
