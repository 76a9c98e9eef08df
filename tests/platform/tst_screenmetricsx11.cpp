// SPDX-License-Identifier: GPL-3.0-or-later
// The monitors of a real X server as the wallpaper covers them: two RandR monitors of one Xvfb
// screen, a window manager's margins standing for panels, the program started after it as it is
// on a desktop.
#include "tests/support/xvfbserver.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using solnea::testing::XvfbServer;

namespace {

// The smaller monitor on the right, bottoms aligned.
const QRect primaryMonitor(0, 0, 1920, 1080);
const QRect secondMonitor(1920, 312, 1366, 768);

} // namespace

class TstScreenMetricsX11 : public QObject
{
    Q_OBJECT

private slots:
    // Qt gives each of several screens its whole geometry; the window manager's free area, one box
    // over the whole root window, is taken off each monitor where it cuts it. All in device
    // pixels, the root window's, whatever QT_SCALE_FACTOR.
    void monitorsLessPanels_data()
    {
        QTest::addColumn<QMargins>(
            "margins"); // openbox's, at the root window's edges; none: no window manager
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QRect>("primary"); // available, relative to the monitor
        QTest::addColumn<QRect>("second");
        const QRect wholePrimary({0, 0}, primaryMonitor.size());
        const QRect wholeSecond({0, 0}, secondMonitor.size());
        for (const QString &scale : {QString(), QStringLiteral("2")}) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s%s", name, scale.isEmpty() ? "" : " at scale 2");
            };
            row("no window manager") << QMargins() << scale << wholePrimary << wholeSecond;
            row("top") << QMargins(0, 30, 0, 0) << scale << QRect(0, 30, 1920, 1050) << wholeSecond;
            row("bottom") << QMargins(0, 0, 0, 40) << scale << QRect(0, 0, 1920, 1040)
                          << QRect(0, 0, 1366, 728);
            row("left") << QMargins(50, 0, 0, 0) << scale << QRect(50, 0, 1870, 1080) << wholeSecond;
            row("right") << QMargins(0, 0, 60, 0) << scale << wholePrimary << QRect(0, 0, 1306, 768);
        }
    }

    void monitorsLessPanels()
    {
        QFETCH(QMargins, margins);
        QFETCH(QString, scale);
        QFETCH(QRect, primary);
        QFETCH(QRect, second);
        const QString openbox = QStandardPaths::findExecutable("openbox");
        const QString xprop = QStandardPaths::findExecutable("xprop");
        if (QStandardPaths::findExecutable("Xvfb").isEmpty()
            || QStandardPaths::findExecutable("xrandr").isEmpty())
            QSKIP("Xvfb or xrandr is not installed");
        if (!margins.isNull() && (openbox.isEmpty() || xprop.isEmpty()))
            QSKIP("openbox or xprop is not installed");
        XvfbServer server;
        QVERIFY(server.startWithMonitors({{"DP-1", primaryMonitor, true}, {"HDMI-2", secondMonitor, false}}));

        QTemporaryDir dir;
        QProcess wm;
        if (!margins.isNull()) {
            QFile rc(dir.filePath("rc.xml"));
            QVERIFY(rc.open(QIODevice::WriteOnly));
            rc.write(
                QStringLiteral("<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
                               "<margins><top>%1</top><bottom>%2</bottom><left>%3</left><right>%4</right>"
                               "</margins></openbox_config>\n")
                    .arg(margins.top())
                    .arg(margins.bottom())
                    .arg(margins.left())
                    .arg(margins.right())
                    .toUtf8());
            rc.close();
            wm.start(openbox, {"--config-file", rc.fileName()});
            QVERIFY(wm.waitForStarted());
            // Until the window manager has said what it leaves free.
            const QRect free = QRect(0, 0, 3286, 1080) - margins;
            const QString expected = QStringLiteral("_NET_WORKAREA(CARDINAL) = %1, %2, %3, %4")
                                         .arg(free.x())
                                         .arg(free.y())
                                         .arg(free.width())
                                         .arg(free.height());
            QTRY_VERIFY_WITH_TIMEOUT(run(xprop, {"-root", "_NET_WORKAREA"}).startsWith(expected), 20000);
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        if (!scale.isEmpty())
            env.insert("QT_SCALE_FACTOR", scale);
        const QStringList lines = run(SOLNEA_SCREEN_AREAS, {}, env).split(u'\n', Qt::SkipEmptyParts);
        const double ratio = scale.isEmpty() ? 1 : 2;
        const auto line
            = [&](const char *name, const QRect &geometry, const QRect &available, bool isPrimary) {
                  return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
                      .arg(QLatin1String(name))
                      .arg(geometry.x())
                      .arg(geometry.y())
                      .arg(geometry.width())
                      .arg(geometry.height())
                      .arg(available.x())
                      .arg(available.y())
                      .arg(available.width())
                      .arg(available.height())
                      .arg(ratio)
                      .arg(int(isPrimary));
              };
        QCOMPARE(lines,
            (QStringList {
                line("DP-1", primaryMonitor, primary, true), line("HDMI-2", secondMonitor, second, false)}));
        if (wm.state() != QProcess::NotRunning) {
            wm.terminate();
            QVERIFY(wm.waitForFinished(10000));
        }
    }

private:
    static QString run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

QTEST_GUILESS_MAIN(TstScreenMetricsX11)
#include "tst_screenmetricsx11.moc"
