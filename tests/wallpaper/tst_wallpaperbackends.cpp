// SPDX-License-Identifier: GPL-3.0-or-later
// The desktops' settings tools for real, each kept away from the user's own settings.
#include "platform/desktopicons.h"
#include "platform/desktopwallpaper.h"
#include "platform/giosettingskeys.h"
#include "platform/processrunner.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;

// Drives the wallpaper and desktop-icons classes against the real gsettings and xfconf-query
// tools, then reads the stored values back through those same tools. Each test function builds a
// process environment naming a desktop, hands it to a QProcessRunner, and passes runner, keys and
// environment to the class under test. In-process GIO and the child tools meet in one keyfile
// below the shared temporary folder, so initTestCase has to set the variables before anything else
// touches GIO. A missing tool, schema or private bus skips a test instead of failing it.
class TstWallpaperBackends : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // GIO in this process reads its backend and folder once, from the process's own
        // environment, as the program does: one private keyfile for every row.
        QVERIFY(m_config.isValid());
        // Later calls to QProcessEnvironment::systemEnvironment() pick up both variables, so the
        // gsettings child writes the same keyfile that GioSettingsKeys reads in this process. Set
        // after GIO's first use, they would not reach this process and the two sides would
        // disagree.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    // What the desktop-icons corner reads is printed as the gsettings tool prints it, whatever
    // the key's type; and MATE's icons, once turned off, are seen off.
    void printedAsTheToolPrints()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child is not handed the address of the user's session bus; with the keyfile backend
        // gsettings has no need of it.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        QProcessRunner runner(env);
        if (!runner.has("gsettings"))
            QSKIP("gsettings is not installed");
        const QByteArray schemas = runner.run("gsettings", {"list-schemas"}).output;
        // The trailing newline ties the match to the end of a listed name, so a longer schema that
        // merely starts the same way does not count.
        if (!schemas.contains("org.mate.background\n") || !schemas.contains("org.gnome.desktop.background\n"))
            QSKIP("the MATE and GNOME schemas are not installed");
        // Written by the tool and read back through GIO below, which shows that both use one
        // store. The corner check at the end of this function depends on this value too.
        QVERIFY(runner.run("gsettings", {"set", "org.mate.background", "show-desktop-icons", "false"}).ok());
        const GioSettingsKeys keys;
        // One boolean, one enumerated and one string key, because the tool prints them
        // differently: false stands bare, while the other two come in single quotes. Trimming
        // drops only the newline, so printed() has to return the quotes as well.
        for (const auto &[schema, key] : {std::pair {"org.mate.background", "show-desktop-icons"},
                 {"org.gnome.desktop.background", "picture-options"},
                 {"org.gnome.desktop.background", "primary-color"}}) {
            const QByteArray tool = runner.run("gsettings", {"get", schema, key}).output.trimmed();
            QCOMPARE(keys.printed(schema, key), std::optional<QString>(QString::fromUtf8(tool)));
        }
        // GIO ends the process when asked for a schema or key that is not installed, so printed()
        // has to answer nullopt for an unknown name rather than pass it straight on.
        QCOMPARE(keys.printed("org.mate.background", "no-such-key"), std::nullopt);
        QCOMPARE(keys.printed("org.example.none", "key"), std::nullopt);
        env.insert("XDG_CURRENT_DESKTOP", "MATE");
        QCOMPARE(int(DesktopIcons(runner, keys, env).corner()), int(ScreenCorner::None));
    }

    void gsettingsDesktops_data()
    {
        // The uri column says how the picture is stored: true for a percent-encoded file URL,
        // false for the plain path that MATE's picture-filename holds.
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("pictureKey");
        QTest::addColumn<bool>("uri");
        QTest::newRow("GNOME") << "GNOME"
                               << "org.gnome.desktop.background"
                               << "picture-uri" << true;
        QTest::newRow("Cinnamon") << "X-Cinnamon"
                                  << "org.cinnamon.desktop.background"
                                  << "picture-uri" << true;
        QTest::newRow("MATE") << "MATE"
                              << "org.mate.background"
                              << "picture-filename" << false;
    }

    // Runs once per row: applies a picture in three fits, one after another, and reads both keys
    // back with the tool after each. The keys keep their values between rounds, so each round has
    // to overwrite what the last one left.
    void gsettingsDesktops()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, schema);
        QFETCH(QString, pictureKey);
        QFETCH(bool, uri);
        // Only lends its path to the picture name. The settings go to m_config, and the test puts
        // no picture here, so apply() has to succeed on the name alone.
        QTemporaryDir config;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CURRENT_DESKTOP", desktop);
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        QProcessRunner runner(env);
        if (!runner.has("gsettings"))
            QSKIP("gsettings is not installed");
        const auto schemas = runner.run("gsettings", {"list-schemas"});
        // Compares whole lines, so the schema has to be listed under exactly this name.
        if (!schemas.output.split('\n').contains(schema.toUtf8()))
            QSKIP(qPrintable(schema + " is not installed"));

        GioSettingsKeys keys;
        // The space is deliberate: as a URL the folder has to read my%20pictures, while a desktop
        // that stores paths has to keep the space as it is.
        const QString path = config.filePath("my pictures/temp.bmp");
        for (const WallpaperFit fit :
            {WallpaperFit::Centred, WallpaperFit::Stretched, WallpaperFit::Spanned}) {
            QVERIFY(DesktopSettingsWallpaper(runner, keys, env).apply(path, fit).applied);
            const auto picture = runner.run("gsettings", {"get", schema, pictureKey});
            const auto options = runner.run("gsettings", {"get", schema, "picture-options"});
            const QString expected = uri ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : path;
            QCOMPARE(QString::fromUtf8(picture.output).trimmed(), "'" + expected + "'");
            // The last branch stands for Stretched, the one fit left in the loop; a fit added to
            // the list above needs its own branch here.
            const char *option = fit == WallpaperFit::Centred ? "'centered'"
                : fit == WallpaperFit::Spanned                ? "'spanned'"
                                                              : "'stretched'";
            QCOMPARE(QString::fromUtf8(options.output).trimmed(), QString::fromLatin1(option));
        }
        // The range query fails where the installed GNOME schema has no dark-style key, and the
        // check is then passed over. Where the key exists, apply() has to fill it along with
        // picture-uri.
        if (desktop == "GNOME" && runner.run("gsettings", {"range", schema, "picture-uri-dark"}).ok()) {
            const auto dark = runner.run("gsettings", {"get", schema, "picture-uri-dark"});
            QVERIFY(dark.output.contains("my%20pictures"));
        }
        // Stored in the private keyfile, nowhere else.
        QVERIFY(QFile::exists(m_config.filePath("glib-2.0/settings/keyfile")));
    }

    void xfceThroughXfconf()
    {
        // xfconf-query reaches its daemon over the session bus, so unlike in the gsettings tests
        // the address stays in the environment. The variable is the sign that this bus is not the
        // user's own.
        if (!qEnvironmentVariableIsSet("SOLNEA_PRIVATE_BUS"))
            QSKIP("runs on its own session bus: ctest runs it under dbus-run-session");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CURRENT_DESKTOP", "XFCE");
        QTemporaryDir config;
        env.insert("XDG_CONFIG_HOME", config.path());
        QProcessRunner runner(env);
        GioSettingsKeys keys;
        if (!runner.has("xfconf-query"))
            QSKIP("xfconf-query is not installed");
        const QString path = config.filePath("temp.bmp");
        QVERIFY(DesktopSettingsWallpaper(runner, keys, env).apply(path, WallpaperFit::Stretched).applied);
        const QString base = "/backdrop/screen0/monitor0/workspace0/";
        QCOMPARE(QString::fromUtf8(
                     runner.run("xfconf-query", {"-c", "xfce4-desktop", "-p", base + "last-image"}).output)
                     .trimmed(),
            path);
        // Style 3 goes with Stretched here, and style 1 with Centred further down.
        QCOMPARE(QString::fromUtf8(
                     runner.run("xfconf-query", {"-c", "xfce4-desktop", "-p", base + "image-style"}).output)
                     .trimmed(),
            QStringLiteral("3"));
        // A second monitor the desktop already knows gets the picture too.
        QVERIFY(runner
                    .run("xfconf-query",
                        {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorDP-1/workspace0/last-image",
                            "-n", "-t", "string", "-s", "/old.png"})
                    .ok());
        // The fit differs from the first call, so a style left over from that call cannot pass for
        // a new one.
        QVERIFY(DesktopSettingsWallpaper(runner, keys, env).apply(path, WallpaperFit::Centred).applied);
        QCOMPARE(QString::fromUtf8(runner
                                       .run("xfconf-query",
                                           {"-c", "xfce4-desktop", "-p",
                                               "/backdrop/screen0/monitorDP-1/workspace0/last-image"})
                                       .output)
                     .trimmed(),
            path);
        // The test created only last-image for this monitor, so reading 1 here shows that apply()
        // made the missing image-style itself.
        QCOMPARE(QString::fromUtf8(runner
                                       .run("xfconf-query",
                                           {"-c", "xfce4-desktop", "-p",
                                               "/backdrop/screen0/monitorDP-1/workspace0/image-style"})
                                       .output)
                     .trimmed(),
            QStringLiteral("1"));

        // Each monitor its own picture, by the output names xfdesktop uses; a numbered property
        // of an older xfdesktop gets the primary's.
        const QString left = config.filePath("temp.bmp");
        const QString right = config.filePath("temp-HDMI-2.bmp");
        // Nothing in this test has set a property for HDMI-2, so applyEach() has to build the name
        // from the output and create it. The two rectangles lie side by side, the second starting
        // at x 1920, where the first ends.
        QVERIFY(DesktopSettingsWallpaper(runner, keys, env)
                    .applyEach({{"DP-1", QRect(0, 0, 1920, 1080), 1, left},
                                   {"HDMI-2", QRect(1920, 0, 1280, 1024), 1, right}},
                        WallpaperFit::Stretched)
                    .applied);
        // The name is joined straight onto "monitor": DP-1 reads
        // monitorDP-1/workspace0/last-image, and 0 reads the numbered monitor0.
        const auto image = [&](const QString &monitor) {
            return QString::fromUtf8(
                runner
                    .run("xfconf-query",
                        {"-c", "xfce4-desktop", "-p",
                            "/backdrop/screen0/monitor" + monitor + "/workspace0/last-image"})
                    .output)
                .trimmed();
        };
        QCOMPARE(image("DP-1"), left);
        QCOMPARE(image("HDMI-2"), right);
        QCOMPARE(image("0"), left);
    }

    // Debian's desktop-base gives xfconfd a default xfce4-desktop channel with the numbered keys
    // of older xfdesktop versions only (monitor0/last-image, monitor1/…). xfdesktop 4.18 reads
    // monitor<NAME>/workspace<N>/last-image: those are set too, for the real monitors by name.
    void xfceOverDebianDefaults()
    {
        if (!qEnvironmentVariableIsSet("SOLNEA_PRIVATE_BUS"))
            QSKIP("runs on its own session bus: ctest runs it under private-session.sh");
        const QString defaults = "/usr/share/desktop-base/profiles/xdg-config/xfce4/xfconf/"
                                 "xfce-perchannel-xml/xfce4-desktop.xml";
        if (!QFile::exists(defaults))
            QSKIP("desktop-base is not installed");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CURRENT_DESKTOP", "XFCE");
        QProcessRunner runner(env);
        if (!runner.has("xfconf-query"))
            QSKIP("xfconf-query is not installed");
        // Where xfconfd looks for a system's defaults, before it first starts.
        const QString channels = qEnvironmentVariable("XDG_CONFIG_DIRS").section(u':', 0, 0)
            + "/xfce4/xfconf/xfce-perchannel-xml";
        // Takes the first entry of XDG_CONFIG_DIRS, so /tmp/a:/etc/xdg gives
        // /tmp/a/xfce4/xfconf/xfce-perchannel-xml. That entry has to be a folder the test may
        // write to.
        QVERIFY(QDir().mkpath(channels));
        // QFile::copy does not overwrite and returns false if the target exists, so the folder has
        // to be fresh for each run.
        QVERIFY(QFile::copy(defaults, channels + "/xfce4-desktop.xml"));
        // Takes the whole tail after screen0, because the older properties have no workspace
        // level: monitor0/last-image beside monitor0/workspace0/last-image.
        const auto get = [&](const QString &property) {
            return QString::fromUtf8(
                runner.run("xfconf-query", {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/" + property})
                    .output)
                .trimmed();
        };
        // Proves the starting point before anything is applied: the numbered defaults were loaded
        // and no workspace property exists. Without this, the checks below could pass on values
        // that were already there. On failure the full listing is printed.
        const QByteArray listed = runner.run("xfconf-query", {"-c", "xfce4-desktop", "-l"}).output;
        QVERIFY2(listed.contains("/backdrop/screen0/monitor0/last-image\n") && !listed.contains("workspace"),
            listed.constData());

        GioSettingsKeys keys;
        const QString one = m_config.filePath("temp.bmp");
        QVERIFY(DesktopSettingsWallpaper(runner, keys, env).apply(one, WallpaperFit::Stretched).applied);
        // One call has to serve both layouts: the workspace property is created and the older
        // numbered one is overwritten.
        QCOMPARE(get("monitor0/workspace0/last-image"), one);
        QCOMPARE(get("monitor0/last-image"), one);

        const QString right = m_config.filePath("temp-HDMI-2.bmp");
        QVERIFY(DesktopSettingsWallpaper(runner, keys, env)
                    .applyEach({{"DP-1", QRect(0, 0, 1920, 1080), 1, one},
                                   {"HDMI-2", QRect(1920, 0, 1280, 1024), 1, right}},
                        WallpaperFit::Centred)
                    .applied);
        QCOMPARE(get("monitorDP-1/workspace0/last-image"), one);
        QCOMPARE(get("monitorHDMI-2/workspace0/last-image"), right);
        QCOMPARE(get("monitorHDMI-2/workspace0/image-style"), QStringLiteral("1"));
        // The number is not taken as a position in the list: HDMI-2 comes second, yet monitor1
        // gets the picture of DP-1, the first entry.
        QCOMPARE(get("monitor1/last-image"), one);
    }

private:
    // Being a member, the folder outlives every test function and is removed with the test object,
    // after the last of them has run.
    QTemporaryDir m_config;
};

// Runs on a QCoreApplication, so no display is needed. The moc include below has to stay, since
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TstWallpaperBackends)
#include "tst_wallpaperbackends.moc"
