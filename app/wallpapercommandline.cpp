#include "wallpapercommandline.h"

#include "atomicfile.h"
#include "bmpinplace.h"
#include "clock.h"
#include "desktopicons.h"
#include "desktopwallpaper.h"
#include "detailmap.h"
#include "exitstatus.h"
#include "filename.h"
#include "largeimage.h"
#include "layoutarguments.h"
#include "messagesink.h"
#include "panelposition.h"
#include "permonitordesktop.h"
#include "picturedecoder.h"
#include "previewcommand.h"
#include "processrunner.h"
#include "programfolder.h"
#include "programstate.h"
#include "screenmetrics.h"
#include "settings.h"
#include "wallpapercommand.h"
#include "wallpaperfilelocation.h"
#include "wallpaperphoto.h"
#include "wallpaperpicture.h"
#include "wallpapersettings.h"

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

namespace {

// The words only the wallpaper takes, taken out before the shared reader sees the rest.
struct ScreenWords {
    std::optional<QDate> today;
    bool todayGiven = false;
    std::optional<PanelPosition> position;
    std::optional<bool> mondayFirst;
    std::string error;
};

ScreenWords takeScreenWords(std::vector<std::string> &args)
{
    ScreenWords w;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        if (word != "--today" && word != "--position" && word != "--week-start") {
            rest.push_back(word);
            continue;
        }
        if (i + 1 >= args.size()) {
            w.error = word + " の後に値を指定してください";
            return w;
        }
        const std::string &value = args[++i];
        if (word == "--today") {
            w.todayGiven = true;
            if (value == "none")
                continue;
            const QDate date = QDate::fromString(QString::fromStdString(value), Qt::ISODate);
            if (!date.isValid() || value.size() != 10) {
                w.error = "--today は YYYY-MM-DD か none です: " + value;
                return w;
            }
            w.today = date;
        } else if (word == "--position") {
            w.position = panelPositionFromName(value);
            if (!w.position) {
                w.error = "--position は auto、top-left、top-right、bottom-left、bottom-right、bottom "
                          "のどれかです: "
                    + value;
                return w;
            }
        } else {
            if (value != "monday" && value != "sunday") {
                w.error = "--week-start は monday か sunday です: " + value;
                return w;
            }
            w.mondayFirst = value == "monday";
        }
    }
    args = rest;
    return w;
}

// Each monitor's picture beside temp.bmp, by the monitor's name.
QString monitorFile(const QString &primaryFile, const QString &monitor)
{
    QString name = monitor;
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    return QFileInfo(primaryFile).absolutePath() + QStringLiteral("/temp-") + name + QStringLiteral(".bmp");
}

} // namespace

int runWallpaperCommand(const std::vector<std::string> &given, std::ostream &out, std::ostream &err)
{
    const auto fail = [&err](const std::string &message, int status) {
        err << "solnea: " << message << '\n';
        return status;
    };
    // Year and month default to today's, the layout to the one used last (the daily timer names
    // none), else the month.
    std::vector<std::string> args = given;
    Settings settingsFile(Settings::defaultPath());
    if (!has(args, "--layout"))
        args.insert(args.begin(),
            {"--layout", settingsFile.wallpaperLayout() == Settings::Layout::Year ? "year" : "month"});
    const QDate today = SystemClock().today();
    if (!has(args, "--year"))
        args.insert(args.begin(), {"--year", std::to_string(today.year())});
    if (!has(args, "--month"))
        args.insert(args.begin(), {"--month", std::to_string(today.month())});
    ScreenWords screen = takeScreenWords(args);
    if (!screen.error.empty())
        return fail(screen.error, ExitBadUsage);
    // Without a picture named, the one used last.
    const LayoutArguments a = parseLayoutArguments(args, LayoutOption::Screen, 1, true);
    const std::size_t pictures = a.files.size();
    if (!a.error.empty())
        return fail(a.error, ExitBadUsage);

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
    // Each monitor at its own device pixels; --screen (or no display) one screen of that size.
    std::vector<ScreenArea> areas {ScreenArea::ofPixels(a.screen)};
    if (!screenGiven && QGuiApplication::platformName() != QLatin1String("offscreen"))
        areas = PrimaryScreen().areas();

    QProcessRunner runner;
    DesktopSettingsWallpaper desktop(
        runner, QProcessEnvironment::systemEnvironment(), QDBusConnection::sessionBus());
    const MonitorPictures monitors = areas.size() > 1 ? desktop.monitorPictures() : MonitorPictures::One;
    // A span across monitors of different scales would not line up: the primary's alone then.
    const bool sameScale = std::all_of(areas.begin(), areas.end(),
        [&](const ScreenArea &s) { return s.pixelRatio == areas.front().pixelRatio; });
    const bool spanned = monitors == MonitorPictures::Spanned && sameScale;
    if (monitors == MonitorPictures::One || (monitors == MonitorPictures::Spanned && !spanned))
        areas.resize(1);

    const QtPictureDecoder decoder;
    const WallpaperPhoto photos(decoder, WallpaperPhoto::defaultCacheFolder());

    WallpaperPage choice;
    choice.twelveMonths = a.kind == CalendarKind::Year;
    choice.year = a.year;
    choice.month = a.month;
    choice.era = a.look.era;
    choice.koyomi = a.look.koyomi;
    choice.position = screen.position.value_or(
        panelPositionFromName(settingsFile.panelPosition().toStdString()).value_or(PanelPosition::Auto));
    choice.mondayFirst = screen.mondayFirst.value_or(settingsFile.weekStart() == QLatin1String("monday"));
    choice.today = screen.todayGiven ? screen.today : std::optional<QDate>(today);
    const ScreenCorner icons = screenGiven
        ? ScreenCorner::TopLeft
        : DesktopIcons(runner, QProcessEnvironment::systemEnvironment()).corner();

    std::vector<QImage> drawn;
    for (const ScreenArea &area : areas) {
        QImage photo = photos.forScreen(picturePath, area.geometry.size());
        if (photo.isNull())
            return fail("画像を読み込めません: " + text(picturePath), ExitFailure);
        const DetailMap detail = DetailMap::of(photo);
        drawn.push_back(drawWallpaper(wallpaperPageFor(area, icons, choice), std::move(photo), detail));
        if (drawn.back().isNull())
            return fail("壁紙の画像を作れませんでした（メモリーが足りません）。", ExitFailure);
    }
    // Monitors that share one picture get it drawn across their bounding box, each in its place.
    if (spanned) {
        QImage whole = spanPictures(areas, drawn);
        if (whole.isNull())
            return fail("壁紙の画像を作れませんでした（メモリーが足りません）。", ExitFailure);
        drawn = {whole};
    }

    // Stored with the values of the wallpaper itself, in the same single write.
    settingsFile.setWallpaperPicture(picturePath);
    settingsFile.setWallpaperLayout(
        a.kind == CalendarKind::Month ? Settings::Layout::Month : Settings::Layout::Year);
    if (screen.position) {
        const std::string_view name = panelPositionName(*screen.position);
        settingsFile.setPanelPosition(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    if (screen.mondayFirst)
        settingsFile.setWeekStart(*screen.mondayFirst ? QStringLiteral("monday") : QStringLiteral("sunday"));

    const ExecutableFolder folder;
    const WallpaperFileLocation location(folder, WallpaperFileLocation::defaultDataFolder());
    PerMonitorDesktop perMonitor(desktop, spanned);
    WallpaperSettings settings(settingsFile, perMonitor);
    SilentMessageSink noWindow;
    ProgramState state;
    state.orientation = areas.front().geometry.height() > areas.front().geometry.width()
        ? Orientation::Portrait
        : Orientation::Landscape;
    WallpaperCommand command(location, settings, noWindow, state);
    // The other monitors' drawn go beside temp.bmp before the desktop is told of them all.
    const QStringList places = location.candidates();
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        MonitorPicture other {areas[i].name, areas[i].geometry, areas[i].pixelRatio, QString()};
        for (const QString &place : places) {
            QDir().mkpath(QFileInfo(place).absolutePath());
            QByteArray bmp;
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            if (QImageWriter(&buffer, "BMP").write(drawn[i])
                && AtomicFile(monitorFile(place, other.monitor)).write(bmp)) {
                other.path = monitorFile(place, other.monitor);
                break;
            }
        }
        if (!other.path.isEmpty())
            perMonitor.others.push_back(other);
    }
    perMonitor.primary
        = MonitorPicture {areas.front().name, areas.front().geometry, areas.front().pixelRatio, QString()};
    const QSize written = drawn.front().size();
    const BmpInPlace bmp(std::move(drawn.front()));
    const WallpaperCommand::Result result = command.setWallpaperFile(bmp.bytes(), state.orientation);
    if (!result.ok) {
        for (const QString &line : result.message.split(u'\n'))
            err << "solnea: " << text(line) << '\n';
        return ExitFailure;
    }
    out << text(result.file) << ": " << written.width() << "x" << written.height() << '\n';
    for (const MonitorPicture &other : perMonitor.others)
        out << text(other.path) << ": " << other.geometry.width() << "x" << other.geometry.height() << '\n';
    return ExitSuccess;
}

} // namespace solnea
