// SPDX-License-Identifier: GPL-3.0-or-later
// solnea wallpaper as a user runs it: a copy of the program in its own folder, GNOME's settings in
// gsettings' keyfile, every folder of the user's a fresh one.
#include "drawing/calendarrequest.h"
#include "engine/monthtable.h"
#include "mainwin/wallpaperflow.h"
#include "platform/desktopicons.h"
#include "platform/desktopwallpaper.h"
#include "platform/screenmetrics.h"
#include "platform/settings.h"
#include "preview/previewcommand.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "tests/support/fixedfolder.h"
#include "tests/support/programcopy.h"
#include "tests/support/recordingmessagesink.h"
#include "tests/support/xvfbserver.h"
#include "wallpaper/wallpapercommand.h"
#include "wallpaper/wallpaperfilelocation.h"
#include "wallpaper/wallpapersettings.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one child process left behind; run() fills it positionally, so the order of status, out and
// err must match its return statement.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Accepts any picture and touches no desktop settings, so the window's path can run inside the
// test process without writing GNOME's keys.
class TakingDesktop final : public solnea::DesktopWallpaper
{
public:
    Outcome apply(const QString &, solnea::WallpaperFit) override { return {true, QStringLiteral("Test")}; }
};

} // namespace

class TstWallpaperCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // A QSKIP here skips the whole test class, not just this function.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // This is the folder of the copy, not the executable; run() appends "/solnea". The tests
        // look for temp.bmp in this same folder, next to the program.
        m_program = m_dir.filePath("bin");
        QVERIFY(solnea::testing::copyProgram(m_program, {SOLNEA_EXECUTABLE, SOLNEA_QT_PART}));
        if (QStandardPaths::findExecutable("gsettings").isEmpty())
            QSKIP("gsettings is not installed");
    }

    // Starts from a command with its layout, month and picture spelled out and then drops words
    // step by step, so the order of the runs matters: each shorter one needs the settings kept
    // before it.
    void setsTheWallpaperAndRemembersThePicture()
    {
        const Run first = run({"--layout", "month", "--year", "2026", "--month", "5", "--screen", "640x480",
            SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"});
        QCOMPARE(first.status, 0);
        QCOMPARE(first.err, QString());
        const QString bmp = m_program + "/temp.bmp";
        QVERIFY(first.out.startsWith(bmp + ": "));
        const QImage written(bmp);
        QVERIFY(!written.isNull());
        QCOMPARE(written.size(), QSize(640, 480));
        // gsettings prints a string value inside single quotes, so the expected text has them as
        // well.
        QCOMPARE(gsettings("picture-uri"), "'" + QUrl::fromLocalFile(bmp).toString(QUrl::FullyEncoded) + "'");
        const QString settings = QString::fromUtf8(readAll(m_dir.filePath("config/solnea/settings.ini")));
        // The line break at the end makes the comparison cover the whole value, not just the start
        // of a longer path.
        QVERIFY(settings.contains("Picture=" SOLNEA_SAMPLES_DIR "/sample-landscape.jpg\n"));
        QVERIFY(settings.contains("Wallpaper=" + bmp + "\n"));

        // As the daily timer runs it: no picture, today's month.
        QFile::remove(bmp);
        // With temp.bmp deleted just before, its existence afterwards proves that this run drew it
        // again.
        const Run again = run({"--layout", "month", "--screen", "640x480"});
        QCOMPARE(again.status, 0);
        QVERIFY(QFile::exists(bmp));
        // As the daily timer runs it: the layout of the last use too.
        QFile::remove(bmp);
        QCOMPARE(run({"--layout", "year", "--screen", "640x480"}).status, 0);
        QCOMPARE(run({"--screen", "640x480"}).status, 0);
        QVERIFY(QFile::exists(bmp));
        // The run without --layout must leave the kept layout as it was, so the file still says
        // year.
        QVERIFY(QString::fromUtf8(readAll(m_dir.filePath("config/solnea/settings.ini")))
                    .contains("Layout=year\n"));
        // The same words with their values joined.
        QCOMPARE(run({"--layout=month", "--screen=640x480"}).status, 0);
        QVERIFY(QString::fromUtf8(readAll(m_dir.filePath("config/solnea/settings.ini")))
                    .contains("Layout=month\n"));
        QCOMPARE(run({"--layout", "month", "--screen", "640x480"}).status, 0);
        // Look words with values are no picture's name.
        QFile::remove(bmp);
        const Run legible = run({"--layout", "month", "--style", "legible", "--screen", "640x480"});
        QCOMPARE(legible.status, 0);
        QVERIFY2(legible.err.isEmpty(), qPrintable(legible.err));
        QVERIFY(QFile::exists(bmp));
    }

    // 壁紙に設定 in the window keeps its picture, layout and look where the daily timer's
    // "solnea wallpaper" reads them: the next run draws what the window set, not the picture an
    // earlier command named.
    void windowWallpaperSurvivesTheTimer()
    {
        // Two different pictures, so that the settings file shows which of the two choices the
        // timer's run went by.
        const QString earlier = SOLNEA_SAMPLES_DIR "/sample-landscape.jpg";
        const QString chosen = SOLNEA_SAMPLES_DIR "/sample-portrait.jpg";
        QCOMPARE(run({"--layout", "month", "--screen", "640x480", earlier}).status, 0);
        {
            using namespace solnea;
            // The same file the child processes use: run() sets XDG_CONFIG_HOME to the config
            // folder, and the program keeps its settings in solnea/settings.ini below it.
            Settings settingsFile(m_dir.filePath("config/solnea/settings.ini"));
            // Puts the in-process command in the program copy's folder, so that it works with the
            // same place as the child processes.
            const FixedFolder folder(m_program);
            const WallpaperFileLocation location(folder, m_dir.filePath("data/solnea"));
            TakingDesktop desktop;
            WallpaperSettings settings(settingsFile, desktop);
            RecordingMessageSink messages;
            WallpaperCommand command(location, settings, messages);
            // The same size as --screen 640x480 in the child runs.
            const FixedScreen screen(ScreenMetrics::ofPixels(640, 480));
            command.drawForScreen(screen, &settingsFile, [] { return ScreenCorner::TopLeft; });
            PreviewWindowSlot preview;
            WallpaperFlow flow(command, preview);
            CalendarLook look;
            look.style = CalendarStyle::Legible;
            look.era = true;
            // The timer's run names no year or month and draws today's, so the window is put on
            // today's as well.
            const QDate today = QDate::currentDate();
            MonthTable table;
            QVERIFY(PreviewCommand(preview, screen, table)
                        .prepare({chosen, QImage(chosen), QSize(), CalendarKind::Year, today.year(),
                            today.month(), look}));
            QVERIFY(flow.set(preview.window()));
            // Setting the wallpaper must succeed without a message to the user.
            QVERIFY(messages.messages.isEmpty());
        }
        const QString bmp = m_program + "/temp.bmp";
        // Names neither picture, layout nor look, so year, legible, era and the portrait picture
        // can come only from the settings.
        const Run timer = run({"--screen", "640x480"});
        QVERIFY2(timer.status == 0, qPrintable(timer.err));
        // Loaded into memory now, because the next runs write over the same temp.bmp.
        const QImage drawn(bmp);
        QVERIFY(QString::fromUtf8(readAll(m_dir.filePath("config/solnea/settings.ini")))
                    .contains("Picture=" + chosen + "\n"));

        // The same as the window's choice named in words.
        QCOMPARE(
            run({"--layout", "year", "--style", "legible", "--era", "--screen", "640x480", chosen}).status,
            0);
        // Both runs go through the same program at the same size, so equal pixels mean that the
        // kept settings and the spelled-out words led to the same drawing.
        QCOMPARE(drawn, QImage(bmp));
        QCOMPARE(run({"--layout", "month", "--screen", "640x480", earlier}).status, 0);
        // The counter-check: the earlier picture in the month layout has to look different,
        // otherwise the equality above would prove nothing.
        QVERIFY(drawn != QImage(bmp));
    }

    // --focus is kept with the picture for the daily timer, which draws the same cut; a new picture
    // named without it leaves it behind.
    void focusKeptForTheTimer()
    {
        const QString tall = SOLNEA_SAMPLES_DIR "/sample-portrait.jpg";
        const QString bmp = m_program + "/temp.bmp";
        const QString ini = m_dir.filePath("config/solnea/settings.ini");
        // The focus is two numbers joined by a comma. This test holds the first at 0.5 and moves
        // the second between 0 and 1.
        QCOMPARE(run({"--layout", "month", "--screen", "640x480", "--focus", "0.5,0", tall}).status, 0);
        const QImage top(bmp);
        QVERIFY(QString::fromUtf8(readAll(ini)).contains("Focus=\"0.5,0\"\n"));
        QCOMPARE(run({"--screen", "640x480"}).status, 0);
        QCOMPARE(QImage(bmp), top);
        // A focus given without a picture applies to the remembered one. The picture has to
        // change, which shows that the second number matters at this screen shape and that the
        // equality above was no accident.
        QCOMPARE(run({"--screen", "640x480", "--focus", "0.5,1"}).status, 0);
        QVERIFY(QImage(bmp) != top);
        // Names the very same file again: the focus is dropped because a picture is named, not
        // because it is a different one.
        QCOMPARE(run({"--layout", "month", "--screen", "640x480", tall}).status, 0);
        // Stops after 0.5 so that it catches both values used above, "0.5,0" and "0.5,1".
        QVERIFY(!QString::fromUtf8(readAll(ini)).contains("Focus=\"0.5"));
    }

    // Without a screen to draw for, the timer's run changes nothing: the last good temp.bmp stays
    // on the desktop (no picture of a guessed size), and it says why.
    void noDisplayChangesNothing_data()
    {
        QTest::addColumn<QString>("display");
        // An empty string makes run() leave DISPLAY out of the environment altogether, while the
        // next row sets it to a server that cannot be reached.
        QTest::newRow("no display at all") << QString();
        QTest::newRow("a display that is gone") << QStringLiteral(":4711");
    }

    void noDisplayChangesNothing()
    {
        QFETCH(QString, display);
        // Makes a good wallpaper first, so that there is something the failing run could spoil.
        QCOMPARE(run({"--layout", "month", "--screen", "640x480", SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"})
                     .status,
            0);
        const QString bmp = m_program + "/temp.bmp";
        const QByteArray picture = readAll(bmp);
        const QByteArray settings = readAll(m_dir.filePath("config/solnea/settings.ini"));
        const QString uri = gsettings("picture-uri");
        // readAll() gives empty bytes for a missing file too, so without this check two missing
        // pictures would compare as equal.
        QVERIFY(!picture.isEmpty());

        // No --screen here, so the size could come only from the display. Status 1 marks a
        // failure, in contrast to the 2 for bad usage.
        const Run timer = run({}, display);
        QCOMPARE(timer.status, 1);
        QVERIFY2(timer.err.contains(QStringLiteral("壁紙は変えませんでした")), qPrintable(timer.err));
        QCOMPARE(readAll(bmp), picture);
        QCOMPARE(readAll(m_dir.filePath("config/solnea/settings.ini")), settings);
        QCOMPARE(gsettings("picture-uri"), uri);
    }

    void lookAndStyleValues_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("classic"); // the preview's calendar, else the screen's panel
        QTest::addColumn<QString>("style"); // TileWallpaper and WallpaperStyle
        const QString wide = SOLNEA_SAMPLES_DIR "/sample-landscape.jpg";
        const QString tall = SOLNEA_SAMPLES_DIR "/sample-portrait.jpg";
        // In these rows the expected value is 0 just for the tall picture in the month layout. The
        // same picture in the year layout expects 2, and the classic style does not alter the
        // value.
        QTest::newRow("month, wide") << QStringList {"--layout", "month"} << wide << false << "2";
        QTest::newRow("month, tall") << QStringList {"--layout", "month"} << tall << false << "0";
        QTest::newRow("year, tall") << QStringList {"--layout", "year"} << tall << false << "2";
        QTest::newRow("classic month, tall")
            << QStringList {"--layout", "month", "--style", "classic"} << tall << true << "0";
        QTest::newRow("classic year, joined")
            << QStringList {"--layout=year", "--style=classic"} << wide << true << "2";
        QTest::newRow("legible month")
            << QStringList {"--layout", "month", "--style", "legible"} << wide << false << "2";
    }

    // --style classic draws the preview's calendar, in its palette's red; the style
    // values follow the layout and the picture's shape, not the screen's.
    void lookAndStyleValues()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, picture);
        QFETCH(bool, classic);
        QFETCH(QString, style);
        // A fixed month keeps the drawing independent of the day the test runs.
        const Run r
            = run(words + QStringList {"--year", "2026", "--month", "5", "--screen", "800x600", picture});
        QCOMPARE(r.status, 0);
        // In this format a pixel reads back with full alpha, as qRgb() builds it, so the whole
        // value can be compared at once.
        const QImage written = QImage(m_program + "/temp.bmp").convertToFormat(QImage::Format_RGB32);
        QVERIFY(!written.isNull());
        int red = 0;
        for (int y = 0; y < written.height(); ++y)
            for (int x = 0; x < written.width(); ++x)
                red += written.pixel(x, y) == qRgb(128, 0, 0); // the classic palette's red
        // Checks both directions: classic rows need more than 100 pixels of exactly this red, and
        // the others may have at most 100, which leaves room for a few that happen to match.
        QCOMPARE(red > 100, classic);
        const QString settings = QString::fromUtf8(readAll(m_dir.filePath("config/solnea/settings.ini")));
        QVERIFY2(settings.contains("TileWallpaper=" + style + "\n"), qPrintable(settings));
        QVERIFY(settings.contains("WallpaperStyle=" + style + "\n"));
    }

    void mistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown layout") << QStringList {"--layout", "week"} << 2 << "--layout";
        QTest::newRow("two pictures")
            << QStringList {"--layout", "year", "a.jpg", "b.jpg"} << 2 << "引数が多すぎます: b.jpg";
        // The executable surely exists and can be read, so the failure is about its content, not
        // about a missing file.
        QTest::newRow("not a picture")
            << QStringList {"--layout", "year", SOLNEA_EXECUTABLE} << 1 << "画像を読み込めません";
        // Has the shape of a date, but there is no month 13.
        QTest::newRow("today not a date")
            << QStringList {"--layout", "month", "--today", "2026-13-01"} << 2 << "--today";
        QTest::newRow("today without a value")
            << QStringList {"--layout", "month", "--today"} << 2 << "--today";
        QTest::newRow("unknown position")
            << QStringList {"--layout", "month", "--position", "middle"} << 2 << "--position";
        QTest::newRow("unknown week start")
            << QStringList {"--layout", "month", "--week-start", "friday"} << 2 << "--week-start";
    }

    void mistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Neither a screen nor a display is given, so the mistake has to be reported ahead of the
        // missing screen.
        const Run r = run(arguments);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Bad usage says what, then where the usage is; a failure says only what.
        QCOMPARE(r.err.count(u'\n'), status == 2 ? 2 : 1);
        if (status == 2)
            QVERIFY2(r.err.startsWith("solnea wallpaper: ")
                    && r.err.endsWith("\n詳しくは solnea wallpaper --help\n"),
                qPrintable(r.err));
    }

    // On a display the picture has the screen's own size, whatever window a preview would take.
    void screenSizeFromTheDisplay_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("scale"); // QT_SCALE_FACTOR: the device's pixels still count
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QString();
        QTest::newRow("1366x768") << QSize(1366, 768) << QString();
        QTest::newRow("1080x1920") << QSize(1080, 1920) << QString();
        // At scale 2 Qt counts this screen as 1280x720 device-independent pixels; the picture must
        // still be 2560x1440.
        QTest::newRow("2560x1440 at scale 2") << QSize(2560, 1440) << QStringLiteral("2");
    }

    void screenSizeFromTheDisplay()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, scale);
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            QSKIP("Xvfb is not installed");
        solnea::testing::XvfbServer server;
        QVERIFY(server.start(screen));
        const QString bmp = m_program + "/temp.bmp";
        // Removes the picture of an earlier run, so the size checked below is this run's own.
        QFile::remove(bmp);
        const Run r = run({"--layout", "month", "--year", "2026", "--month", "5",
                              SOLNEA_SAMPLES_DIR "/sample-portrait.jpg"},
            server.display(), scale);
        QCOMPARE(r.status, 0);
        QCOMPARE(QImage(bmp).size(), screen);
    }

    // Today's mark follows --today and goes with none: the only difference between the pictures
    // is round the day.
    void todayMarkFollowsTheWord()
    {
        // Each call writes over the same temp.bmp, so the picture is loaded before the next call.
        // A failed run gives a null image, which the checks below catch.
        const auto draw = [this](const QString &today) {
            const Run r = run({"--layout", "month", "--year", "2026", "--month", "5", "--screen", "800x600",
                "--today", today, SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"});
            return r.status == 0 ? QImage(m_program + "/temp.bmp") : QImage();
        };
        const QImage none = draw("none");
        const QImage sixth = draw("2026-05-06");
        // The 22nd, despite the variable's name. In May 2026 the 6th is a Wednesday and the 22nd a
        // Friday, which puts them two rows and two columns apart whether weeks start on Sunday or
        // Monday.
        const QImage twentieth = draw("2026-05-22");
        // The same day number in another month: the mark must go by the full date, so May stays
        // unmarked.
        const QImage otherMonth = draw("2026-06-06");
        QVERIFY(!none.isNull() && !sixth.isNull() && !twentieth.isNull());
        QCOMPARE(otherMonth, none);
        const QRect a = changed(none, sixth);
        const QRect b = changed(none, twentieth);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        // One small place each: a day's cell, the 22nd two rows below the 6th and in another column.
        QVERIFY2(a.width() < 60 && a.height() < 60,
            qPrintable(QStringLiteral("%1x%2").arg(a.width()).arg(a.height())));
        // The second mark's centre lies more than one whole mark height below the first's, so it
        // cannot be in the same row.
        QVERIFY(b.center().y() > a.center().y() + a.height());
        QVERIFY(qAbs(b.center().x() - a.center().x()) > a.width() / 2);
    }

private:
    // Gives the smallest rectangle round the differing pixels, empty if there are none.
    // Differences at (10,20) and (14,22) give a rectangle at (10,20), 5 wide and 3 high. It walks
    // over a's size, so b must be at least as large.
    static QRect changed(const QImage &a, const QImage &b)
    {
        QRect r;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    r |= QRect(x, y, 1, 1);
        return r;
    }

    // Runs "solnea wallpaper" with the given words and waits for its end. The environment starts
    // empty and holds just what is inserted here, so the tester's own DISPLAY, scale or desktop
    // name cannot leak into a result.
    Run run(
        const QStringList &arguments, const QString &display = QString(), const QString &scale = QString())
    {
        QProcessEnvironment env;
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        if (!scale.isEmpty())
            env.insert("QT_SCALE_FACTOR", scale);
        // Needed so that the program can find gsettings.
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("HOME", m_dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", qEnvironmentVariable("XDG_RUNTIME_DIR"));
        env.insert("XDG_CURRENT_DESKTOP", "GNOME");
        // The keyfile backend stores its keys below XDG_CONFIG_HOME instead of in the user's own
        // dconf database, so the real desktop keeps its wallpaper.
        env.insert("GSETTINGS_BACKEND", "keyfile");
        // Under the sanitizers the program keeps their options, the leak suppressions among them.
        for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(name))
                env.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(m_program + "/solnea", QStringList {"wallpaper"} + arguments);
        // Waits up to 60 seconds, twice QProcess's default.
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    }

    // Reads a key of GNOME's background settings with the real tool. XDG_CONFIG_HOME and the
    // backend must be the same as in run(), or it would read a different store from the one the
    // program wrote.
    QString gsettings(const QString &key)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("GSETTINGS_BACKEND", "keyfile");
        process.setProcessEnvironment(env);
        process.start("gsettings", {"get", "org.gnome.desktop.background", key});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // A file that cannot be opened gives the same empty result as an empty one; callers that care
    // must check for that.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Holds bin, config and data for the whole test class and is deleted with the test object.
    QTemporaryDir m_dir;
    QString m_program;
};

QTEST_MAIN(TstWallpaperCommandLine)
#include "tst_wallpapercommandline.moc"
