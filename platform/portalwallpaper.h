// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QString>

namespace solnea {

// The desktop portal's Wallpaper interface (org.freedesktop.portal.Wallpaper), for sandboxed
// programs and desktops without settings of their own that this program knows. The picture goes
// as an open file (SetWallpaperFile: the portal takes no file: URI), and the answer comes as the
// Response signal of a request object.
class PortalWallpaper
{
public:
    enum class Result { Set, Refused, NoPortal, Failed };

    explicit PortalWallpaper(QDBusConnection bus, int answerTimeoutMs = 60000);

    Result set(const QString &picturePath);

private:
    QDBusConnection m_bus;
    int m_answerTimeoutMs;
};

} // namespace solnea
