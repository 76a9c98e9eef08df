// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program as a user would, on its own X server, and looks at the screen.
#include "mainwin/mainwindow.h"
#include "mainwin/picturelistmodel.h"
#include "platform/messagesink.h"
#include "platform/picturedecoder.h"
#include "platform/programfolder.h"
#include "platform/qtprinter.h"
#include "platform/screenmetrics.h"
#include "platform/volumes.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/screenshot.h"
#include "tests/support/xvfbserver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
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

namespace {

using solnea::testing::litArea;
using solnea::testing::screenshot;

bool reddish(QRgb c)
{
    return qRed(c) > 90 && qGreen(c) < 70 && qBlue(c) < 70;
}

// Where the started program's window stands and what its grid shows, at one moment.
struct StartedWindow {
    QImage shot;
    QRect window;

    bool placed() const { return window.size() == QSize(668, 424); }
    QPoint pictureArea() const { return window.topLeft() + QPoint(184, 56); }
    QRgb base() const { return shot.pixel(pictureArea() + QPoint(300, 300)); }
    QRgb cellCentre(int k) const { return shot.pixel(pictureArea() + QPoint(10 + 60 * k + 25, 10 + 25)); }
    // The samples beside the program: four pictures and a damaged one, first by name, so five
    // cells are painted, the first as a grey tile.
    bool cellsAsRead() const
    {
        for (int k = 0; k < 5; ++k) {
            if (cellCentre(k) == base())
                return false;
        }
        return greyedFirst();
    }
    bool greyedFirst() const
    {
        return shot.pixel(pictureArea() + QPoint(10 + 3, 10 + 3)) == qRgb(0xc8, 0xc8, 0xc8);
    }
    // The strip under the grid, where the reading progress shows, is plain once all is read.
    bool progressGone() const
    {
        const QRect strip(window.left() + 184, window.top() + 410, 320, 14);
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            for (int x = strip.left(); x <= strip.right(); ++x) {
                if (shot.pixel(x, y) != shot.pixel(strip.topLeft()))
                    return false;
            }
        }
        return true;
    }
};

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

        // The thumbnails are read in the background: look until all are in, however slow the machine.
        StartedWindow seen;
        QDeadlineTimer deadline(30000);
        do {
            QThread::msleep(100);
            seen.shot = screenshot();
            seen.window = litArea(seen.shot);
        } while (!(seen.placed() && seen.progressGone() && seen.cellsAsRead()) && !deadline.hasExpired());
        seen.shot.save(QDir::current().filePath("xvfb-window.png"));
        program.kill();
        program.waitForFinished();

        // No window manager: the window is exactly its client area, centred on the 1280 x 1024 screen.
        QCOMPARE(seen.window.size(), QSize(668, 424));
        QVERIFY(qAbs(seen.window.center().x() - 640) <= 1 && qAbs(seen.window.center().y() - 512) <= 1);
        QVERIFY2(seen.progressGone(), "the reading progress still shows");
        for (int k = 0; k < 5; ++k)
            QVERIFY2(
                seen.cellCentre(k) != seen.base(), qPrintable(QStringLiteral("cell %1 is empty").arg(k)));
        QVERIFY2(seen.greyedFirst(), "the damaged sample is not greyed");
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
        // The landscape sample; the damaged one before it is greyed and cannot be chosen.
        form.chooseThumbnail(form.pictures().rowOfPath(QDir(form.folder()).filePath("sample-landscape.jpg")),
            MainWindow::ClickOrigin::User);
        h.settle();
        if (!year)
            testing::control<QRadioButton>(form, "monthLayoutOption")->click();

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
        testing::control<QPushButton>(form, "previewButton")->click();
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
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) {
        std::fprintf(stderr, "SKIP: Xvfb is not installed\n");
        return 77;
    }
    solnea::testing::XvfbServer server;
    if (!server.start(QSize(1280, 1024)))
        return 1;
    return solnea::testing::runTests<QApplication, TstXvfbWindow>(argc, argv);
}

#include "tst_xvfbwindow.moc"
