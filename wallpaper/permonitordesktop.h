// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktopwallpaper.h"

#include <vector>

namespace solnea {

// The desktop told of every monitor's picture at once: the primary's comes through the usual
// path (temp.bmp and its stored values), the others' are known beforehand. spanned: the primary's
// picture spans all monitors. WallpaperCommand::setForMonitors fills them in.
class PerMonitorDesktop final : public DesktopWallpaper
{
public:
    explicit PerMonitorDesktop(DesktopWallpaper &desktop)
        : m_desktop(desktop)
    { }

    MonitorPictures monitorPictures() const override { return m_desktop.monitorPictures(); }
    Outcome apply(const QString &picturePath, WallpaperFit fit) override
    {
        if (spanned)
            return m_desktop.apply(picturePath, WallpaperFit::Spanned);
        if (others.empty())
            return m_desktop.apply(picturePath, fit);
        std::vector<MonitorPicture> all {primary};
        all.front().path = picturePath;
        all.insert(all.end(), others.begin(), others.end());
        return m_desktop.applyEach(all, fit);
    }

    bool spanned = false;
    MonitorPicture primary;
    std::vector<MonitorPicture> others;

private:
    DesktopWallpaper &m_desktop;
};

} // namespace solnea
