#pragma once

#include "desktopwallpaper.h"

#include <vector>

namespace solnea {

// The desktop told of every monitor's picture at once: the primary's comes through the usual
// path (temp.bmp and its stored values), the others' are known beforehand. spanned: the primary's
// picture spans all monitors.
class PerMonitorDesktop final : public DesktopWallpaper
{
public:
    PerMonitorDesktop(DesktopWallpaper &desktop, bool spanned)
        : m_desktop(desktop)
        , m_spanned(spanned)
    { }

    Outcome apply(const QString &picturePath, WallpaperFit fit) override
    {
        if (m_spanned)
            return m_desktop.apply(picturePath, WallpaperFit::Spanned);
        if (others.empty())
            return m_desktop.apply(picturePath, fit);
        std::vector<MonitorPicture> all {primary};
        all.front().path = picturePath;
        all.insert(all.end(), others.begin(), others.end());
        return m_desktop.applyEach(all, fit);
    }

    MonitorPicture primary;
    std::vector<MonitorPicture> others;

private:
    DesktopWallpaper &m_desktop;
    bool m_spanned;
};

} // namespace solnea
