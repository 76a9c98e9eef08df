// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/primaryscreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace solnea {

namespace {

// What the window manager leaves free of panels on the current desktop (_NET_WORKAREA), in the
// root window's pixels; empty when it says nothing. One box for all monitors: a panel on one
// monitor takes its edge from the others too, which costs them a margin but never hides a calendar.
QRect x11WorkArea()
{
#if QT_CONFIG(xcb)
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return QRect();
    const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!root)
        return QRect();
    const auto atom = [&](const char *name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const auto cardinals = [&](xcb_atom_t property, uint32_t offset, uint32_t count) {
        std::vector<uint32_t> values;
        if (property == XCB_ATOM_NONE)
            return values;
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                xcb_get_property(connection, 0, root->root, property, XCB_ATOM_CARDINAL, offset, count),
                nullptr),
            &std::free);
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
            values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
        }
        return values;
    };
    const std::vector<uint32_t> desktop = cardinals(atom("_NET_CURRENT_DESKTOP"), 0, 1);
    const uint32_t current = desktop.empty() ? 0 : desktop.front();
    const std::vector<uint32_t> area = cardinals(atom("_NET_WORKAREA"), current * 4, 4);
    if (area.size() != 4)
        return QRect();
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
#else
    return QRect();
#endif
}

} // namespace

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
    // With several screens Qt gives each its whole geometry as available, panels included. The
    // work area read instead is the first X screen's: with more X screens than one it is left.
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool oneRoot = primary && primary->virtualSiblings().size() == screens.size();
    const QRect workArea = nativeOrigin && oneRoot && screens.size() > 1 ? x11WorkArea() : QRect();
    for (const QScreen *screen : screens) {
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
        if (const QRect free = workArea.intersected(area.geometry); !free.isEmpty())
            area.available &= free.translated(-area.geometry.topLeft());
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
