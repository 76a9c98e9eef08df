#pragma once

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
// pcmanfm-qt; any other X11 session with feh or hsetroot. The desktop is told by
// XDG_CURRENT_DESKTOP, then DESKTOP_SESSION.
class DesktopSettingsWallpaper final : public DesktopWallpaper
{
public:
    DesktopSettingsWallpaper(ProcessRunner &runner, QProcessEnvironment environment);
    Outcome apply(const QString &picturePath, WallpaperFit fit) override;

    enum class Desktop { Gnome, Cinnamon, Mate, Xfce, Plasma, Lxqt, OtherX11, Unknown };
    static Desktop detect(const QProcessEnvironment &environment);

private:
    bool gsettings(const QString &schema, const QString &key, const QString &value);
    bool gnome(const QString &path, WallpaperFit fit);
    bool cinnamon(const QString &path, WallpaperFit fit);
    bool mate(const QString &path, WallpaperFit fit);
    bool xfce(const QString &path, WallpaperFit fit);
    bool plasma(const QString &path, WallpaperFit fit);
    bool lxqt(const QString &path, WallpaperFit fit);
    bool x11(const QString &path, WallpaperFit fit);

    ProcessRunner &m_runner;
    QProcessEnvironment m_environment;
};

} // namespace solnea
