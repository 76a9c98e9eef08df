// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktopicons.h"

#include "desktopwallpaper.h"
#include "processrunner.h"

namespace solnea {

DesktopIcons::DesktopIcons(ProcessRunner &runner, QProcessEnvironment environment)
    : m_runner(runner)
    , m_environment(std::move(environment))
{ }

ScreenCorner DesktopIcons::corner()
{
    using Desktop = DesktopSettingsWallpaper::Desktop;
    switch (DesktopSettingsWallpaper::detect(m_environment)) {
    case Desktop::Gnome:
        return gnome();
    case Desktop::Xfce: {
        const ProcessRunner::Result style = m_runner.run(QStringLiteral("xfconf-query"),
            {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                QStringLiteral("/desktop-icons/style")});
        return style.ok() && style.output.trimmed() == "0" ? ScreenCorner::None : ScreenCorner::TopLeft;
    }
    case Desktop::Mate: {
        const ProcessRunner::Result shown = m_runner.run(QStringLiteral("gsettings"),
            {QStringLiteral("get"), QStringLiteral("org.mate.background"),
                QStringLiteral("show-desktop-icons")});
        return shown.ok() && shown.output.trimmed() == "false" ? ScreenCorner::None : ScreenCorner::TopLeft;
    }
    default:
        return ScreenCorner::TopLeft;
    }
}

ScreenCorner DesktopIcons::gnome()
{
    const ProcessRunner::Result extensions = m_runner.run(QStringLiteral("gsettings"),
        {QStringLiteral("get"), QStringLiteral("org.gnome.shell"), QStringLiteral("enabled-extensions")});
    // Without the shell's settings (another GNOME-like desktop) nothing can be told: keep clear.
    if (!extensions.ok())
        return ScreenCorner::TopLeft;
    // Ubuntu's session turns the extension on by itself, without listing it; there only the list
    // of disabled ones tells.
    const bool ubuntu = m_environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"))
                            .contains(QLatin1String("ubuntu"), Qt::CaseInsensitive);
    const bool on = ubuntu ? !m_runner
                                  .run(QStringLiteral("gsettings"),
                                      {QStringLiteral("get"), QStringLiteral("org.gnome.shell"),
                                          QStringLiteral("disabled-extensions")})
                                  .output.contains("ding@rastersoft.com")
                           : extensions.output.contains("ding@rastersoft.com");
    if (!on)
        return ScreenCorner::None;
    const ProcessRunner::Result start = m_runner.run(QStringLiteral("gsettings"),
        {QStringLiteral("get"), QStringLiteral("org.gnome.shell.extensions.ding"),
            QStringLiteral("start-corner")});
    const QByteArray corner = start.output.trimmed();
    if (corner == "'top-right'")
        return ScreenCorner::TopRight;
    if (corner == "'bottom-left'")
        return ScreenCorner::BottomLeft;
    if (corner == "'bottom-right'")
        return ScreenCorner::BottomRight;
    return ScreenCorner::TopLeft;
}

} // namespace solnea
