// Starts the program as a user would, on its own X server, and looks at the screen.
#include "mainwindow.h"
#include "mainwindowharness.h"
#include "messagesink.h"
#include "picturedecoder.h"
#include "previewwindow.h"
#include "previewwindowslot.h"
#include "programfolder.h"
#include "programstate.h"
#include "qtprinter.h"
#include "screenmetrics.h"
#include "volumes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

namespace {

QProcess *g_server = nullptr;

QImage screenshot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

bool reddish(QRgb c)
{
    return qRed(c) > 90 && qGreen(c) < 70 && qBlue(c) < 70;
}

QRect litArea(const QImage &shot)
{
    QRect box;
    for (int y = 0; y < shot.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if ((line[x] & 0xFFFFFF) != 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TstXvfbWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowWithThumbnails()
    {
        QProcess program;
        program.setWorkingDirectory(QDir::tempPath());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        const QTemporaryDir config; // no folder remembered from another run
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_CACHE_HOME", config.filePath("cache")); // thumbnails not in the user's cache
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(SOLNEA_EXECUTABLE), {});
        QVERIFY(program.waitForStarted());

        QImage shot;
        QRect window;
        for (int i = 0; i < 100 && window.size() != QSize(668, 424); ++i) {
            QThread::msleep(100);
            shot = screenshot();
            window = litArea(shot);
        }
        shot.save(QDir::current().filePath("xvfb-window.png"));
        program.kill();
        program.waitForFinished();

        // No window manager: the window is exactly its client area, centred on the 1280 x 1024 screen.
        QCOMPARE(window.size(), QSize(668, 424));
        QVERIFY(qAbs(window.center().x() - 640) <= 1 && qAbs(window.center().y() - 512) <= 1);

        // The samples beside the program: four pictures and a damaged one, so four cells are painted.
        const QPoint pictureArea = window.topLeft() + QPoint(184, 56);
        const QRgb base = shot.pixel(pictureArea + QPoint(300, 300));
        for (int k = 0; k < 5; ++k) {
            const QPoint centre = pictureArea + QPoint(10 + 60 * k + 25, 10 + 25);
            if (k < 4)
                QVERIFY2(shot.pixel(centre) != base, qPrintable(QStringLiteral("cell %1 is empty").arg(k)));
            else
                QCOMPARE(shot.pixel(centre), base);
        }
    }

    // The preview in a real window, each layout, driven from a main window in this process.
    void previewWindows_data()
    {
        QTest::addColumn<bool>("year");
        QTest::newRow("year") << true;
        QTest::newRow("month") << false;
    }

    void previewWindows()
    {
        QFETCH(bool, year);
        using namespace solnea;
        testing::MainWindowHarness h(QStringLiteral(SOLNEA_SAMPLES_DIR), {QDate(2026, 1, 15), {}, true});
        MainWindow &form = h.form;
        PreviewWindowSlot &preview = h.preview;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.chooseThumbnail(0, MainWindow::ClickOrigin::User); // the landscape sample
        h.settle();
        if (!year)
            form.monthLayoutOption->click();

        QImage shot;
        QRect frame;
        QPoint inner;
        int scaleHeight = 0;
        QTimer::singleShot(0, this, [&] {
            PreviewWindow *f = preview.existing();
            QVERIFY(QTest::qWaitForWindowExposed(f));
            QTest::qWait(300);
            shot = screenshot();
            frame = f->frameGeometry();
            inner = f->mapToGlobal(QPoint(0, f->height() - f->innerHeight()));
            scaleHeight = f->innerHeight();
            f->close();
        });
        form.previewButton->click();
        shot.save(QDir::current().filePath(year ? "xvfb-year.png" : "xvfb-month.png"));

        QCOMPARE(frame.topLeft(), QPoint(0, 0));
        QCOMPARE(frame.width(), 1280);
        QCOMPARE(frame.height(), 1024 - 27); // 400 twips less than the screen
        // The circle round 1 January 2026 (元日, a Thursday): its ring left of the number.
        int red = 0;
        if (year) {
            const QPoint day1 = inner + QPoint(33 * 4, 56);
            for (int dy = 0; dy <= 12; ++dy)
                red += reddish(shot.pixel(day1 + QPoint(4 - 9, dy)));
        } else {
            const QPoint day1 = inner + QPoint(qRound(1280.0 * 9 / 15), scaleHeight - 170 + 2 * 17);
            for (int dx = -12; dx <= 12; ++dx)
                for (int dy = -4; dy <= 20; ++dy)
                    red += reddish(shot.pixel(day1 + QPoint(dx, dy)));
        }
        QVERIFY2(red > 0, "no red circle round New Year's Day");
    }
};

int main(int argc, char **argv)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
        std::fprintf(stderr, "SKIP: Xvfb is not installed\n");
        return 77;
    }
    int display = 0;
    for (display = 90; display < 140; ++display) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            break;
    }
    QProcess server;
    server.start(
        xvfb, {QStringLiteral(":%1").arg(display), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!server.waitForStarted()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    g_server = &server;
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
    for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
        QThread::msleep(50);
    qputenv("DISPLAY", QStringLiteral(":%1").arg(display).toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");

    int result = 1;
    {
        QApplication app(argc, argv);
        TstXvfbWindow test;
        result = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    server.waitForFinished(3000);
    return result;
}

#include "tst_xvfbwindow.moc"
