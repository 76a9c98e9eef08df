// SPDX-License-Identifier: GPL-3.0-or-later
// Plasma and the desktop portal over a private session bus (dbus-run-session), answered by a
// small stand-in for both.
#include "platform/desktopwallpaper.h"
#include "platform/processrunner.h"
#include "tests/support/recordinggsettingskeys.h"
#include "tests/support/recordingprocessrunner.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;

namespace {

// A child process that answers on the session bus and notes the calls it gets in a file. Wait for
// ready() before making a call; calls() then tells what arrived. The process ends with the object,
// so each test or row has its own.
struct FakeDesktop {
    explicit FakeDesktop(int portalAnswer)
    {
        process.start(QStringLiteral(SOLNEA_FAKE_DESKTOP_BUS), {record(), QString::number(portalAnswer)});
        process.waitForStarted();
    }
    ~FakeDesktop()
    {
        // Waiting after the kill makes sure the process is gone before the members are destroyed
        // and the folder with its record is deleted.
        process.kill();
        process.waitForFinished();
    }
    // The names must belong to this process: the one of the row before may not have left the
    // bus yet, and a call to it would be lost.
    bool ready()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const auto own = static_cast<uint>(process.processId());
        // Asks repeatedly for up to ten seconds and gives false after that. While nobody owns the
        // name the reply is an error and its value 0, which is not the id of a running process.
        return QTest::qWaitFor(
            [&] { return bus->servicePid("org.freedesktop.portal.Desktop").value() == own; }, 10000);
    }
    QString record() const { return dir.filePath("calls.txt"); }
    // Reads the file anew each time, one call per line. No file yet means an empty list.
    QStringList calls() const
    {
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QProcess process;
};

// Starts from an empty environment, so the desktop the tests run on cannot influence the choice.
// An empty argument leaves its variable unset instead of setting it to an empty text.
QProcessEnvironment environment(const QString &desktop, const QString &sandbox = QString())
{
    QProcessEnvironment env;
    if (!desktop.isEmpty())
        env.insert("XDG_CURRENT_DESKTOP", desktop);
    if (!sandbox.isEmpty())
        env.insert("FLATPAK_ID", sandbox);
    return env;
}

} // namespace

class TstWallpaperDBus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Skips the whole class, as on an ordinary session bus the calls would go to the user's
        // own desktop.
        if (qEnvironmentVariableIsEmpty("SOLNEA_PRIVATE_BUS"))
            QSKIP("runs only on a private bus, under dbus-run-session");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    // The answer is the portal's response code, and only 0 counts as applied. The Flatpak row
    // names GNOME, whose settings would otherwise be used, so it shows that the sandbox takes
    // precedence.
    void portalForSandboxesAndUnknownDesktops_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("sandbox");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("applied");
        QTest::newRow("unknown desktop") << "Hyprland"
                                         << "" << 0 << true;
        QTest::newRow("GNOME inside Flatpak") << "GNOME"
                                              << "org.example.Solnea" << 0 << true;
        QTest::newRow("the user says no") << "Hyprland"
                                          << "" << 1 << false;
        QTest::newRow("the portal fails") << ""
                                          << "" << 2 << false;
    }

    void portalForSandboxesAndUnknownDesktops()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, sandbox);
        QFETCH(int, answer);
        QFETCH(bool, applied);
        FakeDesktop fake(answer);
        QVERIFY(fake.ready());
        QTemporaryDir dir;
        const QString path = dir.filePath("temp.bmp");
        // 502 bytes in all, the first number expected in the record. With the checksum it shows
        // that the portal was given this file's content.
        const QByteArray picture = QByteArray("BM") + QByteArray(500, 'p');
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture);
        // Closing writes out the buffered bytes, so apply() finds the complete file.
        file.close();

        RecordingProcessRunner runner;
        RecordingGSettingsKeys keys(runner);
        // gsettings counts as installed, so the empty list of calls further down means it was
        // passed over and not merely absent.
        runner.installed = {"gsettings"};
        DesktopSettingsWallpaper wallpaper(
            runner, keys, environment(desktop, sandbox), QDBusConnection::sessionBus());
        const DesktopWallpaper::Outcome outcome = wallpaper.apply(path, WallpaperFit::Stretched);
        QCOMPARE(outcome.applied, applied);
        QVERIFY(runner.calls.isEmpty()); // no desktop tool behind the portal's back
        const QString md5 = QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex();
        // One call in every row, so a refusal or a failure is not tried again.
        QCOMPARE(fake.calls(),
            QStringList {QStringLiteral("portal %1 %2 set-on=background show-preview=false")
                             .arg(picture.size())
                             .arg(md5)});
    }

    void noPortalOnTheBus()
    {
        RecordingProcessRunner runner;
        RecordingGSettingsKeys keys(runner);
        DesktopSettingsWallpaper sway(runner, keys, environment("Sway"), QDBusConnection::sessionBus());
        QVERIFY(!sway.apply("/tmp/solnea-none.bmp", WallpaperFit::Stretched).applied);
        runner.calls.clear();

        // A Wayland desktop with no settings known here, and no portal on the bus.
        QProcessEnvironment env = environment("Hyprland");
        env.insert("WAYLAND_DISPLAY", "wayland-0");
        QTemporaryDir dir;
        const QString path = dir.filePath("temp.bmp");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("BM") == 2);
        file.close();
        DesktopSettingsWallpaper wallpaper(runner, keys, env, QDBusConnection::sessionBus());
        const DesktopWallpaper::Outcome outcome = wallpaper.apply(path, WallpaperFit::Stretched);
        QVERIFY(!outcome.applied);
        // Nobody was told: the desktop is not named, the reason says there is no way.
        QCOMPARE(outcome.desktop, QString());
        QCOMPARE(outcome.reason, noWayToSetWallpaper());
        QVERIFY(runner.calls.isEmpty());
    }

    // Plasma through its scripting call: the picture cannot change the script, and the image is
    // emptied before it is set so that the same temp.bmp is read anew.
    void plasmaScript()
    {
        FakeDesktop fake(0);
        QVERIFY(fake.ready());
        RecordingProcessRunner runner;
        RecordingGSettingsKeys keys(runner);
        DesktopSettingsWallpaper wallpaper(runner, keys, environment("KDE"), QDBusConnection::sessionBus());
        // The quotation mark would end a string in the script and let the rest run as code. As a
        // URL it becomes %22 and the space %20, while the brackets stay, which is why evil()
        // itself may still occur below.
        const QString path = "/tmp/x\"; evil(); \"/temp.bmp";
        QVERIFY(wallpaper.apply(path, WallpaperFit::Centred).applied);
        QVERIFY(runner.calls.isEmpty()); // no qdbus or dbus-send
        const QStringList calls = fake.calls();
        QCOMPARE(calls.size(), 1);
        const QString script = calls[0];
        QVERIFY(!script.contains("evil(); \""));
        QVERIFY(script.contains("file:///tmp/x%22;%20evil()")); // inside a JSON string, encoded
        QVERIFY(script.contains("writeConfig('FillMode', 6)"));
        QVERIFY(script.indexOf("writeConfig('Image', '')") < script.indexOf("writeConfig('Image', image)"));
    }

    // Each desktop finds its monitor's picture by the geometry Plasma gives its screen: sizes in
    // device-independent pixels; the top left in the root window's pixels on X11, where Qt leaves
    // it unscaled, and in logical ones on Wayland.
    void plasmaScriptPerMonitor_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("second");
        // With scale 2 the first monitor's 2560x1600 becomes 1280x800 and the second's 3840x2160
        // becomes 1920x1080. The second's left edge stays at 2560 here.
        QTest::newRow("X11")
            << "x11"
            << "{\"h\":800,\"image\":\"file:///p/temp.bmp\",\"w\":1280,\"x\":0,\"y\":0}"
            << "{\"h\":1080,\"image\":\"file:///p/temp-DP-2.bmp\",\"w\":1920,\"x\":2560,\"y\":0}";
        // Same sizes as on X11, but the left edge is scaled too: 2560 / 2 = 1280. The objects are
        // compared as text, so the order of the keys and the missing spaces count.
        QTest::newRow("Wayland")
            << "wayland"
            << "{\"h\":800,\"image\":\"file:///p/temp.bmp\",\"w\":1280,\"x\":0,\"y\":0}"
            << "{\"h\":1080,\"image\":\"file:///p/temp-DP-2.bmp\",\"w\":1920,\"x\":1280,\"y\":0}";
    }

    void plasmaScriptPerMonitor()
    {
        QFETCH(QString, session);
        QFETCH(QString, primary);
        QFETCH(QString, second);
        FakeDesktop fake(0);
        QVERIFY(fake.ready());
        RecordingProcessRunner runner;
        RecordingGSettingsKeys keys(runner);
        QProcessEnvironment env = environment("KDE");
        // The only input that differs between the two rows; it alone has to decide how the top
        // left corner is given.
        env.insert("XDG_SESSION_TYPE", session);
        DesktopSettingsWallpaper wallpaper(runner, keys, env, QDBusConnection::sessionBus());
        // Both rectangles are in device pixels, with the scale after them.
        QVERIFY(wallpaper
                    .applyEach({{"eDP-1", QRect(0, 0, 2560, 1600), 2, "/p/temp.bmp"},
                                   {"DP-2", QRect(2560, 0, 3840, 2160), 2, "/p/temp-DP-2.bmp"}},
                        WallpaperFit::Stretched)
                    .applied);
        const QStringList calls = fake.calls();
        // One script serves all the monitors, so both objects are looked for in the same call.
        QCOMPARE(calls.size(), 1);
        QVERIFY2(calls[0].contains(primary), qPrintable(calls[0]));
        QVERIFY2(calls[0].contains(second), qPrintable(calls[0]));
        QVERIFY(calls[0].contains("screenGeometry(d.screen)"));
    }
};

QTEST_GUILESS_MAIN(TstWallpaperDBus)
#include "tst_wallpaperdbus.moc"
