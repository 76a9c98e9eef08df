// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktopicons.h"

#include "platform/desktopwallpaper.h"
#include "platform/gsettingskeys.h"
#include "platform/processrunner.h"

namespace solnea {

// runner and keys are held by reference and must outlive this object. The environment is a copy,
// so later changes to the process's variables are not seen.
DesktopIcons::DesktopIcons(ProcessRunner &runner, const GSettingsKeys &keys, QProcessEnvironment environment)
    : m_runner(runner)
    , m_keys(keys)
    , m_environment(std::move(environment))
{ }

// Nothing is cached: each call detects the desktop and asks its settings again.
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
        // Only a successful answer of exactly "0" means no icons. A tool that fails, or a property
        // that is not set, counts as icons at the top left.
        return style.ok() && style.output.trimmed() == "0" ? ScreenCorner::None : ScreenCorner::TopLeft;
    }
    case Desktop::Mate: {
        const std::optional<QString> shown
            = m_keys.printed(QStringLiteral("org.mate.background"), QStringLiteral("show-desktop-icons"));
        // An empty optional never equals "false", so an unreadable key also gives the top left.
        return shown == QLatin1String("false") ? ScreenCorner::None : ScreenCorner::TopLeft;
    }
    default:
        return ScreenCorner::TopLeft;
    }
}

ScreenCorner DesktopIcons::gnome()
{
    const QString shell = QStringLiteral("org.gnome.shell");
    const QString ding = QStringLiteral("ding@rastersoft.com");
    const std::optional<QString> extensions = m_keys.printed(shell, QStringLiteral("enabled-extensions"));
    // Without the shell's settings (another GNOME-like desktop) nothing can be told: keep clear.
    if (!extensions)
        return ScreenCorner::TopLeft;
    // Ubuntu's session turns the extension on by itself, without listing it; there only the list
    // of disabled ones tells.
    const bool ubuntu = m_environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"))
                            .contains(QLatin1String("ubuntu"), Qt::CaseInsensitive);
    // With "ubuntu:GNOME" the extension counts as on unless the disabled list names it, and an
    // unreadable list counts as empty. Elsewhere it has to be in the enabled list.
    const bool on = ubuntu
        ? !m_keys.printed(shell, QStringLiteral("disabled-extensions")).value_or(QString()).contains(ding)
        : extensions->contains(ding);
    if (!on)
        return ScreenCorner::None;
    const QString corner
        = m_keys.printed(QStringLiteral("org.gnome.shell.extensions.ding"), QStringLiteral("start-corner"))
              .value_or(QString());
    // The single quotes are part of the printed value; compared without them, no corner would
    // match. An unreadable key becomes an empty string and falls through to the top left.
    if (corner == QLatin1String("'top-right'"))
        return ScreenCorner::TopRight;
    if (corner == QLatin1String("'bottom-left'"))
        return ScreenCorner::BottomLeft;
    if (corner == QLatin1String("'bottom-right'"))
        return ScreenCorner::BottomRight;
    return ScreenCorner::TopLeft;
}

} // namespace solnea
