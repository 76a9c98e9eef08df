// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/wallpapercommandline.h"

#include "app/commandwords.h"
#include "app/exitstatus.h"
#include "app/facepartloader.h"
#include "app/httpclientloader.h"
#include "app/layoutarguments.h"
#include "drawing/calendarrequest.h"
#include "drawing/detailmap.h"
#include "drawing/panelposition.h"
#include "engine/daynotes.h"
#include "events/eventfilelocation.h"
#include "events/subscriptionrefresh.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/desktopicons.h"
#include "platform/desktopwallpaper.h"
#include "platform/facefinder.h"
#include "platform/facepart.h"
#include "platform/filename.h"
#include "platform/giosettingskeys.h"
#include "platform/largeimage.h"
#include "platform/messagesink.h"
#include "platform/picturedecoder.h"
#include "platform/primaryscreen.h"
#include "platform/processrunner.h"
#include "platform/programfolder.h"
#include "platform/screenmetrics.h"
#include "platform/settings.h"
#include "wallpaper/permonitordesktop.h"
#include "wallpaper/wallpaperchoice.h"
#include "wallpaper/wallpapercommand.h"
#include "wallpaper/wallpaperfilelocation.h"
#include "wallpaper/wallpaperphoto.h"
#include "wallpaper/wallpaperpicture.h"
#include "wallpaper/wallpapersettings.h"

#include <QApplication>
#include <QBuffer>
#include <QDBusConnection>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace solnea {

namespace {

// Turns the words of the wallpaper command, the stored settings and today's date into a calendar
// drawn over a picture, and sets it on the desktop. Missing words are filled in first, the screen
// words are taken out, and the shared layout parser reads the rest. An application object must
// exist before screens are asked for or anything is drawn. The choices go into the one settings
// object before WallpaperCommand runs, and the command gets its images by calling back with a
// screen area.
std::string text(const QString &s)
{
    return encodeFileName(s).toStdString();
}

// The result is stored in the settings, so a later run from another folder must still find the
// picture: photo.jpg given in /home/u becomes /home/u/photo.jpg. If the current folder cannot be
// read, the path comes back as it was.
QString absolute(const QString &path)
{
    if (path.startsWith(u'/'))
        return path;
    QByteArray folder(4096, Qt::Uninitialized);
    if (!::getcwd(folder.data(), std::size_t(folder.size())))
        return path;
    // getcwd ends the path with a null byte. Building from the pointer stops there and leaves out
    // the uninitialized rest of the buffer.
    return decodeFileName(QByteArray(folder.constData())) + u'/' + path;
}

// On a display the capture takes the screen's real size; elsewhere (a timer before anyone logged
// in to X, a test) it is drawn off-screen at the size asked for.
std::unique_ptr<QApplication> makeApplication(bool onDisplay)
{
    // Qt allows one application object per process; null leaves the existing one in use.
    if (QCoreApplication::instance())
        return nullptr;
    // Must be set before the application is constructed. Qt tries the names from left to right, so
    // offscreen is the last resort, and a platform already set in the environment wins.
    if (onDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb;offscreen" : "wayland;xcb;offscreen");
    // QApplication keeps references to argc and argv, so they must outlive it; locals would dangle
    // after the return.
    static int argc = 1;
    static char name[] = "solnea";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

namespace {

// The words only the wallpaper takes, taken out before the shared reader sees the rest.
struct ScreenWords {
    std::optional<QDate> today;
    // Tells "--today none" (true, with today empty) from no --today at all (false), which falls
    // back to the clock's date.
    bool todayGiven = false;
    std::optional<PanelPosition> position;
    std::optional<bool> mondayFirst;
    std::string error;
};

ScreenWords readScreenWords(const CommandWords &words)
{
    ScreenWords w;
    if (const std::string *today = words.value("--today")) {
        w.todayGiven = true;
        if (*today != "none") {
            const QDate date = QDate::fromString(QString::fromStdString(*today), Qt::ISODate);
            if (!date.isValid() || today->size() != 10) {
                w.error = "--today は YYYY-MM-DD か none です: " + *today;
                return w;
            }
            w.today = date;
        }
    }
    if (const std::string *position = words.value("--position"))
        w.position = panelPositionFromName(*position);
    if (const std::string *weekStart = words.value("--week-start"))
        w.mondayFirst = *weekStart == "monday";
    return w;
}

} // namespace

int runWallpaperCommand(const CommandWords &given, std::ostream &out, std::ostream &err)
{
    const auto fail = [&err](const std::string &message, int status) {
        err << "solnea: " << message << '\n';
        return status;
    };
    // Year and month default to today's, the layout to the wallpaper set last (the daily timer
    // names none), else the month: put before the words, which override them.
    CommandWords args = given;
    Settings settingsFile(Settings::defaultPath());
    const std::optional<WallpaperChoice> last = WallpaperChoice::read(settingsFile);
    const QDate today = SystemClock().today();
    args.options.insert(args.options.begin(),
        {{"--month", std::to_string(today.month())}, {"--year", std::to_string(today.year())},
            {"--layout", settingsFile.wallpaperLayout() == Settings::Layout::Year ? "year" : "month"}});
    ScreenWords screen = readScreenWords(args);
    if (!screen.error.empty())
        return refuseUsage(err, given.command, screen.error);
    // Without a picture named, the one used last.
    const LayoutArguments a = parseLayoutArguments(args, 1, true, {"--week-start"});
    const std::size_t pictures = a.files.size();
    if (!a.error.empty())
        return refuseUsage(err, given.command, a.error);

    if (const QString problem = settingsFile.startProblem(); !problem.isEmpty())
        err << "solnea: " << text(problem) << '\n';
    // Without a picture named, the wallpaper set last, by the window or here: its picture, and
    // its look where the words name none.
    CalendarLook look = a.look;
    // The classic look when asked for; without --style the screen's own design, which marks today.
    if (!given.has("--style"))
        look.style = CalendarStyle::Legible;
    if (pictures == 0 && last) {
        if (!given.has("--style"))
            look.style = last->style;
        if (!given.has("--era"))
            look.era = last->era;
        if (!given.has("--koyomi"))
            look.koyomi = last->koyomi;
        if (!given.has("--focus"))
            look.focus = last->focus;
    }
    const QString picturePath = pictures == 1
        ? absolute(decodeFileName(QByteArray::fromStdString(a.files[0])))
        : last ? last->picture
               : QString();
    if (picturePath.isEmpty())
        return refuseUsage(
            err, given.command, "壁紙にする画像を指定してください（設定にも前に使った画像がありません）");
    // A picture that cannot be read says so, display or not.
    const QSize pictureSize = QtPictureDecoder::shownSize(picturePath);
    if (!pictureSize.isValid())
        return fail("画像を読み込めません: " + text(picturePath), ExitFailure);

    // Without a screen the wallpaper stays as it is: a picture of a guessed size would be stretched
    // over the real screen at the next login. --screen draws one of that size anyway.
    const bool screenGiven = given.has("--screen");
    const bool onDisplay
        = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!onDisplay && !screenGiven)
        return fail("画面がないため、壁紙は変えませんでした（DISPLAY も WAYLAND_DISPLAY もありません）。"
                    "デスクトップにログインしているときに実行してください",
            ExitFailure);
    std::unique_ptr<QApplication> ownApp;
    std::unique_ptr<OffscreenApplication> offscreen;
    if (onDisplay && !screenGiven)
        ownApp = makeApplication(true);
    if (!QCoreApplication::instance())
        offscreen = std::make_unique<OffscreenApplication>();
    // Each monitor at its own device pixels; --screen one screen of that size.
    std::vector<ScreenArea> areas {ScreenArea::ofPixels(a.screen)};
    if (!screenGiven) {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return fail("画面につながらないため、壁紙は変えませんでした（DISPLAY か WAYLAND_DISPLAY "
                        "の画面が開けません）",
                ExitFailure);
        areas = PrimaryScreen().areas();
    }

    // What is subscribed and older than a day fetched first: the daily run shows today's plans.
    const CalDavServices caldav = calDavServicesLoader();
    refreshDueSubscriptions(eventsFilePath(), httpClientLoader(), &err, nullptr, &caldav);

    QProcessRunner runner;
    GioSettingsKeys keys;
    DesktopSettingsWallpaper desktop(
        runner, keys, QProcessEnvironment::systemEnvironment(), QDBusConnection::sessionBus());

    const QtPictureDecoder decoder;
    const std::unique_ptr<FacePart> facePart = loadFacePart(err);
    const FaceFinder faces(facePart.get());
    const WallpaperPhoto photos(decoder, WallpaperPhoto::defaultCacheFolder(), &faces);

    // Without --notes, the groups the window's 予定… keeps: the daily redraw shows what it set.
    const NoteGroups groups
        = given.has("--notes") ? a.look.notes : keptNoteGroups(settingsFile.notes().toStdString());
    look.notes = groups;
    const CalendarRequest request {picturePath, QImage(), pictureSize, a.kind, a.year, a.month, look};
    WallpaperPage choice = calendarPage(request, &settingsFile);
    if (screen.position)
        choice.position = *screen.position;
    if (screen.mondayFirst)
        choice.mondayFirst = *screen.mondayFirst;
    choice.today = screen.todayGiven ? screen.today : std::optional<QDate>(today);
    const ScreenCorner icons = screenGiven
        ? ScreenCorner::TopLeft
        : DesktopIcons(runner, keys, QProcessEnvironment::systemEnvironment()).corner();

    // Stored with the values of the wallpaper itself, in the same single write.
    if (screen.position) {
        const std::string_view name = panelPositionName(*screen.position);
        settingsFile.setPanelPosition(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    if (screen.mondayFirst)
        settingsFile.setWeekStart(*screen.mondayFirst ? QStringLiteral("monday") : QStringLiteral("sunday"));

    const ExecutableFolder folder;
    const WallpaperFileLocation location(folder, WallpaperFileLocation::defaultDataFolder());
    PerMonitorDesktop perMonitor(desktop);
    WallpaperSettings settings(settingsFile, perMonitor);
    SilentMessageSink noWindow;
    WallpaperCommand command(location, settings, noWindow);
    command.setMonitors(&perMonitor);
    QString unreadable;
    const WallpaperCommand::Result result = command.setCalendar(request, areas, [&](const ScreenArea &area) {
        QImage photo = photos.forScreen(picturePath, area.geometry.size(), look.focus);
        if (photo.isNull()) {
            unreadable = picturePath;
            return photo;
        }
        // The faces of the screen's cut, which its panel leaves free.
        const DetailMap detail = DetailMap::of(photo, &faces);
        return drawWallpaper(wallpaperPageFor(area, icons, choice), std::move(photo), detail);
    });
    if (!unreadable.isEmpty())
        return fail("画像を読み込めません: " + text(unreadable), ExitFailure);
    if (!result.ok) {
        for (const QString &line : result.message.split(u'\n'))
            err << "solnea: " << text(line) << '\n';
        return ExitFailure;
    }
    out << text(result.file) << ": " << result.size.width() << "x" << result.size.height() << '\n';
    for (const QString &other : result.others)
        out << text(other) << '\n';
    return ExitSuccess;
}

} // namespace solnea
