// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platformchoice.h"

#include <QDir>
#include <QLibraryInfo>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace solnea {

namespace {

QByteArray pluginName(const QByteArray &entry)
{
    // "xcb:option=value" names the plugin before its options
    const qsizetype colon = entry.indexOf(':');
    return (colon < 0 ? entry : entry.left(colon)).trimmed();
}

// Tells whether the display a plugin needs has answered. The prefix test lets wayland-egl and
// other variants share the answer for wayland, while xcb has to match exactly.
bool reachable(const PlatformFacts &facts, const QByteArray &plugin)
{
    if (plugin.startsWith("wayland"))
        return facts.waylandReachable;
    if (plugin == "xcb")
        return facts.x11Reachable;
    return true; // offscreen, vnc, eglfs and the like need no session
}

// Tests a Unix socket by connecting to it and closing again at once, so a socket file left behind
// by a dead server does not count. An abstract name starts after a leading zero byte, hence the
// offset of 1.
bool connects(const QByteArray &path, bool abstract)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // Keeps at least one zero byte after the name: with the 108 bytes of sun_path on Linux, a path
    // may have 107 and an abstract name 106.
    if (path.isEmpty() || std::size_t(path.size()) + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Counts only the bytes in use. An abstract name is as long as this length says, so passing
    // the whole structure would make the trailing zeros part of the name and match no server.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + std::size_t(path.size()));
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    ::close(fd);
    return ok;
}

bool waylandAnswers(const QByteArray &display)
{
    // An absolute name is used as it stands. Any other is looked up in XDG_RUNTIME_DIR, and
    // without that folder the answer is no.
    const QByteArray name = display.isEmpty() ? QByteArray("wayland-0") : display;
    if (name.startsWith('/'))
        return connects(name, false);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && connects(runtime + '/' + name, false);
}

bool x11Answers(const QByteArray &display)
{
    // [host]:number[.screen]; a remote or forwarded display (ssh -X) is not probed.
    const int colon = display.lastIndexOf(':');
    // The last colon, since an IPv6 host has colons of its own.
    if (colon < 0)
        return false;
    const QByteArray host = display.left(colon);
    // A display on another host counts as reachable without a test.
    if (!host.isEmpty() && host != "unix")
        return true;
    QByteArray number = display.mid(colon + 1);
    // ":0.1" leaves "0", so the socket looked for is X0.
    if (const qsizetype dot = number.indexOf('.'); dot >= 0)
        number.truncate(dot);
    if (number.isEmpty())
        return false;
    const QByteArray socket = "/tmp/.X11-unix/X" + number;
    // A local server may listen on the abstract name, the file or both, so one answer is enough.
    return connects(socket, true) || connects(socket, false);
}

} // namespace

// Works from facts alone and touches neither the environment nor a socket. It orders the candidate
// plugins, keeps those that exist and can reach their display, and sets problem only if none is
// left.
PlatformChoice choosePlatform(const PlatformFacts &facts)
{
    if (facts.platformArgument)
        return {};
    QList<QByteArray> wanted;
    if (!facts.requested.isEmpty()) {
        // A list set by the user replaces the default order entirely; nothing is added to it at
        // this step.
        wanted = facts.requested.split(';');
    } else if (facts.waylandSession && !facts.gnome) {
        wanted = {"wayland", "xcb"};
    } else {
        // Also the order for a Wayland session on GNOME.
        wanted = {"xcb", "wayland"};
    }
    QList<QByteArray> usable;
    bool waylandMissing = false;
    for (const QByteArray &entry : std::as_const(wanted)) {
        const QByteArray plugin = pluginName(entry);
        if (plugin.isEmpty())
            continue;
        if (!facts.hasPlugin(plugin)) {
            // Remembers a compositor that answers but has no plugin to reach it; this decides
            // between the notes and problems below.
            waylandMissing |= plugin.startsWith("wayland") && facts.waylandReachable;
            continue;
        }
        if (reachable(facts, plugin))
            usable.append(entry);
    }
    PlatformChoice choice;
    // A Wayland session without Qt's Wayland plugin still has XWayland, most of the time.
    if (usable.isEmpty() && waylandMissing && facts.x11Reachable && facts.hasPlugin("xcb")) {
        // Reached only with a requested list such as "wayland" alone: the default orders already
        // contain xcb, which would have been usable under the same conditions.
        usable.append("xcb");
        choice.note = QStringLiteral("solnea: Qt の Wayland プラグインがないため、XWayland で開きます"
                                     "（Wayland で開くには qt6-wayland をインストールしてください）");
    }
    if (!usable.isEmpty()) {
        // Covers the list that fell through to another plugin, as when wayland;xcb shrinks to xcb.
        // On GNOME xcb comes first by default, so nothing is said there.
        if (waylandMissing && !facts.gnome && !usable.front().startsWith("wayland") && choice.note.isEmpty())
            choice.note = QStringLiteral("solnea: Qt の Wayland プラグインがないため、XWayland で開きます"
                                         "（Wayland で開くには qt6-wayland をインストールしてください）");
        choice.platforms = usable.join(';');
        return choice;
    }
    // From the most specific cause to the least: a missing Wayland plugin, then a requested list
    // that cannot be used, then a display that does not answer, then no display at all.
    if (waylandMissing) {
        choice.problem
            = QStringLiteral("solnea: Qt の Wayland プラグインがなく、X の画面（XWayland）もないため、"
                             "ウィンドウを開けません。qt6-wayland をインストールしてください");
    } else if (!facts.requested.isEmpty()) {
        choice.problem
            = QStringLiteral("solnea: QT_QPA_PLATFORM=%1 の Qt プラットフォーム・プラグインを"
                             "使えないため、ウィンドウを開けません。QT_QPA_PLATFORM を確かめてください")
                  .arg(QString::fromLocal8Bit(facts.requested));
    } else if (facts.waylandSet || facts.displaySet) {
        choice.problem = QStringLiteral("solnea: 画面（WAYLAND_DISPLAY か DISPLAY）に接続できないため、"
                                        "ウィンドウを開けません（画面なしで描くには solnea render）");
    } else {
        choice.problem = QStringLiteral("solnea: 画面（DISPLAY も WAYLAND_DISPLAY もありません）がないため、"
                                        "ウィンドウを開けません（画面なしで描くには solnea render）");
    }
    return choice;
}

PlatformFacts systemPlatformFacts(int argc, char **argv)
{
    PlatformFacts facts;
    facts.requested = qgetenv("QT_QPA_PLATFORM").trimmed();
    for (int i = 1; i < argc; ++i) {
        const char *word = argv[i];
        // The lengths 10 and 11 take in the equals sign, so "-platform=xcb" matches but
        // "-platformtheme" does not.
        if (std::strcmp(word, "-platform") == 0 || std::strcmp(word, "--platform") == 0
            || std::strncmp(word, "-platform=", 10) == 0 || std::strncmp(word, "--platform=", 11) == 0)
            facts.platformArgument = true;
    }
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray display = qgetenv("DISPLAY");
    facts.waylandSet = !wayland.isEmpty();
    facts.displaySet = !display.isEmpty();
    // With only XDG_SESSION_TYPE set, the name passed to waylandAnswers is empty and wayland-0 is
    // tried.
    facts.waylandSession = facts.waylandSet || qgetenv("XDG_SESSION_TYPE") == "wayland";
    const QByteArray desktop
        = qgetenv("XDG_CURRENT_DESKTOP").toLower() + qgetenv("XDG_SESSION_DESKTOP").toLower();
    // A substring test because the variable may hold a list, as in "ubuntu:GNOME", lowered above.
    facts.gnome = desktop.contains("gnome");
    // Without a session or a DISPLAY the probe is skipped and no socket is opened.
    facts.waylandReachable = facts.waylandSession && waylandAnswers(wayland);
    facts.x11Reachable = facts.displaySet && x11Answers(display);

    QStringList folders;
    // This variable names the folder of the platform plugins itself, whereas the plugin roots
    // below need /platforms added.
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString &path : qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    // Holds its own copy of folders, because the function is called after this one has returned.
    // The folders are read anew at each call.
    facts.hasPlugin = [folders](const QByteArray &plugin) {
        // libqwayland-generic.so and libqwayland-egl.so both serve "wayland"
        const QString pattern = QStringLiteral("libq") + QString::fromLatin1(plugin)
            + (plugin == "wayland" ? QStringLiteral("-*.so") : QStringLiteral(".so"));
        for (const QString &folder : folders) {
            if (!QDir(folder).entryList({pattern}, QDir::Files).isEmpty())
                return true;
        }
        return false;
    };
    return facts;
}

} // namespace solnea
