// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowprogram.h"

#include "app/facepartloader.h"
#include "app/httpclientloader.h"
#include "app/platformchoice.h"
#include "app/privateruntimefolder.h"
#include "app/qttranslations.h"
#include "mainwin/earlythumbnails.h"
#include "mainwin/keptgeometry.h"
#include "mainwin/mainwindow.h"
#include "mainwin/mainwindowcontrols.h"
#include "mainwin/startfolder.h"
#include "platform/clock.h"
#include "platform/desktopicons.h"
#include "platform/desktopwallpaper.h"
#include "platform/facefinder.h"
#include "platform/facepart.h"
#include "platform/filename.h"
#include "platform/freedesktopthumbnailcache.h"
#include "platform/giosettingskeys.h"
#include "platform/memoryrelease.h"
#include "platform/messagesink.h"
#include "platform/picturedecoder.h"
#include "platform/primaryscreen.h"
#include "platform/processrunner.h"
#include "platform/programfolder.h"
#include "platform/qtprinter.h"
#include "platform/savedialog.h"
#include "platform/screenmetrics.h"
#include "platform/settings.h"
#include "platform/volumes.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "wallpaper/permonitordesktop.h"
#include "wallpaper/wallpapercommand.h"
#include "wallpaper/wallpaperfilelocation.h"
#include "wallpaper/wallpapersettings.h"

#include <QApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTranslator>

#include <iostream>
#include <optional>
#include <unistd.h>

namespace solnea {

namespace {

// A small wall calendar: a red band over a white sheet with a grid of days.
QIcon programIcon()
{
    // One pixmap is drawn for each size, so that QIcon can pick a near one instead of scaling a
    // single picture.
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing is laid out on a 16 by 16 grid and s scales it. At 48 pixels s is 3, so the
        // sheet starts at (3, 6) and measures 42 by 39 pixels.
        const qreal s = size / 16.0;
        p.setPen(QPen(QColor(80, 80, 80), s * 0.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1 * s, 2 * s, 14 * s, 13 * s), s, s);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        // The outline is half a unit wide and centred on the sheet's edge, so it reaches a quarter
        // unit inwards. The band starts there, at 1.25 and 2.25, and leaves the outline visible.
        p.drawRect(QRectF(1.25 * s, 2.25 * s, 13.5 * s, 3 * s));
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                p.setBrush(c == 0 ? QColor(200, 40, 40) : QColor(60, 60, 60));
                // The columns start at 2.5, 5.5, 8.5 and 11.5 and the rows at 7, 9.6 and 12.2. The
                // last cell ends at (13.5, 13.8), inside the sheet, which ends at 15 both ways.
                p.drawRect(QRectF((2.5 + 3 * c) * s, (7 + 2.6 * r) * s, 2 * s, 1.6 * s));
            }
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Taken as bytes: a name that is not valid UTF-8 still finds its file.
QString absoluteArgumentPath(const char *argument)
{
    const QString path = decodeFileName(QByteArray(argument));
    if (path.startsWith(u'/'))
        return path;
    // getcwd fails when the folder's name does not fit the buffer or the folder is gone; the path
    // then stays relative.
    QByteArray folder(4096, Qt::Uninitialized);
    if (!::getcwd(folder.data(), size_t(folder.size())))
        return path;
    // constData() is read up to getcwd's terminating null, so the uninitialized rest of the buffer
    // is left out. In /home/u the argument b.png becomes /home/u/b.png; parts such as ".." are
    // kept as they are.
    return decodeFileName(QByteArray(folder.constData())) + u'/' + path;
}

} // namespace

// The objects made here are lent to each other by pointer and reference, so the order of
// declaration matters: locals are destroyed in reverse, and a borrower has to come after what it
// borrows. The window is declared last and goes first.
int runWindowProgram(int argc, char **argv, const std::vector<std::string> &pictures)
{
    // Qt aborts with its own fatal message when no platform plugin it tries can be loaded: look
    // before, fall back to XWayland without Qt's Wayland plugin, or say what is missing.
    const PlatformChoice platform = choosePlatform(systemPlatformFacts(argc, argv));
    // There is no QApplication yet and so no message box: the problem can only go to the terminal.
    if (!platform.problem.isEmpty()) {
        std::cerr << platform.problem.toStdString() << '\n';
        return 1;
    }
    if (!platform.note.isEmpty())
        std::cerr << platform.note.toStdString() << '\n';
    // QApplication reads this variable in its constructor, so it has to be set before app is made.
    // An empty choice leaves the user's own setting alone.
    if (!platform.platforms.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.platforms);
    const PrivateRuntimeFolder runtimeFolder;
    QApplication app(argc, argv);
    // The first folder's pictures are decoded while the fonts and the window are set up.
    const QtPictureDecoder decoder;
    FreedesktopThumbnailCache thumbnailCache;
    const ExecutableFolder folder;
    Settings settingsFile(Settings::defaultPath());
    // Stays empty when a picture was named on the command line; the window's services then get a
    // null pointer for it.
    std::optional<EarlyThumbnails> early;
    if (pictures.empty()) {
        // At the cells of the window's size as it was left.
        const QRect free = app.primaryScreen() ? app.primaryScreen()->availableGeometry() : QRect();
        // Without a primary screen free is a null rectangle. Without a kept geometry the grid
        // width is worked out from 0 below.
        const std::optional<QRect> kept = keptGeometry(
            settingsFile.windowGeometry(), free, free.size(), MainWindowControls::designedSize());
        const QSize cell = thumbnailCellFor(thumbnailGridWidth(kept ? kept->width() : 0)).cell;
        // The remembered folder and the program's path are captured by value, so the function does
        // not go back to settingsFile or folder when it runs.
        early.emplace(
            decoder, thumbnailCache,
            [remembered = settingsFile.folder(), program = folder.path()] {
                return chooseStartFolder(probeStartFolder(remembered, program));
            },
            QSize(qRound(cell.width() * app.devicePixelRatio()),
                qRound(cell.height() * app.devicePixelRatio())));
    }
    // installTranslator takes no ownership, so qtTexts has to live as long as the event loop runs.
    QTranslator qtTexts;
    if (loadQtTranslations(qtTexts))
        QCoreApplication::installTranslator(&qtTexts);
    // Docks and task switchers match the window to its installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.solnea.Solnea"));
    // A damaged picture in a folder is skipped in the grid; it needs no report on the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
    QApplication::setApplicationName(QStringLiteral("solnea"));
    // The drawn icon is the fallback for an icon theme without this name.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.solnea.Solnea"), programIcon()));

    const SystemClock clock;
    const MountedVolumes volumes;
    const PrimaryScreen screen;
    SystemPrinters printers;
    MessageBoxSink messages;
    PreviewWindowSlot preview;

    QProcessRunner runner;
    GioSettingsKeys keys;
    DesktopSettingsWallpaper desktop(
        runner, keys, QProcessEnvironment::systemEnvironment(), QDBusConnection::sessionBus());
    // One perMonitor serves both settings here and wallpaper through setMonitors.
    PerMonitorDesktop perMonitor(desktop);
    WallpaperSettings settings(settingsFile, perMonitor);
    const WallpaperFileLocation wallpaperFile(folder, WallpaperFileLocation::defaultDataFolder());
    // facePart keeps the ownership and faces gets the bare pointer, so facePart has to be declared
    // first.
    const std::unique_ptr<FacePart> facePart = loadFacePart(std::cerr);
    const FaceFinder faces(facePart.get());
    WallpaperCommand wallpaper(wallpaperFile, settings, messages);
    wallpaper.setFaces(&faces);
    wallpaper.setMonitors(&perMonitor);
    // The icons' corner is looked up when the function is called, not now, and with the
    // environment of that moment. runner and keys are captured by reference and must outlive
    // wallpaper.
    wallpaper.drawForScreen(screen, &settingsFile, [&runner, &keys] {
        return DesktopIcons(runner, keys, QProcessEnvironment::systemEnvironment()).corner();
    });

    FileSaveDialog saveDialog;
    AllocatorMemoryRelease memory;
    MainWindowServices services {clock, folder, decoder, volumes, screen, printers, messages, preview,
        thumbnailCache, memory, &settingsFile, &saveDialog, &wallpaper, early ? &*early : nullptr};
    const HttpClientMaker http = httpClientLoader();
    // The remaining services have to be filled in before form is constructed from them.
    services.http = &http;
    const CalDavServices caldav = calDavServicesLoader();
    services.caldav = &caldav;
    services.faces = &faces;
    MainWindow form(services);
    // The box has no parent, as the main window is not shown yet.
    if (const QString problem = settingsFile.startProblem(); !problem.isEmpty())
        messages.show(nullptr, MessageIcon::Warning, problem, QStringLiteral("ソルネア"));
    // State and position are set before show(), so that the window does not appear first and then
    // jump.
    form.loadStartState();
    form.centreOnScreen();
    form.show();
    if (!pictures.empty())
        form.openPicture(absoluteArgumentPath(pictures.front().c_str()));
    return app.exec();
}

} // namespace solnea
