// SPDX-License-Identifier: GPL-3.0-or-later
// solnea wallpaper on an X server whose screen is split into two monitors of different sizes,
// which Qt reports as two screens: each desktop gets a picture per monitor, one across them or the
// primary's, as it can show them, and each monitor's part is the calendar drawn for its own size.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegion>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/programcopy.h"
#include "tests/support/xvfbserver.h"

using solnea::testing::XvfbMonitor;
using solnea::testing::XvfbServer;

namespace {

// Which set of checks a data row runs: a file per monitor, one picture over the monitors' bounding
// box, or the primary's picture alone. The test data carries it as an int, so fetch it as int too.
enum Pictures { PerMonitor, Spanned, PrimaryOnly };

struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Monitors by the name used in the data rows, which must match exactly. The geometry is in device
// pixels, and the output names return in the files' names, the Xfce properties and the scale
// factors.
std::vector<XvfbMonitor> layout(const QString &name)
{
    const QSize big(1920, 1080);
    const QSize small(1366, 768);
    if (name == u"side by side")
        return {{"DP-1", QRect({0, 0}, big), true}, {"HDMI-2", QRect({1920, 0}, small), false}};
    // Bottoms aligned: the box has a corner no monitor shows.
    if (name == u"smaller primary on the right")
        return {{"DP-1", QRect({0, 0}, big), false}, {"HDMI-2", QRect({1920, 312}, small), true}};
    // Transposed, the second monitor is 1080x1920, so the box becomes 3000x1920 and 840 rows under
    // the landscape monitor belong to no screen.
    if (name == u"portrait on the right")
        return {{"DP-1", QRect({0, 0}, big), true}, {"HDMI-2", QRect({1920, 0}, big.transposed()), false}};
    // Here the primary is listed second and starts at y 768. The box is 1920x1848, with 554
    // columns right of the smaller monitor left uncovered.
    if (name == u"stacked")
        return {{"HDMI-2", QRect({0, 0}, small), false}, {"DP-1", QRect({0, 768}, big), true}};
    // A name without a branch gives no monitors, so a new layout in the rows needs its branch
    // here.
    return {};
}

// Starts from a null rectangle, which QRect's union ignores, so the box begins at the monitors
// themselves and not at 0,0 by default.
QRect boundingBox(const std::vector<XvfbMonitor> &monitors)
{
    QRect box;
    for (const XvfbMonitor &m : monitors)
        box |= m.geometry;
    return box;
}

// QImage's comparison takes pictures of different formats as unequal. Bringing BMP files, PNG
// grabs and references to one format leaves just the pixels to compare; a null image stays null.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Draws a reference calendar for each monitor's size without a display, runs the program on a
// split Xvfb screen, then compares the written files and the desktop's stored settings with them.
// Rows share one program folder, one settings folder and one bus, so what a row leaves behind is
// there for the next.
class TstWallpaperMonitors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_program = m_dir.filePath("bin");
        QVERIFY(solnea::testing::copyProgram(m_program, {SOLNEA_EXECUTABLE, SOLNEA_QT_PART}));

        // LXQt's tool stands in by a script that notes what it was told.
        m_fakeBin = m_dir.filePath("fakebin");
        QVERIFY(QDir().mkpath(m_fakeBin));
        QFile fake(m_fakeBin + "/pcmanfm-qt");
        QVERIFY(fake.open(QIODevice::WriteOnly));
        // Writes one argument per line to a file named after the script itself,
        // fakebin/pcmanfm-qt.args, which the LXQt rows read back.
        fake.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        fake.close();
        // Without the execute bit the lookup through PATH would pass over the script.
        fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Xfce's settings on a bus of this test's own, whose xfconfd keeps them in the test's folder.
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        // With either tool absent the bus is not started and its address stays empty, which is
        // what makes the Xfce rows skip.
        if (!daemon.isEmpty() && !QStandardPaths::findExecutable("xfconf-query").isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Services the bus activates inherit the daemon's environment, so these folders have
            // to be set on the daemon; setting them on the client would not move where xfconfd
            // stores its values.
            env.insert("HOME", m_dir.filePath("home"));
            env.insert("XDG_CONFIG_HOME", m_dir.filePath("xfconf"));
            env.insert("XDG_CONFIG_DIRS", m_dir.filePath("xfconf-defaults"));
            m_bus.setProcessEnvironment(env);
            // Without forking, the daemon stays this process's child and can be terminated at the
            // end. The address it prints to standard output is how clients find it.
            m_bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
            if (m_bus.waitForStarted()) {
                QByteArray line;
                // The address may arrive in pieces, so reading goes on until the newline. A wait
                // of 10 seconds without output ends the loop.
                while (!line.contains('\n') && m_bus.waitForReadyRead(10000))
                    line += m_bus.readAllStandardOutput();
                m_busAddress = QString::fromUtf8(line.trimmed());
            }
        }
    }

    void cleanupTestCase()
    {
        // Also covers the case where the bus was not started.
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(3000);
        }
    }

    void eachDesktopAsItShowsMonitors_data()
    {
        QTest::addColumn<QString>("desktop"); // XDG_CURRENT_DESKTOP; empty: plain X11 with feh
        QTest::addColumn<QString>("monitors");
        // QT_SCALE_FACTOR, or QT_SCREEN_SCALE_FACTORS when it names screens: the pictures stay at
        // the device's pixels
        QTest::addColumn<QString>("scale");
        QTest::addColumn<int>("pictures");
        const auto row = [](const char *name, const char *desktop, const char *monitors, const char *scale,
                             Pictures pictures) {
            QTest::newRow(name) << desktop << monitors << scale << int(pictures);
        };
        const char *side = "side by side";
        const char *right = "smaller primary on the right";
        // The equals sign makes run() pass this as per-screen factors; the names must be those in
        // layout().
        const char *mixed = "DP-1=2;HDMI-2=1";
        row("Xfce, primary on the left", "XFCE", side, "", PerMonitor);
        row("Xfce, smaller primary on the right", "XFCE", right, "", PerMonitor);
        row("Xfce at scale 2", "XFCE", side, "2", PerMonitor);
        row("Xfce at scales 2 and 1", "XFCE", side, mixed, PerMonitor);
        row("Xfce with a portrait monitor", "XFCE", "portrait on the right", "", PerMonitor);
        row("GNOME, side by side", "GNOME", side, "", Spanned);
        row("GNOME with a portrait monitor", "GNOME", "portrait on the right", "", Spanned);
        row("GNOME at scale 2", "GNOME", side, "2", Spanned);
        // Monitors of different scales: the primary's picture on each.
        row("GNOME at scales 2 and 1", "GNOME", side, mixed, PrimaryOnly);
        row("Cinnamon, smaller primary on the right", "X-Cinnamon", right, "", Spanned);
        row("MATE, stacked", "MATE", "stacked", "", Spanned);
        row("X11 with feh, stacked", "", "stacked", "", Spanned);
        row("X11 with feh at scale 2", "", side, "2", Spanned);
        row("LXQt", "LXQt", side, "", PrimaryOnly);
        row("LXQt, smaller primary on the right", "LXQt", right, "", PrimaryOnly);
    }

    // The order matters: references first, since they write temp.bmp in the same folder, then the
    // server, then the removal of old pictures, then the run under test. What follows depends on
    // the kind of pictures the row expects.
    void eachDesktopAsItShowsMonitors()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, monitors);
        QFETCH(QString, scale);
        QFETCH(int, pictures);
        if (QStandardPaths::findExecutable("Xvfb").isEmpty()
            || QStandardPaths::findExecutable("xrandr").isEmpty())
            QSKIP("Xvfb or xrandr is not installed");
        if (desktop == u"XFCE" && m_busAddress.isEmpty())
            QSKIP("xfconf-query or dbus-daemon is not installed");
        if (desktop.isEmpty() && QStandardPaths::findExecutable("feh").isEmpty())
            QSKIP("feh is not installed");
        // Stays empty for Xfce, LXQt and feh, whose results are not read through gsettings.
        const QString schema = desktop == u"GNOME" ? "org.gnome.desktop.background"
            : desktop == u"MATE"                   ? "org.mate.background"
            : desktop == u"X-Cinnamon"             ? "org.cinnamon.desktop.background"
                                                   : QString();
        if (!schema.isEmpty() && !gsettingsSchemas().contains(schema))
            QSKIP(qPrintable(schema + " is not installed"));

        const std::vector<XvfbMonitor> screens = layout(monitors);
        // Each layout marks one monitor as primary, so this points to a monitor when it is
        // dereferenced below.
        const auto primary = std::find_if(screens.begin(), screens.end(), [](auto &m) { return m.primary; });
        // What each monitor's own calendar looks like, drawn without a display at its size, scaled
        // when any screen is: Qt hints text only when none is.
        QHash<QString, QImage> own;
        for (const XvfbMonitor &m : screens) {
            // A mixed row such as DP-1=2;HDMI-2=1 uses plain 2 for both references, because a
            // reference run has no monitors with those names. Its size stays 1366x768 for the
            // smaller one.
            own[m.name] = reference(m.geometry.size(), scale.isEmpty() ? QString() : QStringLiteral("2"));
            QVERIFY(!own[m.name].isNull());
        }

        XvfbServer server;
        QVERIFY(server.startWithMonitors(screens));
        // The reference runs leave a temp.bmp and earlier Xfce rows a temp-HDMI-2.bmp. Left in
        // place, they could pass for fresh output or break the check on the list of files.
        for (const QString &old : QDir(m_program).entryList({"temp*.bmp"}))
            QFile::remove(m_program + "/" + old);
        const Run r = run(desktop, server.display(), scale);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QString bmp = m_program + "/temp.bmp";
        const QImage written = rgb(QImage(bmp));
        // The first line gives the path and size of temp.bmp; taking it off leaves the paths of
        // the other monitors' pictures.
        QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.takeFirst(),
            QStringLiteral("%1: %2x%3").arg(bmp).arg(written.width()).arg(written.height()));

        // For example, with DP-1 as primary the files are temp.bmp and temp-HDMI-2.bmp.
        const auto fileOf
            = [&](const XvfbMonitor &m) { return m.primary ? bmp : m_program + "/temp-" + m.name + ".bmp"; };
        if (pictures == PerMonitor) {
            QStringList others;
            for (const XvfbMonitor &m : screens) {
                const QImage picture = rgb(QImage(fileOf(m)));
                QCOMPARE(picture.size(), m.geometry.size());
                QVERIFY2(picture == own[m.name], qPrintable(m.name));
                // Xfce keeps a property per monitor, so each must name its own file, for instance
                // the one under monitorHDMI-2.
                QCOMPARE(xfconf("/backdrop/screen0/monitor" + m.name + "/workspace0/last-image"), fileOf(m));
                if (!m.primary)
                    others << fileOf(m);
            }
            // The order counts too: the other pictures are reported in the order of the layout.
            QCOMPARE(lines, others);
            return;
        }
        // A single picture must come without per-monitor files beside it.
        QCOMPARE(QDir(m_program).entryList({"temp*.bmp"}), QStringList {"temp.bmp"});
        QVERIFY(lines.isEmpty());
        // MATE stores a plain path under picture-filename, where GNOME and Cinnamon store a URI
        // under picture-uri.
        const bool uri = desktop != u"MATE";
        const QString picture = uri ? QUrl::fromLocalFile(bmp).toString(QUrl::FullyEncoded) : bmp;
        if (pictures == PrimaryOnly) {
            QVERIFY(written == own[primary->name]);
            if (desktop == u"LXQt") {
                QVERIFY(readAll(m_fakeBin + "/pcmanfm-qt.args")
                            .startsWith("--set-wallpaper=" + bmp.toUtf8() + "\n"));
            } else {
                // gsettings prints a string value inside single quotes, hence the quotes around
                // the expected text.
                QCOMPARE(gsettings(schema, "picture-uri"), "'" + picture + "'");
                QCOMPARE(gsettings(schema, "picture-options"), QStringLiteral("'stretched'"));
            }
            return;
        }

        // One picture across the monitors' box, each calendar in its monitor's place.
        const QRect box = boundingBox(screens);
        QCOMPARE(written.size(), box.size());
        // Gathers the covered area, so that the sampling below can find the gaps: side by side,
        // that is the 1366x312 strip under the smaller monitor.
        QRegion shown;
        for (const XvfbMonitor &m : screens) {
            // Screen positions become positions in the picture by subtracting the box's corner.
            QVERIFY2(written.copy(m.geometry.translated(-box.topLeft())) == own[m.name], qPrintable(m.name));
            shown += m.geometry.translated(-box.topLeft());
        }
        // Where no monitor is, nothing is drawn.
        for (int y = 0; y < box.height(); y += 7)
            for (int x = 0; x < box.width(); x += 7)
                if (!shown.contains(QPoint(x, y)))
                    QCOMPARE(written.pixel(x, y), 0xff000000);
        if (desktop.isEmpty()) {
            // What feh put on the root window, as each monitor shows it.
            const QHash<QString, QImage> grabbed = grabScreens(server.display());
            // Checks the number first, so a screen missing from the grab shows up as such.
            QCOMPARE(grabbed.size(), int(screens.size()));
            for (const XvfbMonitor &m : screens)
                QVERIFY2(grabbed.value(m.name) == own[m.name], qPrintable(m.name));
            return;
        }
        QCOMPARE(gsettings(schema, uri ? "picture-uri" : "picture-filename"), "'" + picture + "'");
        QCOMPARE(gsettings(schema, "picture-options"), QStringLiteral("'spanned'"));
    }

private:
    // Shared by the references and the runs under test, with a fixed month and today, so the
    // pictures can be compared pixel by pixel on any day.
    static QStringList commonArguments()
    {
        return {"--layout", "month", "--year", "2026", "--month", "5", "--today", "2026-05-06",
            SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"};
    }

    // Draws the calendar for one size and scale, once per pair: the key is 1366x768@2, or
    // 1366x768@ when unscaled. It uses a settings folder apart from the tested runs, so a
    // reference cannot leave there the value a later check looks for.
    QImage reference(const QSize &size, const QString &scale)
    {
        const QString screen = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const QString key = screen + u'@' + scale;
        if (!m_references.contains(key)) {
            // If the run then writes nothing, the load gives a null image, which the caller checks
            // for, instead of the picture of another size. That null is kept as well, so the run
            // is not repeated.
            QFile::remove(m_program + "/temp.bmp");
            const Run r = run("GNOME", QString(), scale, {"--screen", screen}, m_dir.filePath("reference"));
            if (r.status != 0)
                qWarning("%s", qPrintable(r.err));
            m_references.insert(key, rgb(QImage(m_program + "/temp.bmp")));
        }
        return m_references.value(key);
    }

    // Built from nothing instead of the caller's environment, so the desktop and scale settings of
    // the machine do not reach the program. The query tools use it too, and so read the store the
    // program wrote.
    QProcessEnvironment environment(const QString &desktop, const QString &config) const
    {
        QProcessEnvironment env;
        // The script's folder comes first, ahead of any real pcmanfm-qt.
        env.insert("PATH", m_fakeBin + ":" + qEnvironmentVariable("PATH"));
        env.insert("HOME", m_dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
        env.insert("XDG_CACHE_HOME", m_dir.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", qEnvironmentVariable("XDG_RUNTIME_DIR"));
        // Keeps the settings in a file below XDG_CONFIG_HOME, so that folder alone decides which
        // values a process sees.
        env.insert("GSETTINGS_BACKEND", "keyfile");
        if (!desktop.isEmpty())
            env.insert("XDG_CURRENT_DESKTOP", desktop);
        if (!m_busAddress.isEmpty())
            env.insert("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
        // Under the sanitizers the program keeps their options, the leak suppressions among them.
        for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(name))
                env.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        return env;
    }

    // Runs the copied program with the environment for one desktop. An empty display leaves
    // DISPLAY unset, an empty scale leaves both scale variables unset, and an empty config means
    // the folder query() reads.
    Run run(const QString &desktop, const QString &display, const QString &scale,
        const QStringList &more = {}, const QString &config = QString())
    {
        QProcessEnvironment env = environment(desktop, config.isEmpty() ? m_dir.filePath("config") : config);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        if (scale.contains(u'='))
            env.insert("QT_SCREEN_SCALE_FACTORS", scale);
        else if (!scale.isEmpty())
            env.insert("QT_SCALE_FACTOR", scale);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(m_program + "/solnea", QStringList {"wallpaper"} + more + commonArguments());
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    }

    // Must use the same config folder as run()'s default. A tool that fails to start gives an
    // empty string, which the comparisons then reject.
    QString query(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment(QString(), m_dir.filePath("config")));
        process.start(program, arguments);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QStringList gsettingsSchemas() { return query("gsettings", {"list-schemas"}).split(u'\n'); }
    QString gsettings(const QString &schema, const QString &key)
    {
        return query("gsettings", {"get", schema, key});
    }
    // Goes through the test's own bus, whose address environment() adds.
    QString xfconf(const QString &property)
    {
        return query("xfconf-query", {"-c", "xfce4-desktop", "-p", property});
    }

    // The helper prints one screen name per line and saves a PNG by that name. The pictures are
    // loaded before returning, as the temporary folder is removed with this function's end.
    QHash<QString, QImage> grabScreens(const QString &display)
    {
        QTemporaryDir folder;
        QProcess process;
        QProcessEnvironment env = environment(QString(), m_dir.filePath("config"));
        env.insert("DISPLAY", display);
        process.setProcessEnvironment(env);
        process.start(SOLNEA_MONITOR_GRAB, {folder.path()});
        process.waitForFinished(30000);
        QHash<QString, QImage> shots;
        for (const QString &name :
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            shots.insert(name, rgb(QImage(folder.filePath(name + ".png"))));
        return shots;
    }

    // An unreadable file gives empty bytes, so the caller's prefix check fails if the script was
    // not run.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared first and so destroyed last, after the bus process whose files lie in it.
    QTemporaryDir m_dir;
    QString m_program;
    QString m_fakeBin;
    QProcess m_bus;
    // Empty when there is no usable bus.
    QString m_busAddress;
    QHash<QString, QImage> m_references;
};

// The test process needs no display of its own; each row starts a server and passes its name to
// the child processes.
QTEST_GUILESS_MAIN(TstWallpaperMonitors)
#include "tst_wallpapermonitors.moc"
