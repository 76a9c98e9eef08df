// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpapercommandline.h"

#include "clock.h"
#include "desktopwallpaper.h"
#include "eventfilelocation.h"
#include "eventnotes.h"
#include "exitstatus.h"
#include "filename.h"
#include "layoutarguments.h"
#include "messagesink.h"
#include "picturedecoder.h"
#include "previewpage.h"
#include "processrunner.h"
#include "programfolder.h"
#include "programstate.h"
#include "screenmetrics.h"
#include "settings.h"
#include "wallpapercommand.h"
#include "wallpaperfilelocation.h"
#include "wallpapersettings.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDate>
#include <QDir>
#include <QScreen>

#include <memory>
#include <ostream>
#include <unistd.h>

namespace solnea {

namespace {

std::string text(const QString &s)
{
    return encodeFileName(s).toStdString();
}

bool has(const std::vector<std::string> &args, const std::string &word)
{
    return std::find(args.begin(), args.end(), word) != args.end();
}

QString absolute(const QString &path)
{
    if (path.startsWith(u'/'))
        return path;
    QByteArray folder(4096, Qt::Uninitialized);
    if (!::getcwd(folder.data(), std::size_t(folder.size())))
        return path;
    return decodeFileName(QByteArray(folder.constData())) + u'/' + path;
}

// On a display the capture takes the screen's real size; elsewhere (a timer before anyone logged
// in to X, a test) it is drawn off-screen at the size asked for.
std::unique_ptr<QApplication> makeApplication(bool onDisplay)
{
    if (QCoreApplication::instance())
        return nullptr;
    if (onDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb;offscreen" : "wayland;xcb;offscreen");
    static int argc = 1;
    static char name[] = "solnea";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int runWallpaperCommand(const std::vector<std::string> &given, std::ostream &out, std::ostream &err)
{
    const auto fail = [&err](const std::string &message, int status) {
        err << "solnea: " << message << '\n';
        return status;
    };
    // Year and month default to today's.
    std::vector<std::string> args = given;
    const QDate today = SystemClock().today();
    if (!has(args, "--year"))
        args.insert(args.begin(), {"--year", std::to_string(today.year())});
    if (!has(args, "--month"))
        args.insert(args.begin(), {"--month", std::to_string(today.month())});
    // Without a picture named, the one used last.
    const LayoutArguments a = parseLayoutArguments(args, LayoutOption::Screen, 1, true);
    const std::size_t pictures = a.files.size();
    if (!a.error.empty())
        return fail(a.error, ExitBadUsage);

    Settings settingsFile(Settings::defaultPath());
    if (const QString problem = settingsFile.startProblem(); !problem.isEmpty())
        err << "solnea: " << text(problem) << '\n';
    const QString picturePath = pictures == 1
        ? absolute(decodeFileName(QByteArray::fromStdString(a.files[0])))
        : settingsFile.wallpaperPicture();
    if (picturePath.isEmpty())
        return fail("壁紙にする画像を指定してください（設定にも前に使った画像がありません）", ExitBadUsage);

    const bool screenGiven = has(given, "--screen");
    const bool onDisplay
        = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    std::unique_ptr<QApplication> ownApp;
    std::unique_ptr<OffscreenApplication> offscreen;
    if (onDisplay && !screenGiven)
        ownApp = makeApplication(true);
    if (!QCoreApplication::instance())
        offscreen = std::make_unique<OffscreenApplication>();
    QSize screenSize = a.screen;
    if (!screenGiven && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        if (const QScreen *primary = QGuiApplication::primaryScreen())
            screenSize = primary->geometry().size() * primary->devicePixelRatio();
    }

    const QtPictureDecoder decoder;
    QSize ownSize;
    const QImage picture = decoder.covering(picturePath, screenSize, &ownSize);
    if (picture.isNull())
        return fail("画像を読み込めません: " + text(picturePath), ExitFailure);

    ProgramState state;
    const QImage shown = drawPreviewPicture(
        a.kind, a.year, a.month, a.look, ScreenMetrics::ofPixels(screenSize.width(), screenSize.height()),
        ownSize, [&picture] { return picture; }, &state.orientation);
    // The same rectangle that 壁紙に設定 takes from the shown preview.
    const QImage capture = shown.copy(0, 0, shown.width(), qMax(1, shown.height() - 5));

    // Stored with the values of the wallpaper itself, in the same single write.
    settingsFile.setWallpaperPicture(picturePath);
    settingsFile.setWallpaperLayout(
        a.kind == CalendarKind::Month ? Settings::Layout::Month : Settings::Layout::Year);

    const ExecutableFolder folder;
    const WallpaperFileLocation location(folder, WallpaperFileLocation::defaultDataFolder());
    QProcessRunner runner;
    DesktopSettingsWallpaper desktop(
        runner, QProcessEnvironment::systemEnvironment(), QDBusConnection::sessionBus());
    WallpaperSettings settings(settingsFile, desktop);
    SilentMessageSink noWindow;
    WallpaperCommand command(location, settings, noWindow, state);
    const WallpaperCommand::Result result = command.setWallpaper(capture, state.orientation);
    if (!result.ok) {
        for (const QString &line : result.message.split(u'\n'))
            err << "solnea: " << text(line) << '\n';
        return ExitFailure;
    }
    out << text(result.file) << ": " << capture.width() << "x" << capture.height() << '\n';
    return ExitSuccess;
}

} // namespace solnea
