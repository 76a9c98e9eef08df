// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program as an ordinary user would meet it: installed into a prefix the user may
// not write, run by a throwaway user with a fresh home on its own X server, GNOME's settings in
// gsettings' keyfile. Needs root (to create the user); skips otherwise.
#include "tests/support/screenshot.h"
#include "tests/support/xvfbserver.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Set by main once the X server runs and handed on by startAsUser, whose emptied environment would
// otherwise name no display.
QString g_display;
constexpr int kSkip = 77;

// Runs a program to its end and returns its exit code, or -1 if it did not start, crashed or took
// over 60 seconds. What it prints is collected by QProcess and dropped.
int runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// What the program printed, without surrounding white space. The exit code is not looked at: a
// failed run and one that found nothing both tend to give an empty string, which waitForWindow
// reads as "not yet".
QString output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

using solnea::testing::litArea;
using solnea::testing::screenshot;

} // namespace

class TstInstalledUser : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the user must exist before files can be given to it, and the files must
    // exist before chown -R, which reaches only what is there.
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid() && m_home.isValid());
        QVERIFY(runQuietly("cmake", {"--install", SOLNEA_BUILD_DIR, "--prefix", m_prefix.path()}) == 0);
        // The process id keeps the names of runs going on at the same time apart.
        m_user = QStringLiteral("solnea-t%1").arg(::getpid());
        QVERIFY(runQuietly("useradd",
                    {"--no-create-home", "--home-dir", m_home.path(), "--shell", "/usr/sbin/nologin", m_user})
            == 0);
        // Set only after useradd succeeded, so that cleanupTestCase does not delete a user this
        // run did not create.
        m_created = true;

        const QString pictures = m_home.filePath("Pictures");
        QVERIFY(QDir().mkpath(pictures + "/trip"));
        QVERIFY(QDir().mkpath(m_home.filePath(".runtime")));
        const QString sample = SOLNEA_BUILD_DIR "/app/sample-landscape.jpg";
        // Two pictures here and three in trip: the number of painted cells then tells which folder
        // the window shows.
        QVERIFY(QFile::copy(sample, pictures + "/B.JPG"));
        QVERIFY(QImage(sample).scaled(120, 90).save(pictures + "/a.png"));
        QVERIFY(QFile::copy(sample, pictures + "/trip/c.jpg"));
        QVERIFY(QFile::copy(sample, pictures + "/trip/D.JPG"));
        QVERIFY(QImage(sample).scaled(90, 120).save(pictures + "/trip/e.png"));
        // A runtime directory is expected to be open to its owner alone, hence mode 0700.
        QFile::setPermissions(m_home.filePath(".runtime"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(runQuietly("chown", {"-R", m_user + ":", m_home.path()}) == 0);
        // Installed as packages are: readable by all, writable only by root.
        QFile::setPermissions(m_prefix.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }

    void cleanupTestCase()
    {
        if (m_created)
            runQuietly("userdel", {m_user});
    }

    // Fresh home: Pictures, with PNG and upper-case .JPG listed. 壁紙に設定 writes the data
    // folder's temp.bmp and sets GNOME's wallpaper without a message; the next start shows the
    // folder of last time.
    void picturesWallpaperAndTheFolderOfLastTime()
    {
        QProcess first;
        startAsUser(first, {});
        const QRect window = waitForMainWindow();
        QCOMPARE(paintedCells(window), 2); // a.png and B.JPG
        stop(first);

        const QString trip = m_home.filePath("Pictures/trip");
        QProcess second;
        startAsUser(second, {trip + "/c.jpg"});
        const QRect again = waitForMainWindow();
        QCOMPARE(paintedCells(again), 3);
        // The target is counted from the corner of the window, whose size waitForMainWindow looks
        // for, so a change of layout means new numbers here. The preview window is expected to
        // follow the click.
        QVERIFY(xdotool(
            {"mousemove", QString::number(again.x() + 608), QString::number(again.y() + 112), "click", "1"}));
        const QString preview = waitForWindow("印刷イメージ");
        QVERIFY2(!preview.isEmpty(), "no preview window");
        const QString geometry = output("xdotool", {"getwindowgeometry", "--shell", preview});
        // The --shell form prints lines such as X=50 and Y=40; the text after "X=" up to the end
        // of its line is the number.
        const QString x = geometry.section("X=", 1).section('\n', 0, 0);
        const QString y = geometry.section("Y=", 1).section('\n', 0, 0);
        // Without a window named, xdotool sends the key to whatever has the input focus, so the
        // pointer is first put 100 pixels inside the preview.
        QVERIFY(xdotool({"mousemove", QString::number(x.toInt() + 100), QString::number(y.toInt() + 100)}));
        QVERIFY(xdotool({"key", "alt+s"}));

        const QString bmp = m_home.filePath(".local/share/solnea/temp.bmp");
        const QString keyfile = m_home.filePath(".config/glib-2.0/settings/keyfile");
        const QString uri = "file://" + bmp;
        // The program works on its own time, so the keyfile is polled for up to 15 seconds; until
        // it exists readAll gives an empty array and the loop goes on.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(keyfile).contains(uri.toUtf8()), 15000);
        QVERIFY(!QImage(bmp).isNull());
        // Half a second for a message to appear, then a single look: the test expects none, so
        // waiting through all the tries would only cost time.
        QTest::qWait(500);
        QVERIFY2(waitForWindow("壁紙に設定", 1).isEmpty(), "a message was shown");
        const QByteArray settings = readAll(m_home.filePath(".config/solnea/settings.ini"));
        // The line break at the end makes the whole value match, not just the start of a longer
        // path. The file is read before the program is stopped, so the settings must be saved
        // while it still runs.
        QVERIFY(settings.contains("Wallpaper=" + bmp.toUtf8() + "\n"));
        QVERIFY(settings.contains("Folder=" + trip.toUtf8() + "\n"));
        stop(second);

        QProcess third;
        startAsUser(third, {});
        QCOMPARE(paintedCells(waitForMainWindow()), 3); // the trip folder again
        stop(third);
    }

private:
    // env -i clears the environment, so the program sees only what is listed here and nothing of
    // root's home, session or plugin paths. Its error output goes through to the test's own.
    void startAsUser(QProcess &process, const QStringList &arguments)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start("runuser",
            QStringList {"-u", m_user, "--", "env", "-i", "HOME=" + m_home.path(), "PATH=/usr/bin:/bin",
                "LANG=C.UTF-8", "DISPLAY=" + g_display, "XDG_RUNTIME_DIR=" + m_home.filePath(".runtime"),
                "XDG_CURRENT_DESKTOP=GNOME", "GSETTINGS_BACKEND=keyfile", m_prefix.filePath("bin/solnea")}
                + arguments);
        QVERIFY(process.waitForStarted());
    }

    // Asks the program to end, kills it after 5 seconds, then waits up to about 5 more for the
    // screen to go dark. Otherwise the next waitForMainWindow could take the old window for the
    // new one.
    void stop(QProcess &process)
    {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
        // The window is gone before the next one is looked for.
        for (int i = 0; i < 50 && !litArea(screenshot()).isEmpty(); ++i)
            QThread::msleep(100);
    }

    // Knows the main window by its size alone: the lit part of the screen has to be exactly 668 ×
    // 424. It looks up to 100 times, a tenth of a second apart, and then returns the last area
    // seen, whatever its size.
    QRect waitForMainWindow()
    {
        QRect window;
        for (int i = 0; i < 100 && window.size() != QSize(668, 424); ++i) {
            QThread::msleep(100);
            window = litArea(screenshot());
        }
        QTest::qWait(300); // the thumbnails painted
        return window;
    }

    // Counts the cells of the first row that differ from the background, taken at (300, 300) in
    // the picture area, which must stay free of pictures. The five samples lie at x = 35, 95, 155,
    // 215 and 275, so the answer is at most 5.
    int paintedCells(const QRect &window)
    {
        const QImage shot = screenshot();
        const QPoint area = window.topLeft() + QPoint(184, 56);
        const QRgb base = shot.pixel(area + QPoint(300, 300));
        int painted = 0;
        for (int k = 0; k < 5; ++k)
            painted += shot.pixel(area + QPoint(10 + 60 * k + 25, 35)) != base ? 1 : 0;
        return painted;
    }

    // Returns the id of the first visible window with this title, or an empty string after tries
    // looks a tenth of a second apart. The title is put into a regular expression, where ^ and $
    // keep longer titles from matching.
    static QString waitForWindow(const QString &title, int tries = 50)
    {
        for (int i = 0; i < tries; ++i) {
            const QString id = output("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
            if (!id.isEmpty())
                return id.section('\n', 0, 0);
            QThread::msleep(100);
        }
        return QString();
    }

    static bool xdotool(const QStringList &arguments) { return runQuietly("xdotool", arguments) == 0; }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Both folders are removed when the test object is destroyed; the X's are replaced by random
    // letters.
    QTemporaryDir m_prefix {QDir::tempPath() + "/solnea-prefix-XXXXXX"};
    QTemporaryDir m_home {QDir::tempPath() + "/solnea-home-XXXXXX"};
    QString m_user;
    bool m_created = false;
};

int main(int argc, char **argv)
{
    // Root and the tools are checked before anything is started or created, and a lack of either
    // ends with kSkip, apart from the 1 returned when the X server does not start.
    if (::geteuid() != 0) {
        std::fprintf(stderr, "SKIP: creating a throwaway user needs root\n");
        return kSkip;
    }
    for (const char *tool : {"Xvfb", "xdotool", "runuser", "useradd", "gsettings"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            std::fprintf(stderr, "SKIP: %s is not installed\n", tool);
            return kSkip;
        }
    }
    // The server is a local of main so that it outlives the whole test run, and g_display has to
    // be set before the tests start the program.
    solnea::testing::XvfbServer server;
    // -ac: the throwaway user's program may connect without this process's X authority.
    if (!server.start(QSize(1280, 1024), {"-ac"}))
        return 1;
    g_display = server.display();
    return solnea::testing::runTests<QGuiApplication, TstInstalledUser>(argc, argv);
}

#include "tst_installeduser.moc"
