// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <vector>

namespace solnea {

class GSettingsKeys;
class ProcessRunner;

// Spanned: one picture across the bounding box of all monitors, each showing its own part.
enum class WallpaperFit { Centred, Stretched, Spanned };

// One monitor's own picture.
struct MonitorPicture {
    QString monitor; // the output's name, as the desktops' settings name it (HDMI-1)
    QRect geometry; // in device pixels, in the desktop's coordinates
    double pixelRatio = 1;
    QString path;
};

// How a desktop takes pictures for several monitors.
enum class MonitorPictures {
    One, // one picture for all: the primary monitor's
    PerMonitor, // each monitor its own file
    Spanned, // one picture across all monitors' bounding box
};

// Puts a picture on the running desktop.
class DesktopWallpaper
{
public:
    struct Outcome {
        bool applied = false;
        QString desktop; // which desktop was told, or why none could be
        QString reason = QString(); // why it was not applied, in Japanese, where known
    };
    virtual ~DesktopWallpaper() = default;
    virtual Outcome apply(const QString &picturePath, WallpaperFit fit) = 0;

    virtual MonitorPictures monitorPictures() const { return MonitorPictures::One; }
    // Each monitor its own picture, the primary's first; where the desktop keeps one for all,
    // the primary's.
    virtual Outcome applyEach(const std::vector<MonitorPicture> &pictures, WallpaperFit fit)
    {
        return pictures.empty() ? Outcome {} : apply(pictures.front().path, fit);
    }
};

// What the user is told when the desktop offers programs no way to set its wallpaper (no
// settings known here and no desktop portal), in Japanese.
inline QString noWayToSetWallpaper()
{
    return QStringLiteral(
        "このデスクトップには、プログラムから壁紙を設定する手段がありません"
        "（デスクトップの設定の仕組みが知られておらず、デスクトップポータルもありません）。");
}

// Through the desktop's own settings: GNOME (and Unity, Budgie, Pantheon), Cinnamon and MATE with
// their GSettings keys; XFCE with xfconf-query; KDE Plasma with its D-Bus scripting call; LXQt with
// pcmanfm-qt; sway with swaymsg (never a path sway would expand: any other goes as a link of a plain
// name in XDG_RUNTIME_DIR or the cache home); any other X11 session with feh or hsetroot. The desktop is told
// by XDG_CURRENT_DESKTOP, then DESKTOP_SESSION. A sandboxed program, an unknown desktop, any other Wayland
// session (never feh or hsetroot on XWayland's unseen root window) and an X11 session without feh or hsetroot
// go through the desktop portal on the session bus.
class DesktopSettingsWallpaper final : public DesktopWallpaper
{
public:
    // The bus is the user's session bus for Plasma and the portal; the default is no bus at all.
    DesktopSettingsWallpaper(ProcessRunner &runner, GSettingsKeys &keys, QProcessEnvironment environment,
        const QDBusConnection &bus = QDBusConnection(QStringLiteral("solnea-no-bus")));
    Outcome apply(const QString &picturePath, WallpaperFit fit) override;
    // Xfce, Plasma and sway keep a picture per monitor; GNOME, Cinnamon and MATE one picture that
    // may span all monitors, and so do plain X11 sessions with feh; LXQt, hsetroot and the portal
    // one picture for each monitor alike.
    MonitorPictures monitorPictures() const override;
    Outcome applyEach(const std::vector<MonitorPicture> &pictures, WallpaperFit fit) override;

    enum class Desktop { Gnome, Cinnamon, Mate, Xfce, Plasma, Lxqt, Sway, OtherX11, Unknown, Sandboxed };
    static Desktop detect(const QProcessEnvironment &environment);

private:
    // A key that already holds the value is reset first: the desktops keep the loaded picture by
    // its name and would not read the new temp.bmp otherwise.
    bool setAfresh(const QString &schema, const QString &key, const QString &value);
    Outcome settingsOutcome(bool applied, const QString &desktop) const;
    Outcome swayOutcome(bool applied);
    bool gnome(const QString &path, WallpaperFit fit);
    bool cinnamon(const QString &path, WallpaperFit fit);
    bool mate(const QString &path, WallpaperFit fit);
    bool xfce(const QString &path, WallpaperFit fit);
    bool xfceEach(const std::vector<MonitorPicture> &pictures, WallpaperFit fit);
    bool plasma(const QString &path, WallpaperFit fit);
    bool plasmaEach(const std::vector<MonitorPicture> &pictures, WallpaperFit fit);
    bool x11Spanned(const QString &path);
    bool lxqt(const QString &path, WallpaperFit fit);
    bool sway(const QString &path, WallpaperFit fit);
    bool swayEach(const std::vector<MonitorPicture> &pictures, WallpaperFit fit);
    static bool swaySafe(const QString &text);
    // The path as sway may be given it: itself, or a link to it of a plain name; empty when neither.
    QString swayPath(const QString &path, std::size_t index);
    bool x11(const QString &path, WallpaperFit fit);
    // Through the desktop portal; without one, the outcome says the desktop offers no way.
    Outcome portal(const QString &path);

    ProcessRunner &m_runner;
    GSettingsKeys &m_keys;
    QProcessEnvironment m_environment;
    QDBusConnection m_bus;
    QString m_reason; // why the last backend failed, where it can tell
};

} // namespace solnea
