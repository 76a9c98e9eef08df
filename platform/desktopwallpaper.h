#pragma once

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QString>

namespace solnea {

class ProcessRunner;

enum class WallpaperFit { Centred, Stretched };

// Puts a picture on the running desktop.
class DesktopWallpaper
{
public:
    struct Outcome {
        bool applied = false;
        QString desktop; // which desktop was told, or why none could be
    };
    virtual ~DesktopWallpaper() = default;
    virtual Outcome apply(const QString &picturePath, WallpaperFit fit) = 0;
};

// Through the desktop's own settings: GNOME (and Unity, Budgie, Pantheon), Cinnamon and MATE with
// gsettings; XFCE with xfconf-query; KDE Plasma with its D-Bus scripting call; LXQt with
// pcmanfm-qt; sway with swaymsg; any other X11 session with feh or hsetroot. The desktop is told by
// XDG_CURRENT_DESKTOP, then DESKTOP_SESSION. A sandboxed program, an unknown desktop, any other
// Wayland session (never feh or hsetroot on XWayland's unseen root window) and an X11 session
// without feh or hsetroot go through the desktop portal on the session bus.
class DesktopSettingsWallpaper final : public DesktopWallpaper
{
public:
    // The bus is the user's session bus for Plasma and the portal; the default is no bus at all.
    DesktopSettingsWallpaper(ProcessRunner &runner, QProcessEnvironment environment,
        const QDBusConnection &bus = QDBusConnection(QStringLiteral("solnea-no-bus")));
    Outcome apply(const QString &picturePath, WallpaperFit fit) override;

    enum class Desktop { Gnome, Cinnamon, Mate, Xfce, Plasma, Lxqt, Sway, OtherX11, Unknown, Sandboxed };
    static Desktop detect(const QProcessEnvironment &environment);

private:
    bool gsettings(const QString &schema, const QString &key, const QString &value);
    // The same, but a key that already holds the value is reset first: the desktops keep the
    // loaded picture by its name and would not read the new temp.bmp otherwise.
    bool gsettingsAfresh(const QString &schema, const QString &key, const QString &value);
    bool gnome(const QString &path, WallpaperFit fit);
    bool cinnamon(const QString &path, WallpaperFit fit);
    bool mate(const QString &path, WallpaperFit fit);
    bool xfce(const QString &path, WallpaperFit fit);
    bool plasma(const QString &path, WallpaperFit fit);
    bool lxqt(const QString &path, WallpaperFit fit);
    bool sway(const QString &path, WallpaperFit fit);
    bool x11(const QString &path, WallpaperFit fit);
    bool portal(const QString &path, WallpaperFit fit);

    ProcessRunner &m_runner;
    QProcessEnvironment m_environment;
    QDBusConnection m_bus;
};

} // namespace solnea
