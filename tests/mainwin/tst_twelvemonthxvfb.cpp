// SPDX-License-Identifier: GPL-3.0-or-later
// A twelve-month calendar made only through the 12か月 window, on an X server of its own under a
// window manager, with the real pointer (XTEST through xdotool) and Qt's own print dialog: only
// a real window shows whether the drags land, the dialog prints and every control is on screen.
// The screen comes from SOLNEA_XVFB_SCREEN (1366x768 by default), the scale from QT_SCALE_FACTOR.
#include "mainwin/lookpanel.h"
#include "mainwin/monthbutton.h"
#include "mainwin/photostrip.h"
#include "mainwin/photostripview.h"
#include "mainwin/picturelistmodel.h"
#include "mainwin/printchoice.h"
#include "mainwin/twelvemonthwindow.h"
#include "mainwin/wallpagepreview.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/xvfbserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace solnea;
using testing::HarnessOptions;
using testing::MainWindowHarness;

namespace {

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The real pointer, through the server's XTEST, in device pixels. Each call starts once the one
// before has finished, for two xdotool processes started at once run in either order (a press
// after the moves meant for it); the window goes on handling its events meanwhile.
void pointer(const QStringList &steps)
{
    static QProcess *last = nullptr;
    if (last) {
        [[maybe_unused]] const bool ended
            = QTest::qWaitFor([] { return last->state() == QProcess::NotRunning; }, 20000);
        delete last;
    }
    last = new QProcess;
    last->start(QStringLiteral("xdotool"), steps);
    last->waitForStarted();
}

QPoint devicePoint(const QWidget &w, QPoint local)
{
    const QPoint global = w.mapToGlobal(local);
    const qreal ratio = w.devicePixelRatioF();
    return QPoint(qRound(global.x() * ratio), qRound(global.y() * ratio));
}

QStringList moveTo(const QPoint &p)
{
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
        QString::number(p.y())};
}

// Photos of their own colours and sizes, each a file of its own in the PDF.
void writePhotos(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        QImage photo(1800, 1200, QImage::Format_RGB32); // enough for A4 at 150 ppi
        photo.fill(QColor::fromHsv(i * 360 / count, 180, 200));
        QPainter painter(&photo);
        painter.fillRect(
            QRect(200 + i * 80, 200, 400, 600), QColor::fromHsv((i * 360 / count + 180) % 360, 200, 120));
        painter.end();
        photo.save(QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'))),
            "JPEG", 85);
    }
}

} // namespace

class TstTwelveMonthXvfb : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    PrintDialogChoice m_printDialog;

    static void shoot(QWidget &w, const QString &name)
    {
        const QString folder = qEnvironmentVariable("SOLNEA_SHOTS_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QString screen = qEnvironmentVariable("SOLNEA_XVFB_SCREEN", QStringLiteral("1366x768"));
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        w.grab().save(QDir(folder).filePath(QStringLiteral("%1-%2-x%3.png").arg(name, screen, scale)));
    }

    // A photo of the strip dragged with the real pointer onto a month; the drop is let go once
    // the month shows it will take it.
    static bool drag(const QWidget &from, QPoint at, MonthButton &onto, const QString &shot = {})
    {
        pointer(moveTo(devicePoint(from, at)) + QStringList {"mousedown", "1"});
        bool released = false;
        QTimer watch; // runs inside the drag's own event loop too
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!released && onto.dropHighlighted()) {
                released = true;
                if (!shot.isEmpty())
                    shoot(*onto.window(), shot);
                pointer({"mouseup", "1"});
            }
        });
        watch.start(20);
        const QPoint target = devicePoint(onto, onto.rect().center());
        pointer(moveTo(devicePoint(from, at) + QPoint(12, 12)) + moveTo((devicePoint(from, at) + target) / 2)
            + moveTo(target) + moveTo(target + QPoint(2, 2)) + moveTo(target + QPoint(3, 3)));
        const bool done
            = QTest::qWaitFor([&] { return released && !onto.dropHighlighted() && !onto.isDown(); }, 20000);
        // What a pointer left held would otherwise keep.
        if (!released)
            pointer({"mouseup", "1"});
        return done;
    }

    // Presses the window's print button and answers Qt's print dialog as set by answer (false:
    // cancelled) with Enter, its default button; the page count the dialog showed.
    static QString printThroughDialog(TwelveMonthWindow &w, const std::function<bool(QPrintDialog &)> &answer)
    {
        bool answered = false;
        QString offered;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog || answered || !dialog->isVisible()
                || !dialog->findChild<QComboBox *>(QStringLiteral("printers")))
                return;
            answered = true;
            offered = dialog->findChild<QLabel *>(QStringLiteral("printPageCount"))->text();
            if (answer(*dialog))
                QTest::keyClick(dialog, Qt::Key_Return);
            else
                dialog->reject();
        });
        watch.start(50);
        QTest::mouseClick(w.printButton, Qt::LeftButton);
        [[maybe_unused]] const bool asked = QTest::qWaitFor([&] { return answered; }, 20000);
        return offered;
    }

    // The test printer's PDF of a job, once written; empty before.
    static QString queuedPdf(const QString &job)
    {
        const QDir out(QStringLiteral(SOLNEA_CUPS_OUTPUT));
        const QStringList found = out.entryList({QStringLiteral("*job_%1.pdf").arg(job)}, QDir::Files);
        return found.isEmpty() ? QString() : out.filePath(found.first());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        QDir().mkpath(m_dir.filePath("photos"));
        writePhotos(m_dir.filePath("photos"), 12);
        QDir().mkpath(m_dir.filePath("program"));
    }

    void makesACalendarThroughTheWindow()
    {
        HarnessOptions options;
        options.primaryScreen = true;
        options.printChoice = &m_printDialog;
        MainWindowHarness h(m_dir.filePath("program"), options);
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));

        // Opened from the main window's button; it then stands on its own.
        auto *panel = h.form.findChild<LookPanel *>();
        QVERIFY(panel);
        QPushButton *open = panel->twelveMonthButton;
        QTest::mouseClick(open, Qt::LeftButton);
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QRect screen = w.screen()->availableGeometry();

        // Every control on the screen: the window, its strip and its commands; the rest reached by
        // its scroll area, which is on the screen too.
        // The window manager may take a while to frame it on a busy machine, and now and then
        // reports no frame at all (an empty frame geometry): then the window itself is checked.
        const auto outline = [&w] { return w.frameGeometry().isEmpty() ? w.geometry() : w.frameGeometry(); };
        QTRY_VERIFY2_WITH_TIMEOUT(screen.contains(outline()),
            qPrintable(QStringLiteral("%1 (%2, shown %3) in %4, at least %5")
                           .arg(text(w.frameGeometry()), text(w.geometry()))
                           .arg(w.isVisible())
                           .arg(text(screen), text(QRect(QPoint(), w.minimumSizeHint())))),
            20000);
        for (QWidget *c : w.findChildren<QWidget *>()) {
            if (!c->isVisible() || !(c->focusPolicy() & Qt::TabFocus)
                || w.scrollArea->widget()->isAncestorOf(c))
                continue;
            const QRect onScreen(c->mapToGlobal(QPoint(0, 0)), c->size());
            QVERIFY2(
                screen.contains(onScreen), qPrintable(c->objectName() + QLatin1Char(' ') + text(onScreen)));
        }
        QVERIFY(screen.contains(
            QRect(w.scrollArea->viewport()->mapToGlobal(QPoint(0, 0)), w.scrollArea->viewport()->size())));

        // The strip's folder, typed as a user would.
        PhotoStrip &strip = w.strip();
        QTest::mouseClick(strip.folderEdit(), Qt::LeftButton);
        strip.folderEdit()->selectAll();
        QTest::keyClicks(strip.folderEdit(), m_dir.filePath("photos"));
        QTest::keyClick(strip.folderEdit(), Qt::Key_Return);
        PhotoStripView &view = *strip.view();
        QTRY_COMPARE(view.model()->rowCount(), 12);
        QTRY_VERIFY(!strip.loading());

        // Two photos dragged onto months with the real pointer, then the rest given in turn.
        const auto cellOf
            = [&view](int row) { return view.visualRect(view.model()->index(row, 0)).center(); };
        const auto nameOf = [&w](int page) { return QFileInfo(w.assignment().pictureOf(page)).fileName(); };
        QVERIFY(drag(*view.viewport(), cellOf(0), *w.monthButtons[2]));
        QTRY_COMPARE(nameOf(2), QStringLiteral("photo01.jpg"));
        QVERIFY(drag(*view.viewport(), cellOf(1), *w.monthButtons[0], QStringLiteral("drop")));
        QTRY_COMPARE(nameOf(0), QStringLiteral("photo02.jpg"));
        // A month dragged onto another: the two change places.
        QVERIFY(drag(*w.monthButtons[2], w.monthButtons[2]->rect().center(), *w.monthButtons[0]));
        QTRY_COMPARE(nameOf(0), QStringLiteral("photo01.jpg"));
        QCOMPARE(nameOf(2), QStringLiteral("photo02.jpg"));
        // The other ten by the keyboard: a month chosen, a photo marked, Enter.
        int row = 2;
        for (int page = 0; page < 12; ++page) {
            if (!w.assignment().pictureOf(page).isEmpty())
                continue;
            w.monthButtons[std::size_t(page)]->click();
            view.setCurrentIndex(view.model()->index(row++, 0));
            QTest::keyClick(&view, Qt::Key_Return);
        }
        QVERIFY(w.assignment().complete());

        // January's photo moved in its frame with the real pointer: press on the page's photo,
        // drag, let go.
        w.monthButtons[0]->click();
        WallPagePreview &page = *w.pagePreview;
        QTRY_VERIFY(!page.page().photos.empty() && !page.page().photos[0].picture.isNull());
        const QPoint grab = page.rect().center() - QPoint(0, page.height() / 4);
        pointer(moveTo(devicePoint(page, grab)) + QStringList {"mousedown", "1"}
            + moveTo(devicePoint(page, grab) + QPoint(-40, -30))
            + moveTo(devicePoint(page, grab) + QPoint(-80, -60)) + QStringList {"mouseup", "1"});
        QTRY_VERIFY2(w.cropOf(0).has_value(), "the drag moved no crop"); // none until dragged
        const std::optional<QPointF> januaryCrop = w.cropOf(0);

        // The title, the cover with it, and the document saved.
        QTest::mouseClick(w.titleEdit, Qt::LeftButton);
        // Japanese comes as an input method commits it.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("わが家のカレンダー"));
        QCoreApplication::sendEvent(w.titleEdit, &typed);
        QCOMPARE(w.titleEdit->text(), QStringLiteral("わが家のカレンダー"));
        w.coverBox->setChecked(true);
        h.saveDialog.answers << m_dir.filePath("family.solnea-calendar");
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(QFileInfo::exists(m_dir.filePath("family.solnea-calendar")));
        QVERIFY(!w.isWindowModified());
        // Each month's picture decoded for its button before the window is looked at.
        QTRY_VERIFY(std::all_of(w.monthButtons.begin(), w.monthButtons.end(),
            [](MonthButton *b) { return !b->icon().isNull(); }));
        shoot(w, QStringLiteral("editor"));

        // Opened again after a new, empty document: every month's photo, the crop and the title
        // come back.
        QStringList months;
        for (int m = 0; m < 12; ++m)
            months << w.assignment().pictureOf(m);
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(w.assignment().pictureOf(0).isEmpty());
        h.saveDialog.answers << m_dir.filePath("family.solnea-calendar");
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE(w.assignment().pictureOf(11), months[11]);
        for (int m = 0; m < 12; ++m)
            QCOMPARE(w.assignment().pictureOf(m), months[m]);
        QCOMPARE(w.cropOf(0), januaryCrop);
        QCOMPARE(w.titleEdit->text(), QStringLiteral("わが家のカレンダー"));
        QVERIFY(w.coverBox->isChecked());
        QVERIFY(!w.isWindowModified());

        // Printed through Qt's print dialog, into a file: the same job as to a printer.
        const QString pdf = m_dir.filePath("family.pdf");
        const QString offered = printThroughDialog(w, [&pdf](QPrintDialog &dialog) {
            shoot(dialog, QStringLiteral("print-dialog"));
            dialog.findChild<QCheckBox *>(QStringLiteral("printOverviewBox"))->setChecked(false);
            auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
            printers->setCurrentIndex(printers->count() - 1); // the file, after the printers
            dialog.findChild<QLineEdit *>(QStringLiteral("filename"))->setText(pdf);
            return true;
        });
        QVERIFY2(offered.contains(QStringLiteral("13 ページ")), qPrintable(offered)); // cover and months
        QTRY_VERIFY_WITH_TIMEOUT(
            w.statusLabel->text().contains(QStringLiteral("ページを保存しました")), 60000);
        QCOMPARE(w.statusLabel->text(), QStringLiteral("family.pdf に 13 ページを保存しました。"));
        shoot(w, QStringLiteral("printed"));
        const QString info = run("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+13\\n")), qPrintable(info));
        const QString text = run("pdftotext", {pdf, "-"});
        QVERIFY2(text.contains(QStringLiteral("わが家のカレンダー")), qPrintable(text.left(400)));
        const QStringList images = run("pdfimages", {"-list", pdf}).split(u'\n', Qt::SkipEmptyParts);
        // Two header lines, then each month's photo once and the cover's, which shows January's
        // photo whole.
        QCOMPARE(images.size() - 2, 13);

        // And to the test server's PDF queue, the dialog's first choice there: the window says
        // what it sent, and the queue's PDF has the pages.
        bool queued = false;
        printThroughDialog(w, [&queued](QPrintDialog &dialog) {
            queued = dialog.findChild<QComboBox *>(QStringLiteral("printers"))->currentText()
                == QLatin1String("solnea-pdf");
            return queued;
        });
        if (!queued)
            QSKIP("no test printer (run tools/cups-test-printer.sh start as root)");
        const QRegularExpression sent(
            QStringLiteral("^プリンター solnea-pdf に 13 ページを送りました（ジョブ (\\d+)）$"));
        QTRY_VERIFY_WITH_TIMEOUT(sent.match(w.statusLabel->text()).hasMatch(), 60000);
        const QString job = sent.match(w.statusLabel->text()).captured(1);
        QString printed;
        QTRY_VERIFY_WITH_TIMEOUT(!(printed = queuedPdf(job)).isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(
            run("pdfinfo", {printed}).contains(QRegularExpression("Pages:\\s+13\\n")), 30000);
    }
};

int main(int argc, char **argv)
{
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop", "pdfinfo", "pdftotext", "pdfimages"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            std::fprintf(stderr, "SKIP: %s is not installed\n", tool);
            return 77;
        }
    }
    const QStringList size
        = qEnvironmentVariable("SOLNEA_XVFB_SCREEN", QStringLiteral("1366x768")).split(u'x');
    solnea::testing::XvfbServer server;
    if (size.size() != 2 || !server.start(QSize(size[0].toInt(), size[1].toInt())))
        return 1;
    QProcess windowManager;
    windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager.start("openbox", {"--sm-disable"});
    for (int i = 0; i < 100 && !run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
         ++i)
        QThread::msleep(50);
    const int result = solnea::testing::runTests<QApplication, TstTwelveMonthXvfb>(argc, argv);
    windowManager.terminate();
    windowManager.waitForFinished(3000);
    return result;
}

#include "tst_twelvemonthxvfb.moc"
