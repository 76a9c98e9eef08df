// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/calendartext.h"
#include "mainwin/wallpaperflow.h"
#include "platform/desktopicons.h"
#include "platform/desktopwallpaper.h"
#include "platform/messagesink.h"
#include "platform/processrunner.h"
#include "platform/programfolder.h"
#include "platform/screenmetrics.h"
#include "platform/settings.h"
#include "preview/previewcommand.h"
#include "preview/previewsurface.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "tests/support/fixedfolder.h"
#include "tests/support/recordinggsettingskeys.h"
#include "tests/support/recordingmessagesink.h"
#include "tests/support/recordingprocessrunner.h"
#include "tests/support/smalldisk.h"
#include "wallpaper/permonitordesktop.h"
#include "wallpaper/wallpapercommand.h"
#include "wallpaper/wallpaperfilelocation.h"
#include "wallpaper/wallpapersettings.h"

#include <QAction>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace solnea;
using solnea::testing::fileBytes;
using solnea::testing::SmallDisk;

namespace {

// The tests drive the wallpaper command from a preview to a written picture, saved settings, a
// told desktop and the messages shown, and check each of those ends. Scene and MonitorScene wire
// that chain over folders a test chooses, with desktops that only write down what they are given.
// The later tests leave the chain out: they hand DesktopSettingsWallpaper or DesktopIcons a
// hand-made environment and a recording process runner, then compare the commands asked for with a
// list. Scenes are built anew in each test function, so what a desktop or a message sink recorded
// belongs to one data row.
class RecordingDesktop final : public DesktopWallpaper
{
public:
    // The call is recorded before the answer is chosen, so a refused attempt counts as well. That
    // lets the failure tests tell "asked and refused" from "never asked".
    Outcome apply(const QString &path, WallpaperFit fit) override
    {
        calls.append({path, fit});
        return {succeed, succeed ? QStringLiteral("Test") : failedDesktop, failedReason};
    }
    struct Call {
        QString path;
        WallpaperFit fit;
    };
    QList<Call> calls;
    // Read at each apply(), so a test can build its Scene first and set this to false just before
    // it uses the command.
    bool succeed = true;
    QString failedDesktop = QStringLiteral("Test"); // who was told, when it fails
    // Handed back whatever the result is. Empty means that the desktop gave no reason, and the
    // message then has to do without one.
    QString failedReason;
};

// A desktop that takes several monitors' pictures its own way and writes down what it was given.
class MonitorDesktop final : public DesktopWallpaper
{
public:
    // The way of taking pictures is fixed for the object's life. It decides which record a test
    // has to read: PerMonitor fills each, while Spanned and One arrive as a single entry in
    // applied.
    explicit MonitorDesktop(MonitorPictures how)
        : m_how(how)
    { }
    MonitorPictures monitorPictures() const override { return m_how; }
    Outcome apply(const QString &path, WallpaperFit fit) override
    {
        applied.append({path, fit});
        return {true, QStringLiteral("Test")};
    }
    // Replaces the earlier list instead of adding to it, so each holds the pictures of the latest
    // call only, in the order given. The fit is not kept; a test that needs it has to read
    // applied, which apply() fills.
    Outcome applyEach(const std::vector<MonitorPicture> &pictures, WallpaperFit) override
    {
        each = pictures;
        return {true, QStringLiteral("Test")};
    }
    QList<RecordingDesktop::Call> applied;
    std::vector<MonitorPicture> each;

private:
    MonitorPictures m_how;
};

// A preview on screen, the menu command wired as the program wires it.
struct Scene {
    // An empty dataFolder becomes "data" below the program folder, so most tests name one folder
    // only. The preview is shown in the body, not in the initialiser list, because show() uses
    // screen, preview and look, and these are the last members to be constructed.
    Scene(QSize picture, CalendarKind kind, const QString &programFolder, const QString &storePath,
        const QString &dataFolder = QString())
        : folder(programFolder)
        , location(folder, dataFolder.isEmpty() ? programFolder + QStringLiteral("/data") : dataFolder)
        , settingsFile(storePath)
        , settings(settingsFile, desktop)
        , command(location, settings, messages)
        , screen(ScreenMetrics::ofPixels(1024, 768))
    {
        // The icon corner is a fixed answer here, so the drawn calendar does not depend on the
        // desktop the tests run under. A test that wants another screen calls drawForScreen()
        // again before it sets the wallpaper.
        command.drawForScreen(screen, &settingsFile, [] { return ScreenCorner::TopLeft; });
        show(kind, picture);
    }
    // A preview of May 2026 over a picture of that size, as the preview command prepares it.
    void show(CalendarKind kind, QSize picture)
    {
        // Red grows from left to right and green from top to bottom, so a shifted or flipped
        // picture differs from the right one. The values stay within a byte: in a picture 400
        // wide, x = 399 gives 399 * 255 / 400 = 254.
        QImage img(picture, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb(x * 255 / img.width(), y * 255 / img.height(), 90));
        MonthTable table;
        // The look is taken at this moment. Changing look afterwards does nothing to the preview
        // already shown; the test has to call show() again.
        PreviewCommand(preview, screen, table).prepare({QString(), img, QSize(), kind, 2026, 5, look});
    }
    PreviewWindow &form() { return preview.window(); }
    // The picture's place when the program folder can be used. Where the data folder takes over, a
    // test must compare with that folder's temp.bmp instead.
    QString bmp() const { return folder.path() + QStringLiteral("/temp.bmp"); }
    // As the next run of the program reads them.
    Settings::DesktopValues values() const { return Settings(settingsFile.path()).desktop(); }

    // Members are constructed in the order they stand here, whatever the initialiser list says,
    // and later ones are given references to earlier ones: location needs folder, settings needs
    // settingsFile and desktop, command needs location, settings and messages, flow needs command
    // and preview. Moving one above what it is built from would hand out an object that does not
    // exist yet.
    FixedFolder folder;
    WallpaperFileLocation location;
    Settings settingsFile;
    RecordingDesktop desktop;
    WallpaperSettings settings;
    RecordingMessageSink messages;
    WallpaperCommand command;
    FixedScreen screen;
    PreviewWindowSlot preview;
    WallpaperFlow flow {command, preview};
    CalendarLook look; // of the next show()
};

// The pixels of the classic calendar's red (Sundays, holidays, their circles) in a picture.
int classicRed(const QImage &picture)
{
    // One common format makes the 24-bit file and the window's picture comparable pixel by pixel.
    // The match is exact: pixels at smoothed edges, where the red is mixed with the photo, are not
    // counted, so the number is a measure of solid red only.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb red = paletteColour(PaletteRed).rgb();
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            n += rgb.pixel(x, y) == red;
    return n;
}

// The command over several monitors for a desktop that takes their pictures as how says, with
// temp.bmp in folder.
struct MonitorScene {
    // The recording desktop sits behind a PerMonitorDesktop, and the settings and the command are
    // both given that wrapper. What reaches the desktop by either way therefore ends in the one
    // MonitorDesktop whose lists the tests read.
    MonitorScene(const QString &programFolder, MonitorPictures how)
        : folder(programFolder)
        , location(folder, programFolder + QStringLiteral("/data"))
        , settingsFile(programFolder + QStringLiteral("/settings.ini"))
        , desktop(how)
        , perMonitor(desktop)
        , settings(settingsFile, perMonitor)
        , command(location, settings, messages)
    {
        command.setMonitors(&perMonitor);
    }

    // The order matters as it does in Scene: perMonitor is built on desktop, settings on
    // perMonitor, and command on the three before it.
    FixedFolder folder;
    WallpaperFileLocation location;
    Settings settingsFile;
    MonitorDesktop desktop;
    PerMonitorDesktop perMonitor;
    WallpaperSettings settings;
    RecordingMessageSink messages;
    WallpaperCommand command;
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first;
// the test then runs once for each row, and QFETCH finds a column by its name and type. A failed
// check or QSKIP returns from the slot at once, so anything that must be undone in every case
// belongs in a destructor or a scope guard.
class TstWallpaper : public QObject
{
    Q_OBJECT

private slots:
    // temp.bmp is a 24-bit BMP of the screen's size, the very picture 壁紙の見え方 shows.
    void savedPictureIsWhatTheWallpaperViewShows()
    {
        QTemporaryDir dir;
        // The folder config/solnea is not there yet. That the command later ends without a message
        // shows that saving the settings makes it.
        Scene s(QSize(400, 300), CalendarKind::Year, dir.path(), dir.filePath("config/solnea/registry.txt"));
        // The view is opened and its picture kept before the command runs, so the comparison below
        // is between what the user saw and what was written afterwards.
        QVERIFY(s.flow.showView(s.form()));
        const QImage shown = s.form().shownWallpaper();
        QVERIFY(s.flow.set(s.form()));
        QVERIFY(s.messages.messages.isEmpty());

        QFile file(s.bmp());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A BMP starts with a 14-byte file header, and the bits per pixel lie 14 bytes into the
        // header after it, at offset 28 as a two-byte little-endian number. Thirty bytes reach
        // just far enough, and the low byte alone can hold 24.
        const QByteArray header = file.read(30);
        QCOMPARE(header.left(2), QByteArray("BM"));
        QCOMPARE(int(quint8(header[28])), 24); // 24 bits a pixel
        file.close();

        const QImage saved(s.bmp());
        QCOMPARE(saved.size(), QSize(1024, 768));
        // QImage's comparison also looks at the format, so two pictures with equal pixels but
        // different formats would be unequal. Converting both leaves only the pixels to decide.
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
        QVERIFY(s.preview.existing());
    }

    // Drawn for the screen, 壁紙に設定 gives the screen's own size whatever the preview window's,
    // with the calendar the preview shows (a year: twelve months, each with its 1).
    void drawnForTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("year");
        QTest::newRow("1920x1080, month") << QSize(1920, 1080) << false;
        QTest::newRow("1366x768, year") << QSize(1366, 768) << true;
        QTest::newRow("1080x1920, month") << QSize(1080, 1920) << false;
    }

    void drawnForTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, year);
        QTemporaryDir dir;
        // The preview's picture is 400x300 in every row, so a wallpaper shaped after the preview
        // instead of the screen would fail the size check, most plainly on the 1080x1920 screen.
        Scene s(QSize(400, 300), year ? CalendarKind::Year : CalendarKind::Month, dir.path(),
            dir.filePath("config/solnea/settings.ini"));
        QCOMPARE(s.preview.shown().kind == CalendarKind::Year, year);
        QCOMPARE(s.preview.shown().month, 5);
        const FixedScreen display(ScreenMetrics::ofPixels(screen.width(), screen.height()));
        // Takes the place of the 1024x768 screen the Scene began with. If the command kept the
        // first one, temp.bmp would come out at 1024x768 and the size check would fail.
        s.command.drawForScreen(display, &s.settingsFile, [] { return ScreenCorner::TopLeft; });
        QVERIFY(s.flow.set(s.form()));
        QVERIFY(s.messages.messages.isEmpty());
        QCOMPARE(QImage(s.bmp()).size(), screen);
        // One use of the command tells the desktop exactly once.
        QCOMPARE(s.desktop.calls.size(), 1);
    }

    // What 壁紙に設定 sets is the look the preview shows: the classic calendar in its colours over
    // the photo, or the designed panel of the other looks, at the screen's pixels either way.
    void wallpaperInTheLookShown_data()
    {
        // The enum travels through the table as an int and is cast back in the test, so the table
        // needs no knowledge of the enum type.
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("year");
        QTest::addColumn<QSize>("screen");
        QTest::newRow("classic month") << int(CalendarStyle::Classic) << false << QSize(1920, 1080);
        QTest::newRow("classic month, tall screen")
            << int(CalendarStyle::Classic) << false << QSize(1080, 1920);
        QTest::newRow("classic year") << int(CalendarStyle::Classic) << true << QSize(1920, 1080);
        QTest::newRow("legible month") << int(CalendarStyle::Legible) << false << QSize(1920, 1080);
        QTest::newRow("legible year") << int(CalendarStyle::Legible) << true << QSize(1920, 1080);
    }

    void wallpaperInTheLookShown()
    {
        QFETCH(int, style);
        QFETCH(bool, year);
        QFETCH(QSize, screen);
        QTemporaryDir dir;
        Scene s(QSize(400, 300), CalendarKind::Month, dir.path(), dir.filePath("settings.ini"));
        s.look.style = CalendarStyle(style);
        // The constructor has already shown a preview in the default look. Only this second call
        // makes one with the style just chosen, and with the year where the row asks for it.
        s.show(year ? CalendarKind::Year : CalendarKind::Month, QSize(400, 300));
        const FixedScreen display(ScreenMetrics::ofPixels(screen.width(), screen.height()));
        s.command.drawForScreen(display, &s.settingsFile, [] { return ScreenCorner::TopLeft; });
        QVERIFY(s.flow.set(s.form()));
        const QImage set(s.bmp());
        QCOMPARE(set.size(), screen);
        // The wallpaper's count must lie strictly between 80 and 120 percent of the preview's: for
        // 1000 red pixels in the preview, 801 to 1199 pass. A preview without any red fails too,
        // since no number is both above and below zero, so the check cannot pass on two empty
        // calendars.
        const int red = classicRed(set);
        const int shownRed = classicRed(s.form().renderInnerArea());
        if (CalendarStyle(style) == CalendarStyle::Classic) {
            // As much of it as the preview shows: the same labels and circles at the same size.
            QVERIFY2(red > shownRed * 8 / 10 && red < shownRed * 12 / 10,
                qPrintable(QStringLiteral("%1 %2").arg(red).arg(shownRed)));
        } else {
            // Holds only as long as the photo has no pixel of exactly the palette's red either.
            // Whoever changes the gradient in show() has to keep that colour out of it.
            QCOMPARE(red, 0);
        }
    }

    // Two monitors: a picture each where the desktop keeps one per monitor, one across both
    // where it spans one, else the primary's alone; each of its monitor's size.
    void monitorsAsTheDesktopTakesThem_data()
    {
        QTest::addColumn<int>("how");
        // The spanned size is the bounding box of the two monitors in the test: 1920 + 1280 = 3200
        // wide, and as high as the taller one, 1080. In the other rows temp.bmp is the primary's
        // picture alone.
        QTest::addColumn<QSize>("tempBmp");
        QTest::addColumn<bool>("secondFile");
        QTest::newRow("per monitor") << int(MonitorPictures::PerMonitor) << QSize(1920, 1080) << true;
        QTest::newRow("spanned") << int(MonitorPictures::Spanned) << QSize(3200, 1080) << false;
        QTest::newRow("one for all") << int(MonitorPictures::One) << QSize(1920, 1080) << false;
    }

    void monitorsAsTheDesktopTakesThem()
    {
        QFETCH(int, how);
        QFETCH(QSize, tempBmp);
        QFETCH(bool, secondFile);
        QTemporaryDir dir;
        MonitorScene scene(dir.path(), MonitorPictures(how));
        MonitorDesktop &desktop = scene.desktop;
        // The second monitor begins where the first ends, at x = 1920, and is 56 rows shorter.
        // Their sizes differ so that a picture made for the wrong monitor is found by its size.
        const std::vector<ScreenArea> areas {
            {"DP-1", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1, true},
            {"HDMI-2", QRect(1920, 0, 1280, 1024), QRect(0, 0, 1280, 1024), 1, false}};
        // The command asks for a picture area by area through the function given here. Red for the
        // primary and blue for the other make a single pixel enough to tell whose picture ended up
        // where.
        const WallpaperCommand::Result result = scene.command.setForMonitors(
            areas,
            [](const ScreenArea &area) {
                QImage picture(area.geometry.size(), QImage::Format_RGB32);
                picture.fill(area.primary ? Qt::red : Qt::blue);
                return picture;
            },
            QStringLiteral("2"));
        QVERIFY2(result.ok, qPrintable(result.message));
        const QImage primary(dir.filePath("temp.bmp"));
        QCOMPARE(primary.size(), tempBmp);
        const QString second = dir.filePath("temp-HDMI-2.bmp");
        QCOMPARE(QFile::exists(second), secondFile);
        // The second file's name is made from the monitor's name, while the primary keeps plain
        // temp.bmp. The desktop gets both with the primary first, and result.others lists only the
        // files besides temp.bmp.
        if (secondFile) {
            QCOMPARE(QImage(second).size(), QSize(1280, 1024));
            QCOMPARE(QImage(second).pixel(0, 0), qRgb(0, 0, 255));
            QCOMPARE(int(desktop.each.size()), 2);
            QCOMPARE(desktop.each[0].path, dir.filePath("temp.bmp"));
            QCOMPARE(desktop.each[1].path, second);
            QCOMPARE(desktop.each[1].monitor, QStringLiteral("HDMI-2"));
            QCOMPARE(result.others, QStringList {second});
        } else {
            QCOMPARE(desktop.applied.size(), 1);
            // The style asked for is "2" in every row, yet the fit has to be Spanned when one
            // picture covers all monitors, and must not be Spanned when only the primary's picture
            // is given.
            QCOMPARE(desktop.applied[0].fit == WallpaperFit::Spanned, how == int(MonitorPictures::Spanned));
        }
        // Column 2000 lies 80 pixels inside the second monitor, which starts at 1920, so blue
        // there shows that its picture was placed at its own position in the wide one.
        if (how == int(MonitorPictures::Spanned))
            QCOMPARE(primary.pixel(2000, 10), qRgb(0, 0, 255));
    }

    // One screenful at a time: each other monitor's picture is on disk before the next is drawn,
    // so four 8K monitors never hold four pictures at once.
    void eachMonitorWrittenBeforeTheNextIsDrawn()
    {
        QTemporaryDir dir;
        MonitorScene scene(dir.path(), MonitorPictures::PerMonitor);
        const std::vector<ScreenArea> areas {{"DP-1", QRect(0, 0, 640, 480), QRect(0, 0, 640, 480), 1, true},
            {"HDMI-1", QRect(640, 0, 640, 480), QRect(0, 0, 640, 480), 1, false},
            {"HDMI-2", QRect(1280, 0, 640, 480), QRect(0, 0, 640, 480), 1, false},
            {"DP-2", QRect(1920, 0, 640, 480), QRect(0, 0, 640, 480), 1, false}};
        // One entry for each picture drawn, noting which files of other monitors existed when the
        // drawing began. The order of the entries is the order of drawing.
        QStringList onDiskWhenDrawn;
        const WallpaperCommand::Result result = scene.command.setForMonitors(
            areas,
            [&](const ScreenArea &area) {
                // The pattern leaves out temp.bmp, so the primary's own file never appears in
                // these notes. QDir sorts by name unless told otherwise, which keeps the joined
                // list the same from run to run.
                onDiskWhenDrawn << area.name + ":" + QDir(dir.path()).entryList({"temp-*.bmp"}).join(u',');
                QImage picture(area.geometry.size(), QImage::Format_RGB32);
                picture.fill(Qt::darkCyan);
                return picture;
            },
            QStringLiteral("2"));
        QVERIFY2(result.ok, qPrintable(result.message));
        // HDMI-1 is the first of the other monitors, so nothing is there yet when it is drawn;
        // HDMI-2 must find HDMI-1's file, and DP-2 both. Drawing all four before writing any would
        // leave every list empty.
        QCOMPARE(onDiskWhenDrawn,
            (QStringList {
                "DP-1:", "HDMI-1:", "HDMI-2:temp-HDMI-1.bmp", "DP-2:temp-HDMI-1.bmp,temp-HDMI-2.bmp"}));
        QCOMPARE(int(scene.desktop.each.size()), 4);
    }

    // 壁紙の見え方 shows the primary screen's wallpaper whole, scaled down in its own shape;
    // 壁紙に設定 then writes those very pixels, and 印刷の見え方 brings the page back unchanged.
    void wallpaperViewIsWhatIsSet_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("year");
        QTest::newRow("1920x1080, month") << QSize(1920, 1080) << false;
        QTest::newRow("1080x1920, year") << QSize(1080, 1920) << true;
    }

    void wallpaperViewIsWhatIsSet()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, year);
        QTemporaryDir dir;
        Scene s(QSize(400, 300), year ? CalendarKind::Year : CalendarKind::Month, dir.path(),
            dir.filePath("config/solnea/settings.ini"));
        // Kept before the wallpaper view is opened, because the last check needs the printed page
        // as it was at first.
        const QImage page = s.form().renderInnerArea();
        const FixedScreen display(ScreenMetrics::ofPixels(screen.width(), screen.height()));
        s.command.drawForScreen(display, &s.settingsFile, [] { return ScreenCorner::TopLeft; });

        QVERIFY(s.flow.showView(s.form()));
        const QImage shown = s.form().shownWallpaper();
        QCOMPARE(shown.size(), screen);
        QCOMPARE(s.form().windowTitle(),
            QStringLiteral("壁紙イメージ（%1×%2）").arg(screen.width()).arg(screen.height()));
        QCOMPARE(s.form().wallpaperViewAction->text(), QStringLiteral("印刷の見え方(&P)"));

        // In the window: the same picture at a smaller scale, dark where the shapes differ.
        const QImage inner = s.form().renderInnerArea();
        // The picture has to fill the inner area in at least one direction: it is as large as the
        // window allows while keeping the screen's shape.
        const QRect placed = pictureRect(screen, inner.size());
        QVERIFY(placed.width() == inner.width() || placed.height() == inner.height());
        // The corner is dark only because the inner area and the screen differ in shape in both
        // rows. A row in which the two shapes agree would let the picture reach the corner, and
        // this check would not fit it.
        QCOMPARE(inner.pixel(0, 0), kPictureSurround);
        // The expected view is made here from the full-size picture. The window may scale by a
        // slightly different method, so the two are compared by their average difference and not
        // pixel for pixel.
        const QImage expected = shown.scaled(placed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage seen = inner.copy(placed);
        qint64 difference = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                difference += qAbs(qGray(seen.pixel(x, y)) - qGray(expected.pixel(x, y)));
        // The sum is compared with four grey levels for each pixel, which tests the mean without
        // dividing: 100,000 pixels may differ by less than 400,000 in all. The text printed on
        // failure is that mean.
        QVERIFY2(difference < qint64(seen.width()) * seen.height() * 4,
            qPrintable(QString::number(double(difference) / (seen.width() * seen.height()))));

        // The command runs while the wallpaper view is still open, so this also covers setting the
        // wallpaper from that view and not only from the page.
        QVERIFY(s.flow.set(s.form()));
        QCOMPARE(QImage(s.bmp()).convertToFormat(QImage::Format_RGB32),
            shown.convertToFormat(QImage::Format_RGB32));

        // This goes through the window's own action, the one whose text had changed to the way
        // back, so the wiring from action to flow is tested as well. A null shownWallpaper() means
        // that the page is on view again.
        s.form().wallpaperViewAction->trigger();
        QVERIFY(s.form().shownWallpaper().isNull());
        QCOMPARE(s.form().windowTitle(), QStringLiteral("印刷イメージ"));
        QCOMPARE(s.form().renderInnerArea(), page);
    }

    // The style values follow the preview's shape, whatever the screen's: "0" only for one month of
    // a picture taller than wide.
    void styleByLayoutAndPictureShape_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("year");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("style");
        const QSize wide(1920, 1080);
        const QSize tall(1080, 1920);
        QTest::newRow("month, tall picture") << QSize(300, 400) << false << wide << "0";
        QTest::newRow("month, tall picture, tall screen") << QSize(300, 400) << false << tall << "0";
        // The border case: a square picture is not taller than wide, so it belongs with the wide
        // ones.
        QTest::newRow("month, square picture") << QSize(300, 300) << false << wide << "2";
        QTest::newRow("month, wide picture") << QSize(400, 300) << false << wide << "2";
        QTest::newRow("month, wide picture, tall screen") << QSize(400, 300) << false << tall << "2";
        QTest::newRow("year, tall picture") << QSize(300, 400) << true << wide << "2";
        QTest::newRow("year, tall picture, tall screen") << QSize(300, 400) << true << tall << "2";
        QTest::newRow("year, wide picture") << QSize(400, 300) << true << wide << "2";
    }

    void styleByLayoutAndPictureShape()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, year);
        QFETCH(QSize, screen);
        QFETCH(QString, style);
        QTemporaryDir dir;
        Scene s(picture, year ? CalendarKind::Year : CalendarKind::Month, dir.path(),
            dir.filePath("registry.txt"));
        const FixedScreen display(ScreenMetrics::ofPixels(screen.width(), screen.height()));
        s.command.drawForScreen(display, &s.settingsFile, [] { return ScreenCorner::TopLeft; });
        QVERIFY(s.flow.set(s.form()));
        // values() opens the file again with a new Settings object, so these checks see what was
        // really saved and not what the running scene still holds in memory.
        const auto values = s.values();
        QCOMPARE(values.tile, style);
        QCOMPARE(values.style, style);
        QCOMPARE(values.wallpaper, s.bmp());
        QCOMPARE(s.desktop.calls.size(), 1);
        QCOMPARE(s.desktop.calls[0].path, s.bmp());
        // The stored text and the fit given to the desktop have to agree: "0" goes with Centred
        // and "2" with Stretched.
        QCOMPARE(s.desktop.calls[0].fit, style == "0" ? WallpaperFit::Centred : WallpaperFit::Stretched);
        // styleFor() is asked directly with the picture's size, not the screen's, and must give
        // the answer that the whole command arrived at.
        QCOMPARE(
            WallpaperSettings::styleFor(year ? CalendarKind::Year : CalendarKind::Month, picture), style);
    }

    void twiceOverwrites()
    {
        QTemporaryDir dir;
        Scene s(QSize(300, 400), CalendarKind::Month, dir.path(), dir.filePath("registry.txt"));
        QVERIFY(s.flow.set(s.form()));
        // The picture is read into memory here, so it stays what it was when the second command
        // writes over the same file.
        const QImage first(s.bmp());
        QCOMPARE(s.values().style, QStringLiteral("0"));
        // The picture keeps its size, and only month becomes year. That alone moves the style from
        // "0" to "2", so the check below shows that the second run really replaced the stored
        // values.
        s.show(CalendarKind::Year, QSize(300, 400)); // another preview
        QVERIFY(s.flow.set(s.form()));
        const QImage second(s.bmp());
        QVERIFY(first != second);
        QCOMPARE(s.values().style, QStringLiteral("2"));
        QCOMPARE(s.desktop.calls.size(), 2);
        // The trailing star also matches longer names that begin with temp.bmp, so a working file
        // left next to the finished one would make this list longer than one.
        QCOMPARE(QDir(dir.path()).entryList({"temp.bmp*"}, QDir::Files), QStringList {"temp.bmp"});
    }

    void unwritableProgramFolderUsesTheDataFolder_data()
    {
        // A value beginning with a slash is used as the folder itself. The others are only names
        // of cases, and the test makes the folder that goes with them.
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << "/nonexistent-solnea-folder";
        QTest::newRow("not writable") << "/proc"; // not even for root
        QTest::newRow("a system program folder") << "/usr/bin"; // root may write there
        QTest::newRow("others may write to it") << "world-writable";
        QTest::newRow("another user's") << "nobody's";
        // Root owns it, and it lies outside root's home and temporary folder (/srv/x/ or so).
        QTest::newRow("root's, outside its home") << "root's outside";
    }

    // An installed program's folder is not the user's: temp.bmp goes to the data folder and
    // everything names that file.
    void unwritableProgramFolderUsesTheDataFolder()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString data = dir.filePath("share/solnea");
        // Made below the current folder on purpose: a QTemporaryDir without a template would lie
        // in the temporary folder, which is just the place this case has to stay out of.
        QTemporaryDir outside(QDir::current().filePath("program-XXXXXX")); // the build folder
        // The build folder may itself lie in the temporary folder (a build under /tmp): then the
        // temporary folder root's program may use is made one of the test's own.
        const QByteArray temporary = qgetenv("TMPDIR");
        // TMPDIR belongs to the whole process, so a changed value would reach the tests that
        // follow. A guard puts it back also when a check fails or the row is skipped, and since it
        // is declared after the two folders it runs before they are removed.
        const auto restoreTemporary = qScopeGuard([&] {
            if (temporary.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", temporary);
        });
        if (folder == "root's outside") {
            if (::geteuid() != 0)
                QSKIP("root's own folders are the case");
            QVERIFY(outside.isValid());
            folder = outside.path();
            const QString ownTemporary = dir.filePath("tmp");
            QVERIFY(QDir().mkdir(ownTemporary));
            // From here on the temporary folder is the one inside dir, so the program folder made
            // below the build folder is outside it wherever the build itself lies.
            qputenv("TMPDIR", QFile::encodeName(ownTemporary));
        } else if (!folder.startsWith(u'/')) {
            // The case's name serves as the folder's name inside dir, so the folder goes when dir
            // does.
            const QString made = dir.filePath(folder);
            QVERIFY(QDir().mkdir(made));
            if (folder == "world-writable") {
                // mkdir leaves out the permissions that the umask takes away. chmod is not subject
                // to the umask, so the folder really is writable for everyone.
                QVERIFY(::chmod(QFile::encodeName(made).constData(), 0777) == 0);
            } else if (::geteuid() != 0 || ::chown(QFile::encodeName(made).constData(), 65534, 65534) != 0) {
                // Reached without trying chown when the user is not root, and also when root's
                // chown is refused. Either way the case cannot be set up, which is not a failure
                // of the program.
                QSKIP("giving a folder to another user needs root");
            }
            folder = made;
        }
        Scene s(QSize(400, 300), CalendarKind::Year, folder, dir.filePath("settings.ini"), data);
        QVERIFY(s.flow.set(s.form()));
        QVERIFY(s.messages.messages.isEmpty());
        // The file, the stored setting and the path given to the desktop are all compared with
        // this one path. A program that wrote to the data folder but still named the program
        // folder would fail at one of them.
        const QString written = data + "/temp.bmp";
        QCOMPARE(QImage(written).size(), QSize(1024, 768));
        QCOMPARE(s.values().wallpaper, written);
        QCOMPARE(s.desktop.calls.size(), 1);
        QCOMPARE(s.desktop.calls[0].path, written);
    }

    // A full disk keeps the old temp.bmp whole, says why in Japanese and sets nothing.
    void fullDiskKeepsTheOldPicture()
    {
        // 8 << 20 is 8 MiB. A 1024x768 picture at 24 bits takes 54 + 3072 * 768 = 2,359,350 bytes,
        // so the first one fits easily, and fill() takes up the rest later.
        SmallDisk disk(8 << 20); // room for one screenful
        if (!disk.mounted())
            QSKIP("a small tmpfs needs root to mount");
        QTemporaryDir dir;
        // Only the picture lies on the small disk. The settings file is in dir, so the failure
        // below can come from the picture alone.
        Scene s(QSize(400, 300), CalendarKind::Year, disk.path(), dir.filePath("settings.ini"));
        QVERIFY(s.flow.set(s.form()));
        const QByteArray old = fileBytes(s.bmp());
        s.show(CalendarKind::Month, QSize(400, 300)); // another preview
        // Comes after the first successful command, because there must be an old picture to keep,
        // and before the second, which is the one that has to fail.
        disk.fill();

        QVERIFY(!s.flow.set(s.form()));
        QCOMPARE(fileBytes(s.bmp()), old);
        QCOMPARE(s.messages.messages.size(), 1);
        QVERIFY2(s.messages.messages[0].text.contains("ディスクがいっぱいです"),
            qPrintable(s.messages.messages[0].text));
        QVERIFY(s.messages.messages[0].text.contains(s.bmp()));
        QCOMPARE(s.desktop.calls.size(), 1); // only the first time
        // Hidden files are listed too, so an unfinished picture left behind under a dotted name
        // would be found.
        QCOMPARE(
            QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList {"filler", "temp.bmp"}));
    }

    // The settings on a full disk: the old file stays whole, the wallpaper is still set as asked,
    // and the command says both instead of reporting success.
    void fullDiskKeepsTheOldSettings()
    {
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("a small tmpfs needs root to mount");
        QTemporaryDir dir;
        // The other way round from the test before: the picture goes to the roomy folder and only
        // the settings lie on the small disk, so the picture is written and the saving fails.
        Scene s(QSize(400, 300), CalendarKind::Year, dir.path(), disk.filePath("settings.ini"));
        QVERIFY(s.flow.set(s.form()));
        const QByteArray old = fileBytes(disk.filePath("settings.ini"));
        QVERIFY(old.contains("WallpaperStyle=2"));
        // One month over a picture taller than wide gives style "0", while the file holds "2".
        // With equal values an unchanged file would not show that the old one had been kept.
        s.show(CalendarKind::Month, QSize(300, 400)); // new values to store
        disk.fill();

        QVERIFY(!s.flow.set(s.form()));
        QCOMPARE(fileBytes(disk.filePath("settings.ini")), old);
        // Both commands reached the desktop. A failed save must not hold back the wallpaper the
        // user asked for.
        QCOMPARE(s.desktop.calls.size(), 2);
        QCOMPARE(s.messages.messages.size(), 1);
        QVERIFY2(s.messages.messages[0].text.contains("ディスクがいっぱいです"),
            qPrintable(s.messages.messages[0].text));
        QVERIFY(s.messages.messages[0].text.contains("壁紙は設定しましたが、設定を保存できませんでした"));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList {"filler", "settings.ini"}));
    }

    void unsavedSettingsAreAnError_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("read-only config folder") << "read-only";
        QTest::newRow("config folder cannot be made") << "proc";
        QTest::newRow("settings file set aside at start") << "set aside";
        QTest::newRow("no home") << "no home";
    }

    // Settings that could not be written are no success: the wallpaper is set, and the message
    // says so and that the settings were not kept (the daily timer would use the old picture).
    void unsavedSettingsAreAnError()
    {
        QFETCH(QString, situation);
        QTemporaryDir dir;
        QString store = dir.filePath("config/solnea/settings.ini");
        if (situation == "read-only") {
            // Permission bits do not stop root, so the save would succeed and the row would test
            // nothing.
            if (::geteuid() == 0)
                QSKIP("root writes into a read-only folder");
            QVERIFY(QDir().mkpath(dir.filePath("config/solnea")));
            QVERIFY(QFile::setPermissions(
                dir.filePath("config/solnea"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (situation == "proc") {
            // /proc takes no new folders, not even from root, so this row works for any user.
            store = QStringLiteral("/proc/solnea/settings.ini");
        } else if (situation == "set aside") {
            // mkpath makes a folder of the full path, file name included. A folder can be neither
            // read as the settings file nor replaced by one.
            QVERIFY(QDir().mkpath(store)); // a folder at the file's name
        } else {
            store.clear();
        }
        Scene s(QSize(400, 300), CalendarKind::Year, dir.path(), store);
        QVERIFY(!s.flow.set(s.form()));
        // The desktop was told once, so the false result above comes from the settings and not
        // from the wallpaper. A single message has to report both.
        QCOMPARE(s.desktop.calls.size(), 1);
        QCOMPARE(s.messages.messages.size(), 1);
        const QString text = s.messages.messages[0].text;
        QVERIFY2(text.contains("壁紙は設定しましたが、設定を保存できませんでした"), qPrintable(text));
        // Gives the owner write permission back before dir clears its tree. This matters for the
        // read-only row; in the others it changes nothing they depend on.
        QFile::setPermissions(dir.filePath("config/solnea"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The message names why and where the picture was saved, in whole sentences: a desktop
    // without any means is not named as if it had been told.
    void noDesktopTellsWhereThePictureIs_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("first"); // the message's first line
        QTest::newRow("no means at all") << ""
                                         << "" << noWayToSetWallpaper();
        // The reason equals the general sentence that the message begins with anyway. This is the
        // row in which the sentence could appear twice.
        QTest::newRow("no portal on Wayland") << "" << noWayToSetWallpaper() << noWayToSetWallpaper();
        QTest::newRow("the portal said no") << "デスクトップポータル（XDG）"
                                            << "壁紙の変更は取りやめになりました。"
                                            << "デスクトップポータル（XDG）で壁紙を設定できませんでした。";
        QTest::newRow("GNOME failed") << "GNOME（GSettings）"
                                      << ""
                                      << "GNOME（GSettings）で壁紙を設定できませんでした。";
    }

    void noDesktopTellsWhereThePictureIs()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, reason);
        QFETCH(QString, first);
        QTemporaryDir dir;
        Scene s(QSize(400, 300), CalendarKind::Year, dir.path(), dir.filePath("registry.txt"));
        // Set after the Scene is built and before the command runs; the recording desktop looks at
        // the three values only when it is asked.
        s.desktop.succeed = false;
        s.desktop.failedDesktop = desktop;
        s.desktop.failedReason = reason;
        QVERIFY(!s.flow.set(s.form()));
        QCOMPARE(s.messages.messages.size(), 1);
        const QStringList lines = s.messages.messages[0].text.split(u'\n');
        QCOMPARE(lines.first(), first);
        // Counts only where no desktop is named but a reason is given: the message must then be
        // two lines, the reason and the place of the picture. The other rows pass this line
        // without being tested by it.
        QVERIFY(!desktop.isEmpty() || reason.isEmpty() || lines.size() == 2); // said once, not twice
        QCOMPARE(lines.last(),
            QStringLiteral("壁紙にする画像は %1 に保存してあります。デスクトップの設定（背景・壁紙）を開き、"
                           "この画像を選んでください。")
                .arg(s.bmp()));
        // A year gives "2". It is found in the file although the desktop refused, so the settings
        // are saved whatever the desktop answers.
        QCOMPARE(s.values().tile, QStringLiteral("2")); // the settings were still written
    }

    void menuCommandsOfTheWindow()
    {
        QTemporaryDir dir;
        Scene s(QSize(400, 300), CalendarKind::Year, dir.path(), dir.filePath("registry.txt"));
        // The spy has to be connected before the action is triggered; it counts only the signals
        // sent after it was made.
        QSignalSpy wallpaper(&s.form(), &PreviewWindow::setWallpaperRequested);
        // A QPointer becomes null when the window is destroyed, which a reference or plain pointer
        // would not show. The last check relies on that.
        QPointer<PreviewWindow> form = &s.form();
        form->setWallpaperAction->trigger();
        QCOMPARE(wallpaper.size(), 1);
        QVERIFY(s.preview.existing()); // still open
        form->closeAction->trigger();
        QVERIFY(!s.preview.existing());
        // The slot gives up the window at once, but the object itself may go only when events are
        // handled. QTRY_VERIFY keeps the event loop running until the pointer is null or its time
        // is up.
        QTRY_VERIFY(!form);
    }

    // One use of the command reads the settings once and writes them once.
    void oneWriteForTheThreeValues()
    {
        QTemporaryDir dir;
        Scene s(QSize(400, 300), CalendarKind::Year, dir.path(), dir.filePath("settings.ini"));
        int commits = 0;
        // The hook is put in once the Scene is complete, so it counts only the commits of the
        // command itself. Saving the picture's path, tile and style one by one would make it
        // three.
        s.settingsFile.setBeforeCommit([&commits] { ++commits; });
        QVERIFY(s.flow.set(s.form()));
        QCOMPARE(commits, 1);
        QCOMPARE(s.values().wallpaper, s.bmp());
    }

    void storeSurvivesACrashMidWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        {
            // The inner block ends this Settings object before the file is read for comparison and
            // before the fork, so only the child has the file's new values in hand.
            Settings file(path);
            file.setDesktop({"2", "2", "/a.bmp"});
            QVERIFY(file.save());
        }
        const QByteArray old = fileBytes(path);

        // The child is a copy of the test process, so it can die without taking the test program
        // with it.
        const pid_t child = fork();
        if (child == 0) {
            // The process dies with the new file written but not yet in place.
            Settings file(path);
            // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to tidy up,
            // much as in a power cut or a forced end of the process.
            file.setBeforeCommit([] { raise(SIGKILL); });
            file.setDesktop({"0", "0", "/a.bmp"});
            file.save();
            // Reached only if the hook did not fire. _exit then ends the child without running the
            // test program's exit handlers or the tests that follow, and the parent notices
            // because the child was not ended by a signal.
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // The same bytes prove that the file was not touched, and the reading after it proves that
        // the next run still gets the old values.
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(Settings(path).desktop().style, QStringLiteral("2"));
    }

    void desktopDetection_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("desktop");
        using D = DesktopSettingsWallpaper::Desktop;
        QTest::newRow("GNOME") << "GNOME"
                               << ""
                               << "" << int(D::Gnome);
        // XDG_CURRENT_DESKTOP may hold several names parted by colons. These rows need GNOME to be
        // found although it is not the first.
        QTest::newRow("Ubuntu") << "ubuntu:GNOME"
                                << ""
                                << "" << int(D::Gnome);
        QTest::newRow("Budgie") << "Budgie:GNOME"
                                << ""
                                << "" << int(D::Gnome);
        QTest::newRow("Cinnamon") << "X-Cinnamon"
                                  << ""
                                  << "" << int(D::Cinnamon);
        QTest::newRow("MATE") << "MATE"
                              << ""
                              << "" << int(D::Mate);
        QTest::newRow("XFCE") << "XFCE"
                              << ""
                              << "" << int(D::Xfce);
        QTest::newRow("KDE") << "KDE"
                             << ""
                             << "" << int(D::Plasma);
        QTest::newRow("LXQt") << "LXQt"
                              << ""
                              << "" << int(D::Lxqt);
        // With no current desktop named, DESKTOP_SESSION decides, and its lower-case spelling has
        // to be understood.
        QTest::newRow("session only") << ""
                                      << "mate"
                                      << "" << int(D::Mate);
        QTest::newRow("plain X11") << ""
                                   << ""
                                   << ":0" << int(D::OtherX11);
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << int(D::Unknown);
        // A name that is not known falls back to the X11 tools as long as there is a display and
        // no sign of Wayland.
        QTest::newRow("unknown name, X11") << "i3"
                                           << ""
                                           << ":1" << int(D::OtherX11);
        QTest::newRow("sway") << "sway"
                              << ""
                              << ":1" << int(D::Sway);
        // DISPLAY is XWayland's there: never the X11 root-window tools.
        QTest::newRow("other Wayland session, XWayland") << "Hyprland"
                                                         << ""
                                                         << ":1" << int(D::Unknown);
    }

    void desktopDetection()
    {
        QFETCH(QString, current);
        QFETCH(QString, session);
        QFETCH(QString, display);
        QFETCH(int, desktop);
        // Starts empty and does not copy the environment of the test process, so the desktop of
        // the machine the tests run on cannot change a result.
        QProcessEnvironment env;
        // An empty column leaves the variable out altogether, as in a session that never set it,
        // instead of setting it to nothing.
        if (!current.isEmpty())
            env.insert("XDG_CURRENT_DESKTOP", current);
        if (!session.isEmpty())
            env.insert("DESKTOP_SESSION", session);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        // Only these two rows are Wayland sessions. Their DISPLAY is set as well, so the detection
        // has to give Wayland precedence over it.
        if (current == u"sway" || current == u"Hyprland")
            env.insert("WAYLAND_DISPLAY", "wayland-1");
        QCOMPARE(int(DesktopSettingsWallpaper::detect(env)), desktop);
    }

    // Under a Wayland compositor feh would draw on XWayland's root window, which nobody sees, and
    // report success: without a portal the outcome is a failure and no X11 tool runs.
    void waylandSessionWithoutPortalFails_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("WAYLAND_DISPLAY") << "WAYLAND_DISPLAY"
                                         << "wayland-0";
        QTest::newRow("XDG_SESSION_TYPE") << "XDG_SESSION_TYPE"
                                          << "wayland";
    }

    void waylandSessionWithoutPortalFails()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        RecordingProcessRunner runner;
        RecordingGSettingsKeys keys(runner);
        // Both X11 tools are there and DISPLAY is set, so the failure cannot come from a missing
        // program: either of the two Wayland variables has to be enough to keep them from being
        // used.
        runner.installed = QStringList {"feh", "hsetroot"};
        QProcessEnvironment env;
        env.insert("DISPLAY", ":0");
        env.insert(variable, value);
        DesktopSettingsWallpaper wallpaper(runner, keys, env);
        QVERIFY(!wallpaper.apply("/tmp/temp.bmp", WallpaperFit::Stretched).applied);
        QVERIFY(runner.calls.isEmpty());
    }

    void backendCommands_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QByteArray>("current"); // what gsettings get answers
        QTest::addColumn<QStringList>("expected"); // program + arguments of each call, one per line
        // The blank in the folder's name tests the quoting: GNOME's key needs a URI with %20,
        // while the other programs get the plain path within one argument.
        const QString path = "/tmp/a b/temp.bmp";
        const QString uri = "file:///tmp/a%20b/temp.bmp";
        const QString gnome = "gsettings %1 org.gnome.desktop.background ";
        // The old value names another file, so each key is read and then set without a reset. The
        // dark picture has a key of its own and is treated the same way after the fit.
        QTest::newRow("GNOME") << "GNOME" << QStringList {"gsettings"} << QByteArray("'file:///old.jpg'\n")
                               << QStringList {gnome.arg("get") + "picture-uri",
                                      gnome.arg("set") + "picture-uri " + uri,
                                      gnome.arg("set") + "picture-options stretched",
                                      gnome.arg("get") + "picture-uri-dark",
                                      gnome.arg("set") + "picture-uri-dark " + uri};
        // The same temp.bmp again: the key is reset first so that GNOME reads the new picture.
        QTest::newRow("GNOME, same file again")
            << "GNOME" << QStringList {"gsettings"} << QByteArray("'" + uri.toUtf8() + "'\n")
            << QStringList {gnome.arg("get") + "picture-uri", gnome.arg("reset") + "picture-uri",
                   gnome.arg("set") + "picture-uri " + uri, gnome.arg("set") + "picture-options stretched",
                   gnome.arg("get") + "picture-uri-dark", gnome.arg("reset") + "picture-uri-dark",
                   gnome.arg("set") + "picture-uri-dark " + uri};
        // MATE keeps a plain path, not a URI. The answer is that same path in quotes, so the
        // quotes must be taken off before comparing, and the match then calls for the reset.
        QTest::newRow("MATE") << "MATE" << QStringList {"gsettings"} << QByteArray("'" + path.toUtf8() + "'")
                              << QStringList {"gsettings get org.mate.background picture-filename",
                                     "gsettings reset org.mate.background picture-filename",
                                     "gsettings set org.mate.background picture-filename " + path,
                                     "gsettings set org.mate.background picture-options stretched"};
        QTest::newRow("LXQt") << "LXQt" << QStringList {"pcmanfm-qt"} << QByteArray()
                              << QStringList {
                                     "pcmanfm-qt --set-wallpaper=" + path + " --wallpaper-mode=stretch"};
        // With both tools installed feh is chosen; the last row shows hsetroot taking over when it
        // is the only one.
        QTest::newRow("X11 feh") << "" << QStringList {"feh", "hsetroot"} << QByteArray()
                                 << QStringList {"feh --no-fehbg --bg-scale " + path};
        // sway would split the path at its blank: it gets a link of a plain name instead.
        QTest::newRow("sway") << "sway" << QStringList {"swaymsg"} << QByteArray()
                              << QStringList {
                                     "swaymsg output * bg @runtime/solnea-wallpaper/wallpaper-0.bmp stretch"};
        QTest::newRow("X11 hsetroot")
            << "" << QStringList {"hsetroot"} << QByteArray() << QStringList {"hsetroot -fill " + path};
    }

    void backendCommands()
    {
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(QByteArray, current);
        QFETCH(QStringList, expected);
        RecordingProcessRunner runner;
        RecordingGSettingsKeys keys(runner);
        runner.installed = installed;
        // Stored under the program's name alone, this answer serves every gsettings call, so the
        // normal and the dark key both seem to hold the same value.
        runner.outputs["gsettings"] = current;
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", desktop);
        env.insert("DISPLAY", ":0");
        const QTemporaryDir runtime;
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        DesktopSettingsWallpaper wallpaper(runner, keys, env);
        QVERIFY(wallpaper.apply("/tmp/a b/temp.bmp", WallpaperFit::Stretched).applied);
        // Each call becomes one line, in the order made. The comparison with the expected list
        // therefore checks the order, and also that nothing else was run.
        QStringList calls;
        for (const auto &c : runner.calls)
            calls << (QStringList {c.program} + c.arguments).join(' ');
        // The runtime folder's name is known only now, so the table carries a mark that is
        // replaced here. Rows without the mark stay as they are.
        expected.replaceInStrings("@runtime", runtime.path());
        QCOMPARE(calls, expected);
        // The command line shows only the link's plain name, so it is checked separately that the
        // link leads to the real picture.
        if (desktop == u"sway")
            QCOMPARE(QFileInfo(runtime.filePath("solnea-wallpaper/wallpaper-0.bmp")).symLinkTarget(),
                QStringLiteral("/tmp/a b/temp.bmp"));
    }

    // A key or schema that is not installed is never touched; without the picture's own key the
    // desktop is not told, and the outcome names it for the message.
    void missingSettingsKeys_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QStringList>("expected");
        const QString gnome = "gsettings %1 org.gnome.desktop.background ";
        const QString uri = "file:///p/temp.bmp";
        // An entry with schema and key takes away that key alone; one with the schema only takes
        // away all of it. Here the main picture can still be set, so the outcome is a success
        // without any call for the dark key.
        QTest::newRow("GNOME before 42: no dark picture")
            << "GNOME" << QStringList {"org.gnome.desktop.background picture-uri-dark"} << true
            << QStringList {gnome.arg("get") + "picture-uri", gnome.arg("set") + "picture-uri " + uri,
                   gnome.arg("set") + "picture-options centered"};
        QTest::newRow("GNOME without its schema")
            << "GNOME" << QStringList {"org.gnome.desktop.background"} << false << QStringList {};
        QTest::newRow("Cinnamon without its schema")
            << "X-Cinnamon" << QStringList {"org.cinnamon.desktop.background"} << false << QStringList {};
        // Losing only the fit is no failure: the picture is set and the call for the fit is left
        // out.
        QTest::newRow("MATE without the picture's fit")
            << "MATE" << QStringList {"org.mate.background picture-options"} << false
            << QStringList {"gsettings get org.mate.background picture-filename",
                   "gsettings set org.mate.background picture-filename /p/temp.bmp"};
    }

    void missingSettingsKeys()
    {
        QFETCH(QString, desktop);
        QFETCH(QStringList, missing);
        QFETCH(bool, applied);
        QFETCH(QStringList, expected);
        RecordingProcessRunner runner;
        runner.installed = {"gsettings"};
        runner.outputs["gsettings"] = "'/old.jpg'\n";
        RecordingGSettingsKeys keys(runner);
        keys.missing = missing;
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", desktop);
        const DesktopWallpaper::Outcome outcome
            = DesktopSettingsWallpaper(runner, keys, env).apply("/p/temp.bmp", WallpaperFit::Centred);
        QCOMPARE(outcome.applied, applied);
        // section(u'-', -1) is the part after the last hyphen: "X-Cinnamon" gives "Cinnamon", and
        // a name without a hyphen stays whole. The outcome has to name the desktop even when
        // nothing was run.
        QVERIFY(outcome.desktop.contains(desktop.section(u'-', -1)));
        QStringList calls;
        for (const auto &c : runner.calls)
            calls << (QStringList {c.program} + c.arguments).join(' ');
        QCOMPARE(calls, expected);
    }

    // Every monitor's picture; one that already shows temp.bmp is emptied first so that
    // xfdesktop reads the new capture.
    void xfceSetsEveryMonitor()
    {
        RecordingProcessRunner runner;
        RecordingGSettingsKeys keys(runner);
        runner.installed = {"xfconf-query"};
        const QString first = "/backdrop/screen0/monitor0/workspace0/last-image";
        const QString second = "/backdrop/screen0/monitorHDMI-1/workspace0/last-image";
        // The answer to the listing call, which has no entry under its full command line. The
        // image-style line in the middle is no picture and must not be taken for a monitor.
        runner.outputs["xfconf-query"]
            = (first + "\n/backdrop/screen0/monitor0/workspace0/image-style\n" + second + "\n").toUtf8();
        // Stored under the whole command line, these two give each monitor an answer of its own in
        // place of the general one above.
        runner.outputs["xfconf-query -c xfce4-desktop -p " + first] = "/old.jpg\n";
        runner.outputs["xfconf-query -c xfce4-desktop -p " + second] = "/p/temp.bmp\n";
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", "XFCE");
        DesktopSettingsWallpaper wallpaper(runner, keys, env);
        QVERIFY(wallpaper.apply("/p/temp.bmp", WallpaperFit::Centred).applied);
        QStringList calls;
        for (const auto &c : runner.calls)
            calls << c.arguments.join(' ');
        const QString set = "-c xfce4-desktop -p %1 -n -t %2 -s %3";
        const QString style = QString(first).replace("last-image", "image-style");
        const QString style2 = QString(second).replace("last-image", "image-style");
        // After the listing, the first monitor shows another file and gets path and style
        // directly. The second already shows /p/temp.bmp, so an empty value comes between reading
        // and setting. The style property is the neighbour of each last-image, and Centred is
        // written there as 1.
        QCOMPARE(calls,
            (QStringList {"-c xfce4-desktop -l", "-c xfce4-desktop -p " + first,
                set.arg(first, "string", "/p/temp.bmp"), set.arg(style, "int", "1"),
                "-c xfce4-desktop -p " + second, set.arg(second, "string", ""),
                set.arg(second, "string", "/p/temp.bmp"), set.arg(style2, "int", "1")}));
    }

    // How several monitors get their pictures, desktop by desktop.
    void monitorPictures_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<int>("expected");
        QTest::newRow("GNOME") << "GNOME" << QStringList {"gsettings"} << int(MonitorPictures::Spanned);
        QTest::newRow("MATE") << "MATE" << QStringList {"gsettings"} << int(MonitorPictures::Spanned);
        QTest::newRow("Xfce") << "XFCE" << QStringList {"xfconf-query"} << int(MonitorPictures::PerMonitor);
        QTest::newRow("Plasma") << "KDE" << QStringList {} << int(MonitorPictures::PerMonitor);
        QTest::newRow("LXQt") << "LXQt" << QStringList {"pcmanfm-qt"} << int(MonitorPictures::One);
        QTest::newRow("sway") << "sway" << QStringList {"swaymsg"} << int(MonitorPictures::PerMonitor);
        // The last two rows share an empty desktop name and the same DISPLAY; only the installed
        // tool decides whether one picture can span the monitors.
        QTest::newRow("X11 feh") << "" << QStringList {"feh"} << int(MonitorPictures::Spanned);
        QTest::newRow("X11 hsetroot") << "" << QStringList {"hsetroot"} << int(MonitorPictures::One);
    }

    void monitorPictures()
    {
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(int, expected);
        RecordingProcessRunner runner;
        RecordingGSettingsKeys keys(runner);
        runner.installed = installed;
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", desktop);
        env.insert("DISPLAY", ":0");
        QCOMPARE(int(DesktopSettingsWallpaper(runner, keys, env).monitorPictures()), expected);
    }

    // sway: every output the primary's picture first, so that one without a name of its own still
    // gets one, then each other output its own by the name sway and Qt share.
    void swayEachOutput()
    {
        RecordingProcessRunner runner;
        RecordingGSettingsKeys keys(runner);
        runner.installed = {"swaymsg"};
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", "sway");
        env.insert("WAYLAND_DISPLAY", "wayland-1");
        QVERIFY(DesktopSettingsWallpaper(runner, keys, env)
                    .applyEach({{"eDP-1", QRect(0, 0, 2560, 1600), 2, "/p/temp.bmp"},
                                   {"DP-2", QRect(2560, 0, 1920, 1080), 1, "/p/temp-DP-2.bmp"}},
                        WallpaperFit::Centred)
                    .applied);
        QStringList calls;
        for (const auto &c : runner.calls)
            calls << (QStringList {c.program} + c.arguments).join(' ');
        // The order is part of the check: a line for every output coming last would cover DP-2's
        // own picture again. eDP-1 heads the list and needs no line of its own, as the first
        // command already gives it its picture.
        QCOMPARE(calls,
            (QStringList {
                "swaymsg output * bg /p/temp.bmp center", "swaymsg output DP-2 bg /p/temp-DP-2.bmp center"}));
    }

    // A picture spanning the monitors: the desktops' own span, feh with the root window as one.
    void spannedPicture_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("expected"); // the call that sets the fit
        QTest::newRow("GNOME") << "GNOME"
                               << "gsettings"
                               << "gsettings set org.gnome.desktop.background picture-options spanned";
        QTest::newRow("Cinnamon") << "X-Cinnamon"
                                  << "gsettings"
                                  << "gsettings set org.cinnamon.desktop.background picture-options spanned";
        QTest::newRow("X11 feh") << ""
                                 << "feh"
                                 << "feh --no-fehbg --no-xinerama --bg-center /p/temp.bmp";
    }

    void spannedPicture()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, installed);
        QFETCH(QString, expected);
        RecordingProcessRunner runner;
        RecordingGSettingsKeys keys(runner);
        runner.installed = {installed};
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", desktop);
        env.insert("DISPLAY", ":0");
        QVERIFY(
            DesktopSettingsWallpaper(runner, keys, env).apply("/p/temp.bmp", WallpaperFit::Spanned).applied);
        QStringList calls;
        for (const auto &c : runner.calls)
            calls << (QStringList {c.program} + c.arguments).join(' ');
        // Only the presence of the call is tested, not the order or the other calls, which
        // backendCommands covers. On failure all the calls made are printed.
        QVERIFY2(calls.contains(expected), qPrintable(calls.join('\n')));
    }

    // Where the desktop's icons sit, from its own settings; top left when nothing tells.
    void iconCorner_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("answers"); // "command line=output", one per call answered
        QTest::addColumn<int>("corner");
        const QString shell = "gsettings get org.gnome.shell ";
        const QString ding = "gsettings get org.gnome.shell.extensions.ding start-corner";
        QTest::newRow("GNOME without the icons")
            << "GNOME" << QStringList {shell + "enabled-extensions=['appindicator@ubuntu.com']"}
            << int(ScreenCorner::None);
        QTest::newRow("GNOME with them, top right")
            << "GNOME"
            << QStringList {shell + "enabled-extensions=['ding@rastersoft.com']", ding + "='top-right'"}
            << int(ScreenCorner::TopRight);
        // The extension is missing from the enabled list, yet the icons count as shown, because on
        // Ubuntu the session turns them on. The disabled list therefore has to be asked too, and
        // the next row shows it winning.
        QTest::newRow("Ubuntu turns them on itself")
            << "ubuntu:GNOME"
            << QStringList {shell + "enabled-extensions=@as []", shell + "disabled-extensions=@as []",
                   ding + "='bottom-left'"}
            << int(ScreenCorner::BottomLeft);
        QTest::newRow("Ubuntu, turned off") << "ubuntu:GNOME"
                                            << QStringList {shell + "enabled-extensions=@as []",
                                                   shell + "disabled-extensions=['ding@rastersoft.com']"}
                                            << int(ScreenCorner::None);
        QTest::newRow("Xfce without icons")
            << "XFCE" << QStringList {"xfconf-query -c xfce4-desktop -p /desktop-icons/style=0"}
            << int(ScreenCorner::None);
        QTest::newRow("Xfce with file icons")
            << "XFCE" << QStringList {"xfconf-query -c xfce4-desktop -p /desktop-icons/style=2"}
            << int(ScreenCorner::TopLeft);
        QTest::newRow("MATE without icons")
            << "MATE" << QStringList {"gsettings get org.mate.background show-desktop-icons=false"}
            << int(ScreenCorner::None);
        // No answers are given at all, so this row tests the fallback to the top left.
        QTest::newRow("Plasma") << "KDE" << QStringList {} << int(ScreenCorner::TopLeft);
    }

    void iconCorner()
    {
        QFETCH(QString, desktop);
        QFETCH(QStringList, answers);
        QFETCH(int, corner);
        RecordingProcessRunner runner;
        runner.installed = {"gsettings", "xfconf-query"};
        // The text is split at its first equals sign: what stands before it is the command line,
        // and all that follows is the output, later equals signs included. "...
        // /desktop-icons/style=0" answers that command with "0" and the line end a real tool would
        // print.
        for (const QString &answer : answers)
            runner.outputs[answer.section(u'=', 0, 0)] = answer.section(u'=', 1).toUtf8() + "\n";
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", desktop);
        const RecordingGSettingsKeys keys(runner);
        QCOMPARE(int(DesktopIcons(runner, keys, env).corner()), corner);
    }

    void missingToolsFail()
    {
        RecordingProcessRunner runner; // nothing installed
        RecordingGSettingsKeys keys(runner);
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", "GNOME");
        QVERIFY(
            !DesktopSettingsWallpaper(runner, keys, env).apply("/p/t.bmp", WallpaperFit::Centred).applied);
        // An empty environment names neither a desktop nor a display, so there is nothing to
        // choose a tool by, and the outcome must again be a failure.
        QVERIFY(!DesktopSettingsWallpaper(runner, keys, QProcessEnvironment())
                     .apply("/p/t.bmp", WallpaperFit::Centred)
                     .applied);
    }
};

// The tests open preview windows, so an application with a GUI is needed here. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TstWallpaper)
#include "tst_wallpaper.moc"
