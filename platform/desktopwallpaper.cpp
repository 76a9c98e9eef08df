// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktopwallpaper.h"

#include "platform/gsettingskeys.h"
#include "platform/portalwallpaper.h"
#include "platform/processrunner.h"

#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace solnea {

namespace {

// picture-options of GNOME, Cinnamon and MATE.
QString pictureOption(WallpaperFit fit)
{
    // Stretched shares the return after the switch, which also serves as the answer for any other
    // value.
    switch (fit) {
    case WallpaperFit::Centred:
        return QStringLiteral("centered");
    case WallpaperFit::Spanned:
        return QStringLiteral("spanned");
    case WallpaperFit::Stretched:
        break;
    }
    return QStringLiteral("stretched");
}

// The monitor an xfconf backdrop property belongs to: "HDMI-1" in
// /backdrop/screen0/monitorHDMI-1/workspace0/last-image ("0" with older xfdesktop).
QString xfceMonitor(const QString &property)
{
    const qsizetype start = property.indexOf(QLatin1String("/monitor"));
    if (start < 0)
        return QString();
    // sizeof counts the closing null, hence the 1 taken off. In the example above "/monitor"
    // starts at 17, so the name starts at 25 and runs to the slash at 31: "HDMI-1".
    const qsizetype from = start + qsizetype(sizeof("/monitor") - 1);
    return property.mid(from, property.indexOf(u'/', from) - from);
}

} // namespace

// The runner and the keys are references and must outlive this object.
DesktopSettingsWallpaper::DesktopSettingsWallpaper(
    ProcessRunner &runner, GSettingsKeys &keys, QProcessEnvironment environment, const QDBusConnection &bus)
    : m_runner(runner)
    , m_keys(keys)
    , m_environment(std::move(environment))
    , m_bus(bus)
{ }

// The order of the tests matters: a sandbox overrides whatever desktop is named, the named
// desktops come before the guesses from sockets and displays, and plain X11 is what remains.
DesktopSettingsWallpaper::Desktop DesktopSettingsWallpaper::detect(const QProcessEnvironment &env)
{
    // Goes over the names twice, so that the place in the list does not decide: for "ubuntu:GNOME"
    // the first pass finds nothing and the second gives Gnome, while a list that also names MATE
    // gives Mate wherever it stands.
    const auto match = [](const QString &names) -> std::optional<Desktop> {
        for (const QString &raw : names.split(u':', Qt::SkipEmptyParts)) {
            const QString n = raw.trimmed().toLower();
            if (n == u"x-cinnamon" || n == u"cinnamon")
                return Desktop::Cinnamon;
            if (n == u"mate")
                return Desktop::Mate;
            if (n == u"xfce" || n == u"xfce4" || n == u"xubuntu")
                return Desktop::Xfce;
            if (n == u"kde" || n == u"plasma" || n == u"plasmawayland")
                return Desktop::Plasma;
            if (n == u"lxqt")
                return Desktop::Lxqt;
        }
        // GNOME last: "ubuntu:GNOME", "Budgie:GNOME" and the like name it beside their own.
        for (const QString &raw : names.split(u':', Qt::SkipEmptyParts)) {
            const QString n = raw.trimmed().toLower();
            if (n == u"gnome" || n == u"unity" || n == u"budgie" || n == u"pantheon" || n == u"ubuntu"
                || n == u"gnome-classic" || n == u"gnome-xorg")
                return Desktop::Gnome;
        }
        return std::nullopt;
    };
    // Inside Flatpak or Snap the desktop's own settings are out of reach.
    if (!env.value(QStringLiteral("FLATPAK_ID")).isEmpty()
        || !env.value(QStringLiteral("SNAP_NAME")).isEmpty())
        return Desktop::Sandboxed;
    if (const auto d = match(env.value(QStringLiteral("XDG_CURRENT_DESKTOP"))))
        return *d;
    // The session's name is asked only when the current desktop names nothing known here.
    if (const auto d = match(env.value(QStringLiteral("DESKTOP_SESSION"))))
        return *d;
    // sway has to be tested before the Wayland check below, which would turn it into Unknown.
    if (const QString current = env.value(QStringLiteral("XDG_CURRENT_DESKTOP")).toLower();
        current.split(u':').contains(u"sway") || !env.value(QStringLiteral("SWAYSOCK")).isEmpty())
        return Desktop::Sway;
    // On a Wayland session DISPLAY is XWayland's: a picture on its root window is never seen.
    if (!env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        || env.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland")
        return Desktop::Unknown;
    return env.value(QStringLiteral("DISPLAY")).isEmpty() ? Desktop::Unknown : Desktop::OtherX11;
}

DesktopWallpaper::Outcome DesktopSettingsWallpaper::apply(const QString &path, WallpaperFit fit)
{
    switch (detect(m_environment)) {
    case Desktop::Gnome:
        return settingsOutcome(gnome(path, fit), QStringLiteral("GNOME（GSettings）"));
    case Desktop::Cinnamon:
        return settingsOutcome(cinnamon(path, fit), QStringLiteral("Cinnamon（GSettings）"));
    case Desktop::Mate:
        return settingsOutcome(mate(path, fit), QStringLiteral("MATE（GSettings）"));
    case Desktop::Xfce:
        return {xfce(path, fit), QStringLiteral("Xfce（xfconf-query）")};
    case Desktop::Plasma:
        return {plasma(path, fit), QStringLiteral("KDE Plasma（plasmashell の D-Bus）")};
    case Desktop::Lxqt:
        return {lxqt(path, fit), QStringLiteral("LXQt（pcmanfm-qt）")};
    case Desktop::Sway:
        return swayOutcome(sway(path, fit));
    case Desktop::OtherX11:
        if (fit == WallpaperFit::Spanned && m_runner.has(QStringLiteral("feh")))
            return {x11Spanned(path), QStringLiteral("X11（feh）")};
        if (m_runner.has(QStringLiteral("feh")) || m_runner.has(QStringLiteral("hsetroot")))
            return {x11(path, fit == WallpaperFit::Spanned ? WallpaperFit::Centred : fit),
                m_runner.has(QStringLiteral("feh")) ? QStringLiteral("X11（feh）")
                                                    : QStringLiteral("X11（hsetroot）")};
        break;
    case Desktop::Unknown:
    case Desktop::Sandboxed:
        break;
    }
    return portal(path);
}

// Tells the caller which kind of picture to prepare, so it has to agree with the rest: PerMonitor
// for the desktops with a branch of their own in applyEach(), Spanned for those where apply() can
// pass that fit on.
MonitorPictures DesktopSettingsWallpaper::monitorPictures() const
{
    switch (detect(m_environment)) {
    case Desktop::Xfce:
    case Desktop::Plasma:
    case Desktop::Sway:
        return MonitorPictures::PerMonitor;
    case Desktop::Gnome:
    case Desktop::Cinnamon:
    case Desktop::Mate:
        return MonitorPictures::Spanned;
    case Desktop::OtherX11:
        // hsetroot has no spanned way here, so without feh one picture has to do.
        return m_runner.has(QStringLiteral("feh")) ? MonitorPictures::Spanned : MonitorPictures::One;
    default:
        return MonitorPictures::One;
    }
}

DesktopWallpaper::Outcome DesktopSettingsWallpaper::applyEach(
    const std::vector<MonitorPicture> &pictures, WallpaperFit fit)
{
    if (pictures.empty())
        return {};
    switch (detect(m_environment)) {
    case Desktop::Xfce:
        return {xfceEach(pictures, fit), QStringLiteral("Xfce（xfconf-query）")};
    case Desktop::Plasma:
        return {plasmaEach(pictures, fit), QStringLiteral("KDE Plasma（plasmashell の D-Bus）")};
    case Desktop::Sway:
        return swayOutcome(swayEach(pictures, fit));
    default:
        return apply(pictures.front().path, fit);
    }
}

DesktopWallpaper::Outcome DesktopSettingsWallpaper::settingsOutcome(
    bool applied, const QString &desktop) const
{
    return {applied, desktop, applied ? QString() : m_keys.problem()};
}

DesktopWallpaper::Outcome DesktopSettingsWallpaper::swayOutcome(bool applied)
{
    Outcome outcome {applied, QStringLiteral("sway（swaymsg）"), applied ? QString() : m_reason};
    m_reason.clear();
    return outcome;
}

DesktopWallpaper::Outcome DesktopSettingsWallpaper::portal(const QString &path)
{
    // The portal has no choice of fit; it uses the desktop's own.
    const PortalWallpaper::Result result
        = m_bus.isConnected() ? PortalWallpaper(m_bus).set(path) : PortalWallpaper::Result::NoPortal;
    const QString portalName = QStringLiteral("デスクトップポータル（XDG）");
    switch (result) {
    case PortalWallpaper::Result::Set:
        return {true, portalName};
    case PortalWallpaper::Result::Refused:
        return {false, portalName,
            QStringLiteral("壁紙の変更は取りやめになりました（確認の画面で断られました）。")};
    case PortalWallpaper::Result::Failed:
        return {false, portalName, QStringLiteral("デスクトップポータルが壁紙を設定できませんでした。")};
    case PortalWallpaper::Result::NoPortal:
        break;
    }
    // No desktop of its own that is known here and no portal: nothing else can set it.
    return {false, QString(), noWayToSetWallpaper()};
}

// Writing the value a key already holds is no change, and the desktop would go on showing the old
// contents of a file rewritten under the same name. The reset in between makes it a change.
bool DesktopSettingsWallpaper::setAfresh(const QString &schema, const QString &key, const QString &value)
{
    if (m_keys.holds(schema, key, value))
        m_keys.reset(schema, key);
    return m_keys.set(schema, key, value);
}

bool DesktopSettingsWallpaper::gnome(const QString &path, WallpaperFit fit)
{
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // The fit is written only once the picture has been taken. The dark key below does not alter
    // the result.
    const bool ok = setAfresh(schema, QStringLiteral("picture-uri"), uri)
        && m_keys.set(schema, QStringLiteral("picture-options"), pictureOption(fit));
    // The dark style's own picture exists from GNOME 42 on; older versions lack the key.
    if (ok && m_keys.has(schema, QStringLiteral("picture-uri-dark")))
        setAfresh(schema, QStringLiteral("picture-uri-dark"), uri);
    return ok;
}

// Uses the same URI form and the same words for the fit as gnome(), under Cinnamon's own schema.
bool DesktopSettingsWallpaper::cinnamon(const QString &path, WallpaperFit fit)
{
    const QString schema = QStringLiteral("org.cinnamon.desktop.background");
    return m_keys.set(
               schema, QStringLiteral("picture-uri"), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded))
        && m_keys.set(schema, QStringLiteral("picture-options"), pictureOption(fit));
}

bool DesktopSettingsWallpaper::mate(const QString &path, WallpaperFit fit)
{
    // MATE keeps a plain path, not a URI.
    const QString schema = QStringLiteral("org.mate.background");
    // setAfresh() compares with the plain path here, as that is the form the key holds.
    return setAfresh(schema, QStringLiteral("picture-filename"), path)
        && m_keys.set(schema, QStringLiteral("picture-options"), pictureOption(fit));
}

bool DesktopSettingsWallpaper::xfce(const QString &path, WallpaperFit fit)
{
    // With no monitor name the picture matches no property by name and so becomes the fallback for
    // each one found.
    return xfceEach({MonitorPicture {QString(), QRect(), 1, path}}, fit);
}

bool DesktopSettingsWallpaper::xfceEach(const std::vector<MonitorPicture> &pictures, WallpaperFit fit)
{
    const QString program = QStringLiteral("xfconf-query");
    const QString channel = QStringLiteral("xfce4-desktop");
    const QString style = fit == WallpaperFit::Centred ? QStringLiteral("1") : QStringLiteral("3");
    const ProcessRunner::Result list
        = m_runner.run(program, {QStringLiteral("-c"), channel, QStringLiteral("-l")});
    if (!list.started || pictures.empty())
        return false;
    QStringList images;
    QStringList workspaces;
    bool perWorkspace = false;
    for (const QByteArray &line : list.output.split('\n')) {
        const QString property = QString::fromUtf8(line.trimmed());
        if (!property.endsWith(QLatin1String("/last-image")))
            continue;
        images.append(property);
        for (const QString &part : property.split(u'/')) {
            if (part.startsWith(QLatin1String("workspace"))) {
                perWorkspace = true;
                if (!workspaces.contains(part))
                    workspaces.append(part);
            }
        }
    }
    if (workspaces.isEmpty())
        workspaces.append(QStringLiteral("workspace0"));
    // xfdesktop 4.18 reads monitor<NAME>/workspace<N>/last-image only. A fresh desktop has none yet,
    // and a default channel (Debian's desktop-base) may list only the numbered keys of older
    // versions, which it would not read: each monitor gets its own, by the names xfdesktop uses,
    // in every workspace the channel knows.
    const auto add = [&](const QString &monitor) {
        for (const QString &workspace : std::as_const(workspaces)) {
            const QString image
                = QStringLiteral("/backdrop/screen0/monitor%1/%2/last-image").arg(monitor, workspace);
            if (!images.contains(image))
                images.append(image);
        }
    };
    for (const MonitorPicture &picture : pictures) {
        if (!picture.monitor.isEmpty())
            add(picture.monitor);
        else if (!perWorkspace)
            add(QStringLiteral("0"));
    }
    bool ok = true;
    for (const QString &image : std::as_const(images)) {
        // A monitor named in the property gets its own picture; the others (numbered by an older
        // xfdesktop, or gone) the primary's.
        const QString monitor = xfceMonitor(image);
        const auto own = std::find_if(pictures.begin(), pictures.end(),
            [&](const MonitorPicture &p) { return !p.monitor.isEmpty() && p.monitor == monitor; });
        const QString path = (own == pictures.end() ? pictures.front() : *own).path;
        const QString styleProperty
            = image.left(image.size() - int(sizeof("last-image") - 1)) + QStringLiteral("image-style");
        const auto setImage = [&](const QString &value) {
            return m_runner
                .run(program,
                    {QStringLiteral("-c"), channel, QStringLiteral("-p"), image, QStringLiteral("-n"),
                        QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"), value})
                .ok();
        };
        // xfdesktop keeps the loaded picture by its name: the same name again needs a change first.
        const ProcessRunner::Result current
            = m_runner.run(program, {QStringLiteral("-c"), channel, QStringLiteral("-p"), image});
        if (current.ok() && current.output.trimmed() == path.toUtf8())
            setImage(QString());
        ok &= setImage(path);
        ok &= m_runner
                  .run(program,
                      {QStringLiteral("-c"), channel, QStringLiteral("-p"), styleProperty,
                          QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("int"),
                          QStringLiteral("-s"), style})
                  .ok();
    }
    return ok;
}

bool DesktopSettingsWallpaper::plasma(const QString &path, WallpaperFit fit)
{
    // A single picture skips the geometry comparison in the script, so the empty rectangle and the
    // ratio of 1 are never used for matching.
    return plasmaEach({MonitorPicture {QString(), QRect(), 1, path}}, fit);
}

bool DesktopSettingsWallpaper::plasmaEach(const std::vector<MonitorPicture> &pictures, WallpaperFit fit)
{
    if (pictures.empty())
        return false;
    // The pictures go into the script as JSON, so no path can change what it does. Each desktop
    // takes the picture whose monitor has its screen's geometry (Plasma's, as Qt gives it: sizes in
    // device-independent pixels, the top left in the root window's pixels on X11 and in logical ones
    // on Wayland), else the primary's. Plasma keeps a loaded picture by its name: an empty name first
    // makes it read the file anew.
    const bool x11 = m_environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        && m_environment.value(QStringLiteral("XDG_SESSION_TYPE")) != u"wayland";
    // The order is kept, because the script falls back on the first entry.
    QJsonArray list;
    for (const MonitorPicture &p : pictures) {
        // A ratio of zero or less would spoil the divisions below and is taken as 1.
        const double r = p.pixelRatio > 0 ? p.pixelRatio : 1;
        // Sizes are divided by the ratio on both systems, positions only on Wayland. A 3840 x 2160
        // monitor at x 3840 with ratio 2 becomes 1920 x 1080, at x 3840 on X11 and at x 1920 on
        // Wayland.
        const double o = x11 ? 1 : r;
        list.append(QJsonObject {{QStringLiteral("x"), qRound(p.geometry.x() / o)},
            {QStringLiteral("y"), qRound(p.geometry.y() / o)},
            {QStringLiteral("w"), qRound(p.geometry.width() / r)},
            {QStringLiteral("h"), qRound(p.geometry.height() / r)},
            {QStringLiteral("image"), QUrl::fromLocalFile(p.path).toString(QUrl::FullyEncoded)}});
    }
    const QString json = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    // Spanned is treated like Stretched here.
    const QString fillMode = fit == WallpaperFit::Centred ? QStringLiteral("6") : QStringLiteral("0");
    // Both values go in with one arg() call, which fills the places in a single pass. Two calls in
    // a row would take the "%20" of an encoded path for a placeholder. In the script, a desktop
    // whose screen is negative is on no monitor and keeps the first picture.
    const QString script = QStringLiteral(
        "var pictures = %1; var all = desktops();"
        "for (var i = 0; i < all.length; i++) { var d = all[i]; var image = pictures[0].image;"
        " if (pictures.length > 1 && d.screen >= 0) { var g = screenGeometry(d.screen);"
        "  for (var j = 0; j < pictures.length; j++) { var p = pictures[j];"
        "   if (p.x == g.x && p.y == g.y && p.w == g.width && p.h == g.height) image = p.image; } }"
        " d.wallpaperPlugin = 'org.kde.image';"
        " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
        " d.writeConfig('Image', ''); d.reloadConfig();"
        " d.writeConfig('Image', image); d.writeConfig('FillMode', %2); d.reloadConfig(); }")
                               .arg(json, fillMode);
    if (!m_bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"),
        QStringLiteral("/PlasmaShell"), QStringLiteral("org.kde.PlasmaShell"),
        QStringLiteral("evaluateScript"));
    call << script;
    // Blocks for up to 15 seconds. An error or a timeout comes back as a message of another type
    // and counts as failure.
    return m_bus.call(call, QDBus::Block, 15000).type() == QDBusMessage::ReplyMessage;
}

// The path is joined to its option in one argument, so spaces or a leading dash in it change
// nothing.
bool DesktopSettingsWallpaper::lxqt(const QString &path, WallpaperFit fit)
{
    return m_runner
        .run(QStringLiteral("pcmanfm-qt"),
            {QStringLiteral("--set-wallpaper=") + path,
                QStringLiteral("--wallpaper-mode=")
                    + (fit == WallpaperFit::Centred ? QStringLiteral("center") : QStringLiteral("stretch"))})
        .ok();
}

bool DesktopSettingsWallpaper::sway(const QString &path, WallpaperFit fit)
{
    // The first picture goes to all outputs whatever its monitor is called, so the empty name does
    // no harm.
    return swayEach({MonitorPicture {QString(), QRect(), 1, path}}, fit);
}

bool DesktopSettingsWallpaper::swayEach(const std::vector<MonitorPicture> &pictures, WallpaperFit fit)
{
    // Every output the primary's picture, then each named one its own (sway names outputs as Qt
    // does); sway keeps them until its next start, when its own configuration applies again.
    const QString mode = fit == WallpaperFit::Centred ? QStringLiteral("center") : QStringLiteral("stretch");
    bool ok = !pictures.empty();
    for (std::size_t i = 0; ok && i < pictures.size(); ++i) {
        const QString output = i == 0 ? QStringLiteral("*") : pictures[i].monitor;
        if (output.isEmpty() || (i > 0 && !swaySafe(output)))
            continue;
        const QString path = swayPath(pictures[i].path, i);
        ok = !path.isEmpty()
            && m_runner
                   .run(QStringLiteral("swaymsg"),
                       {QStringLiteral("output"), output, QStringLiteral("bg"), path, mode})
                   .ok();
    }
    return ok;
}

bool DesktopSettingsWallpaper::swaySafe(const QString &text)
{
    // swaymsg joins its arguments into one command that sway splits at blanks, ';' and ',' and
    // whose picture path it expands with wordexp(3) ($, `, quotes, globs, ~): only letters,
    // digits, / . _ - + and non-ASCII letters pass both unchanged.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x80 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || (c >= u'0' && c <= u'9') || c == u'/' || c == u'.' || c == u'_' || c == u'-' || c == u'+';
    });
}

QString DesktopSettingsWallpaper::swayPath(const QString &path, std::size_t index)
{
    if (swaySafe(path))
        return path;
    // Any other path reaches sway as a link of a fixed, plain name: in the session's runtime folder
    // (not the one this run made for itself, gone at its end), else in the cache home.
    QString base = m_environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (QFileInfo(base).fileName().startsWith(QStringLiteral("solnea-%1-").arg(::getpid()))
        || !base.startsWith(u'/') || !swaySafe(base)) {
        base = m_environment.value(QStringLiteral("XDG_CACHE_HOME"));
        if (!base.startsWith(u'/'))
            base = m_environment.value(QStringLiteral("HOME")) + QStringLiteral("/.cache");
    }
    const QString folder = base + QStringLiteral("/solnea-wallpaper");
    const QByteArray folderBytes = QFile::encodeName(folder);
    struct stat info {
    };
    if (!folder.startsWith(u'/') || !swaySafe(folder)
        || (::mkdir(folderBytes.constData(), 0700) != 0 && errno != EEXIST)
        || ::lstat(folderBytes.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::geteuid() || (info.st_mode & 0077) != 0) {
        m_reason = QStringLiteral("壁紙の場所 %1 には sway が命令や変数として読む文字があり、"
                                  "代わりの名前を置く場所（XDG_RUNTIME_DIR か XDG_CACHE_HOME）もありません。")
                       .arg(path);
        return QString();
    }
    const QString link = folder + QStringLiteral("/wallpaper-%1.bmp").arg(index);
    const QByteArray linkBytes = QFile::encodeName(link);
    const QByteArray fresh = linkBytes + ".new";
    ::unlink(fresh.constData());
    if (::symlink(QFile::encodeName(path).constData(), fresh.constData()) != 0
        || ::rename(fresh.constData(), linkBytes.constData()) != 0) {
        ::unlink(fresh.constData());
        m_reason = QStringLiteral("sway に渡す壁紙の別名 %1 を作れません。").arg(link);
        return QString();
    }
    return link;
}

// apply() calls this only when one of the two tools is there, and feh is preferred. Spanned has
// been turned into Centred by then.
bool DesktopSettingsWallpaper::x11(const QString &path, WallpaperFit fit)
{
    if (m_runner.has(QStringLiteral("feh")))
        return m_runner
            .run(QStringLiteral("feh"),
                // --no-fehbg: the next start reads settings.ini, not a ~/.fehbg of feh's own
                {QStringLiteral("--no-fehbg"),
                    fit == WallpaperFit::Centred ? QStringLiteral("--bg-center")
                                                 : QStringLiteral("--bg-scale"),
                    path}) // an absolute path: never taken for an option
            .ok();
    // Reached only without feh, so hsetroot is the tool that apply() found.
    return m_runner
        .run(QStringLiteral("hsetroot"),
            {fit == WallpaperFit::Centred ? QStringLiteral("-center") : QStringLiteral("-fill"), path})
        .ok();
}

} // namespace solnea

namespace solnea {

// Needs feh, which apply() checks beforehand; there is no second tool to fall back on. The picture
// is centred, not scaled, so it must already have the size of the whole root window.
bool DesktopSettingsWallpaper::x11Spanned(const QString &path)
{
    // Without Xinerama feh sees the root window as one, which the picture covers exactly.
    return m_runner
        .run(QStringLiteral("feh"),
            {QStringLiteral("--no-fehbg"), QStringLiteral("--no-xinerama"), QStringLiteral("--bg-center"),
                path})
        .ok();
}

} // namespace solnea
