// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace solnea {

// What decides which Qt platform plugin can show the window, gathered before QApplication: Qt
// aborts with its own fatal message when none of the plugins it tries can be loaded.
struct PlatformFacts {
    QByteArray requested; // QT_QPA_PLATFORM, a ';'-separated list; empty when not set
    bool platformArgument = false; // -platform on the command line: Qt's own choice, left alone
    bool waylandSession = false; // WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland
    bool gnome = false; // Qt itself prefers X11 (XWayland) there
    bool waylandReachable = false; // the compositor's socket answers
    bool x11Reachable = false; // DISPLAY names an X server that answers (XWayland too)
    bool waylandSet = false; // WAYLAND_DISPLAY is set
    bool displaySet = false; // DISPLAY is set
    std::function<bool(const QByteArray &plugin)> hasPlugin; // a platform plugin of that name exists
};

struct PlatformChoice {
    QByteArray platforms; // for QT_QPA_PLATFORM, Qt tries them in order; empty: leave it as it is
    QString problem; // a Japanese message when no window can open
    QString note; // a Japanese remark on a fallback, for standard error; may be empty
};

PlatformChoice choosePlatform(const PlatformFacts &facts);

// The facts of this process: its environment, the plugin folders Qt searches and the sockets.
PlatformFacts systemPlatformFacts(int argc, char **argv);

} // namespace solnea
