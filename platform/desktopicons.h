// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>

namespace solnea {

class GSettingsKeys;
class ProcessRunner;

enum class ScreenCorner { None, TopLeft, TopRight, BottomLeft, BottomRight };

// Where the desktop puts its file icons, read from its own settings where that is cheap: GNOME
// shows them only with the Desktop Icons NG extension (which names its start corner), Xfce when
// its icon style is not "none", MATE when caja draws the desktop. Plasma's folder view, Cinnamon's
// nemo and the rest fill from the top left, and so does anything unknown.
class DesktopIcons
{
public:
    // GNOME's and MATE's settings through keys, Xfce's through its tool.
    DesktopIcons(ProcessRunner &runner, const GSettingsKeys &keys, QProcessEnvironment environment);
    ScreenCorner corner();

private:
    ScreenCorner gnome();

    ProcessRunner &m_runner;
    const GSettingsKeys &m_keys;
    QProcessEnvironment m_environment;
};

} // namespace solnea
