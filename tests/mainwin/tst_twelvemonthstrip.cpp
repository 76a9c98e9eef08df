// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve-month window on its own: its photo strip, photos and months dragged onto months,
// its keys, and printing through a choice that says what it sent.
#include "mainwin/monthbutton.h"
#include "mainwin/photostrip.h"
#include "mainwin/photostripview.h"
#include "mainwin/picturedrag.h"
#include "mainwin/picturelistmodel.h"
#include "mainwin/twelvemonthwindow.h"
#include "mainwin/wallpagepreview.h"
#include "tests/support/heldpicturedecoder.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/picturefolder.h"
#include "tests/support/recordingprinter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace solnea;
using testing::HarnessOptions;
using testing::MainWindowHarness;

namespace {

// What a drop brings: files (by name in the test folder) or a month's own picture.
struct Dropped {
    QStringList files;
    int fromMonth = -1;
};

// The twelve months' picture names, "" for none.
QStringList monthFiles(const TwelveMonthWindow &w)
{
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QFileInfo(w.assignment().pictureOf(i)).fileName();
    return names;
}

QStringList months(std::initializer_list<std::pair<int, const char *>> given)
{
    QStringList names(12);
    for (const auto &[page, name] : given)
        names[page] = QLatin1String(name);
    return names;
}

// A drag entering the month and dropped on it, as Qt delivers them; false when the month did not
// take it or showed no highlight meanwhile.
template<class Target> bool dropOn(Target &month, QMimeData &data)
{
    const QPoint centre = month.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&month, &enter);
    if (!enter.isAccepted())
        return false;
    const bool shown = month.dropHighlighted();
    QDropEvent drop(QPointF(centre), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&month, &drop);
    return shown && drop.isAccepted() && !month.dropHighlighted();
}

} // namespace

Q_DECLARE_METATYPE(Dropped)

class TstTwelveMonthStrip : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static TwelveMonthWindow &openWindow(MainWindowHarness &h)
    {
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.resize(1300, 720);
        w.show();
        // Checked by each test through what the strip shows.
        [[maybe_unused]] const bool listed
            = QTest::qWaitFor([&w] { return !w.strip().folder().isEmpty() && !w.strip().loading(); });
        return w;
    }

    static void fillAll(TwelveMonthWindow &w, const QString &picture)
    {
        QStringList files;
        for (int i = 0; i < 12; ++i)
            files << picture;
        w.dropPictures(0, files);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        testing::writePictures(m_dir.path(), {"a.jpg", "b.jpg", "c.jpg"}, 64, 48);
        QFile broken(path("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a picture") > 0);
    }

    // The strip shows the main window's folder on opening, then a folder of its own, through the
    // grid's loader and model; Enter gives the marked photo to the month selected.
    void stripListsItsOwnFolder()
    {
        QTemporaryDir other;
        testing::writePictures(other.path(), {"x.jpg", "y.jpg"}, 40, 30);
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = openWindow(h);
        PhotoStrip &strip = w.strip();
        QCOMPARE(strip.folder(), QDir(h.form.folder()).absolutePath());
        QCOMPARE(strip.view()->model()->rowCount(), 4); // the broken file keeps its place, greyed

        // A greyed photo is refused, with why, in the status line; the month stays empty.
        const QModelIndexList broken = strip.view()->model()->match(strip.view()->model()->index(0, 0),
            PictureListModel::PathRole, QDir(strip.folder()).filePath("broken.jpg"), 1, Qt::MatchExactly);
        QCOMPARE(broken.size(), 1);
        QCOMPARE(broken[0].data(PictureListModel::StateRole).toInt(),
            int(PictureListModel::ThumbnailState::Unreadable));
        w.monthButtons[2]->click();
        strip.view()->setCurrentIndex(broken[0]);
        QTest::keyClick(strip.view(), Qt::Key_Return);
        QVERIFY(w.assignment().pictureOf(2).isEmpty());
        QVERIFY2(w.statusLabel->text().contains(QStringLiteral("壊れているか")),
            qPrintable(w.statusLabel->text()));
        QVERIFY(h.messages.messages.isEmpty());

        strip.folderEdit()->setText(other.path());
        QTest::keyClick(strip.folderEdit(), Qt::Key_Return);
        QTRY_COMPARE(strip.view()->model()->rowCount(), 2);
        QTRY_VERIFY(!strip.loading());
        QCOMPARE(h.form.folder(), QDir(m_dir.path()).absolutePath()); // the main grid stays

        w.monthButtons[4]->click();
        strip.view()->setCurrentIndex(strip.view()->model()->index(1, 0));
        QTest::keyClick(strip.view(), Qt::Key_Return);
        QCOMPARE(QFileInfo(w.assignment().pictureOf(4)).fileName(), QStringLiteral("y.jpg"));
        QCOMPARE(strip.view()->model()->index(1, 0).data(PictureListModel::MonthsRole).toString(),
            QStringLiteral("5月"));

        // A folder that is not there is said so, and the strip keeps the one it shows.
        strip.folderEdit()->setText(path("gone"));
        QTest::keyClick(strip.folderEdit(), Qt::Key_Return);
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(h.messages.messages[0].text.contains(QStringLiteral("開けません")));
        QCOMPARE(strip.folder(), QDir(other.path()).absolutePath());

        // The main window's grid still gives its clicks to the months.
        w.monthButtons[7]->click();
        h.form.chooseThumbnail(h.form.pictures().rowOfPath(QDir(h.form.folder()).filePath("c.jpg")),
            MainWindow::ClickOrigin::User);
        h.settle();
        QCOMPARE(QFileInfo(w.assignment().pictureOf(7)).fileName(), QStringLiteral("c.jpg"));
    }

    void dropsOnMonths_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<Dropped>("dropped");
        QTest::addColumn<int>("onto");
        QTest::addColumn<QStringList>("after"); // empty: the month refuses the drag
        QTest::addColumn<bool>("told"); // a message names an unreadable file

        const QStringList none = months({});
        QTest::newRow("a photo from the strip")
            << none << Dropped {{"b.jpg"}} << 3 << months({{3, "b.jpg"}}) << false;
        QTest::newRow("a photo over another")
            << months({{3, "a.jpg"}}) << Dropped {{"b.jpg"}} << 3 << months({{3, "b.jpg"}}) << false;
        QTest::newRow("files from a file manager fill the next months")
            << months({{11, "c.jpg"}}) << Dropped {{"a.jpg", "b.jpg"}} << 9
            << months({{9, "a.jpg"}, {10, "b.jpg"}, {11, "c.jpg"}}) << false;
        QTest::newRow("more files than months are left")
            << none << Dropped {{"a.jpg", "b.jpg", "c.jpg"}} << 11 << months({{11, "a.jpg"}}) << false;
        QTest::newRow("a month onto another swaps them")
            << months({{0, "a.jpg"}, {5, "b.jpg"}}) << Dropped {{}, 0} << 5
            << months({{0, "b.jpg"}, {5, "a.jpg"}}) << false;
        QTest::newRow("a month onto an empty one moves it")
            << months({{0, "a.jpg"}}) << Dropped {{}, 0} << 2 << months({{2, "a.jpg"}}) << false;
        QTest::newRow("a month onto itself is refused")
            << months({{0, "a.jpg"}}) << Dropped {{}, 0} << 0 << QStringList() << false;
        QTest::newRow("an unreadable file is named, nothing changes")
            << months({{1, "a.jpg"}}) << Dropped {{"broken.jpg"}} << 1 << months({{1, "a.jpg"}}) << true;
        QTest::newRow("a good file beside a broken one is taken")
            << none << Dropped {{"broken.jpg", "c.jpg"}} << 6 << months({{6, "c.jpg"}}) << true;
    }

    // Each drop is one step to take back, and a swap takes each month's crop along.
    void dropsOnMonths()
    {
        QFETCH(QStringList, before);
        QFETCH(Dropped, dropped);
        QFETCH(int, onto);
        QFETCH(QStringList, after);
        QFETCH(bool, told);
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = openWindow(h);
        for (int i = 0; i < 12; ++i) {
            if (!before[i].isEmpty())
                w.dropPictures(i, {path(before[i])});
        }
        if (dropped.fromMonth >= 0) {
            // The month's photo moved inside its frame: the place goes with it.
            w.selectMonth(dropped.fromMonth);
            emit w.pagePreview->cropMoved(QPointF(0.2, 0.5));
        }
        w.undoStack().setClean();
        const int steps = w.undoStack().count();
        const std::optional<QPointF> crop = w.cropOf(dropped.fromMonth < 0 ? 0 : dropped.fromMonth);

        // A file manager's drop is a text/uri-list, as the strip's own.
        std::unique_ptr<QMimeData> data(dropped.fromMonth >= 0
                ? pictureDragData(w.assignment().pictureOf(dropped.fromMonth), dropped.fromMonth)
                : new QMimeData);
        if (dropped.fromMonth < 0) {
            QList<QUrl> urls;
            for (const QString &name : dropped.files)
                urls << QUrl::fromLocalFile(path(name));
            data->setUrls(urls);
        }
        const bool taken = dropOn(*w.monthButtons[std::size_t(onto)], *data);
        QCOMPARE(taken, !after.isEmpty());
        if (after.isEmpty()) {
            QCOMPARE(monthFiles(w), before);
            return;
        }
        QCOMPARE(monthFiles(w), after);
        QCOMPARE(h.messages.messages.size(), told ? 1 : 0);
        if (told)
            QVERIFY(h.messages.messages[0].reason.contains(path("broken.jpg")));
        const bool changed = after != before;
        QCOMPARE(w.undoStack().count(), steps + (changed ? 1 : 0));
        QCOMPARE(w.isWindowModified(), changed);
        if (dropped.fromMonth >= 0) {
            QCOMPARE(w.cropOf(onto), crop);
            QCOMPARE(
                w.cropOf(dropped.fromMonth), std::optional<QPointF>()); // the other month's: never dragged
        }
        if (changed) {
            w.undo();
            QCOMPARE(monthFiles(w), before);
            QCOMPARE(w.cropOf(dropped.fromMonth < 0 ? 0 : dropped.fromMonth), crop);
        }
    }

    // The page as it prints takes a photo for the month it shows, with the same highlight; a
    // month dragged onto it has nothing to swap with.
    void dropOnThePage()
    {
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = openWindow(h);
        w.dropPictures(2, {path("a.jpg")});
        w.selectMonth(6);
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(path("b.jpg"))});
        QVERIFY(dropOn(*w.pagePreview, files));
        QCOMPARE(monthFiles(w), months({{2, "a.jpg"}, {6, "b.jpg"}}));
        std::unique_ptr<QMimeData> month(pictureDragData(path("a.jpg"), 2));
        QVERIFY(!dropOn(*w.pagePreview, *month));
        QCOMPARE(monthFiles(w), months({{2, "a.jpg"}, {6, "b.jpg"}}));
    }

    // The arrow keys walk the months as they stand (four to a row), Delete takes a picture off
    // as a step to undo, Enter and Ctrl+P open the print choice, Escape closes and asks first.
    void keyboard()
    {
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = openWindow(h);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.selectMonth(0);
        const auto key = [&w](Qt::Key k, Qt::KeyboardModifiers m = {}) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, k, m);
        };
        const auto at = [&w] { return w.assignment().cursor(); };
        key(Qt::Key_Right);
        QCOMPARE(at(), 1);
        key(Qt::Key_Down);
        QCOMPARE(at(), 5);
        key(Qt::Key_Down);
        key(Qt::Key_Down); // past the last row: stays
        QCOMPARE(at(), 9);
        key(Qt::Key_Left);
        key(Qt::Key_Left); // past the first column: stays
        QCOMPARE(at(), 8);
        QCOMPARE(QApplication::focusWidget(), w.monthButtons[8]);

        w.dropPictures(8, {path("a.jpg")});
        w.selectMonth(8);
        key(Qt::Key_Delete);
        QVERIFY(w.assignment().pictureOf(8).isEmpty());
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(QFileInfo(w.assignment().pictureOf(8)).fileName(), QStringLiteral("a.jpg"));

        fillAll(w, path("a.jpg"));
        // Under GNOME's theme a combo box opens on Return, as GTK's own do: that is the desktop's way.
        const bool buttonsTakeReturn = qEnvironmentVariableIsSet("SOLNEA_BUTTONS_TAKE_RETURN");
        if (buttonsTakeReturn) {
            // The fault the check box case guards against is there: a plain check box takes Return.
            QWidget plain;
            auto *box = new QCheckBox(QStringLiteral("x"), &plain);
            plain.show();
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(box->isChecked());
            key(Qt::Key_P, Qt::ControlModifier);
        } else {
            w.styleBox->setFocus();
            key(Qt::Key_Return);
        }
        QTRY_COMPARE(h.printChoice.offered.size(), 1); // the default button, 印刷…
        key(Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(h.printChoice.offered.size(), 2);
        // Enter on a check box presses the default button too, and leaves the box as it was.
        w.coverBox->setFocus();
        key(Qt::Key_Return);
        QTRY_COMPARE(h.printChoice.offered.size(), 3);
        QVERIFY(!w.coverBox->isChecked());
        QCOMPARE(w.statusLabel->text(), QStringLiteral("印刷を取りやめました。"));

        key(Qt::Key_Escape);
        QCOMPARE(h.unsavedQuestion.asked.size(), 1); // unsaved: asked, and キャンセル keeps it
        QVERIFY(w.isVisible());
    }

    // Tab goes from the top left to the bottom right, and every control has its mnemonic, each
    // letter once.
    void tabOrderAndMnemonics()
    {
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = openWindow(h);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.dropPictures(0, {path("a.jpg")}); // 元に戻す has something to undo
        w.strip().folderEdit()->setFocus(Qt::TabFocusReason);
        QStringList order;
        for (int k = 0; k < 60; ++k) {
            QWidget *focus = QApplication::focusWidget();
            const QString name
                = qobject_cast<MonthButton *>(focus) ? QStringLiteral("month") : focus->objectName();
            if (k > 0 && name == QLatin1String("stripFolderEdit"))
                break;
            if (order.isEmpty() || order.last() != name)
                order << name;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(order,
            QStringList({"stripFolderEdit", "stripBrowseButton", "photoStrip", "yearBox", "startMonthBox",
                "titleEdit", "coverBox", "coverPhotoButton", "month", "styleBox", "paperBox",
                "orientationBox", "weekStartBox", "bleedBox", "hangingBox", "printShopBox", "undoButton",
                "allButton", "openButton", "saveButton", "printButton", "pdfButton"}));
        // And each control after the one before it, in rows from the top: never above and left.
        QWidget *before = nullptr;
        for (QWidget *c = w.strip().folderEdit(); c != w.pdfButton; c = c->nextInFocusChain()) {
            if (!(c->focusPolicy() & Qt::TabFocus) || !c->isVisible() || !c->isEnabled()
                || !w.isAncestorOf(c))
                continue;
            if (before && !w.strip().isAncestorOf(c) && !w.strip().isAncestorOf(before)) {
                const QPoint a = before->mapTo(&w, QPoint(0, 0));
                const QPoint b = c->mapTo(&w, QPoint(0, 0));
                const bool sameRow = qAbs(a.y() - b.y()) < before->height() / 2;
                QVERIFY2(sameRow ? b.x() > a.x() : b.y() > a.y(),
                    qPrintable(before->objectName() + " → " + c->objectName()));
            }
            before = c;
        }

        QMap<QChar, QString> letters;
        const auto mnemonic = [&letters](const QString &text) {
            const qsizetype at = text.indexOf(u'&');
            QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(text));
            const QChar letter = text[at + 1].toUpper();
            QVERIFY2(
                !letters.contains(letter), qPrintable(text + QStringLiteral(" / ") + letters.value(letter)));
            letters.insert(letter, text);
        };
        for (QAbstractButton *b : w.findChildren<QAbstractButton *>()) {
            if (!qobject_cast<MonthButton *>(b) && b->isVisible() && !b->text().isEmpty())
                mnemonic(b->text());
        }
        for (QLabel *l : w.findChildren<QLabel *>()) {
            if (l->buddy())
                mnemonic(l->text());
        }
        // Every control that takes input is named by a label with its letter, or has its own.
        for (QWidget *c : w.findChildren<QWidget *>()) {
            if ((qobject_cast<QComboBox *>(c) || qobject_cast<QAbstractSpinBox *>(c)
                    || qobject_cast<QLineEdit *>(c))
                && c->isVisible() && !qobject_cast<QAbstractSpinBox *>(c->parentWidget())) {
                bool named = false;
                for (QLabel *l : w.findChildren<QLabel *>())
                    named |= l->buddy() == c;
                QVERIFY2(named, qPrintable(c->objectName()));
            }
        }
    }

    // 印刷… offers the cover and the overview with the pages each makes, prints what was chosen
    // (those pages, that range) and counts it on its button from then on.
    void printsTheChosenPages_data()
    {
        QTest::addColumn<bool>("cover");
        QTest::addColumn<bool>("overview");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("printed");
        QTest::addColumn<QString>("button");
        QTest::newRow("the twelve months") << false << false << 1 << 0 << 12 << "12ページを印刷(&P)…";
        QTest::newRow("with the overview") << false << true << 1 << 0 << 13 << "13ページを印刷(&P)…";
        QTest::newRow("cover and overview") << true << true << 1 << 0 << 14 << "14ページを印刷(&P)…";
        QTest::newRow("pages 2 to 4") << true << false << 2 << 4 << 3 << "13ページを印刷(&P)…";
    }

    void printsTheChosenPages()
    {
        QFETCH(bool, cover);
        QFETCH(bool, overview);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, printed);
        QFETCH(QString, button);
        RecordingPrinters printers;
        MainWindowHarness h(m_dir.path(), {.printers = &printers});
        TwelveMonthWindow &w = openWindow(h);
        QCOMPARE(w.printButton->text(), QStringLiteral("12ページを印刷(&P)…")); // none added unseen
        fillAll(w, path("a.jpg"));
        w.undoStack().setClean();
        PrintChoices chosen;
        chosen.cover = cover;
        chosen.overview = overview;
        chosen.firstPage = first;
        chosen.lastPage = last;
        h.printChoice.answers << chosen;
        w.printButton->click();
        QCOMPARE(h.printChoice.shownCounts, QList<int>({12, 13, 13, 14}));
        QVERIFY(h.printChoice.overviewOffered);
        QCOMPARE(printers.pages.size(), std::size_t(1));
        const RecordingPrinterSurface &job = *printers.pages[0];
        QCOMPARE(job.newPages + 1, printed);
        QCOMPARE(job.pagesEnded, 1);
        QVERIFY(!job.cancelled);
        QCOMPARE(w.printButton->text(), button);
        QCOMPARE(w.coverBox->isChecked(), cover);
        QCOMPARE(w.plan().overview, overview ? OverviewPlace::Last : OverviewPlace::None);
        QCOMPARE(w.isWindowModified(), cover || overview); // the calendar's own choice now
        QCOMPARE(h.messages.messages.size(), 0);
        // The next print offers the choice made.
        h.printChoice.answers.clear();
        w.printButton->click();
        QCOMPARE(h.printChoice.offered.last().cover, cover);
        QCOMPARE(h.printChoice.offered.last().overview, overview);
    }

    // The job runs off the window's thread with its pages counted; stopped from the progress
    // window, nothing goes to the printer, and no message box adds to what the user did.
    void printCanBeStopped()
    {
        // Pictures are held until the job has been stopped: it cannot end first, however fast.
        QtPictureDecoder decoder;
        testing::HeldPictureDecoder held(decoder);
        RecordingPrinters printers;
        MainWindowHarness h(m_dir.path(), {.printers = &printers, .settle = false, .decoder = &held});
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        fillAll(w, path("a.jpg"));
        h.printChoice.answers << PrintChoices {};
        bool sawProgress = false;
        QTimer stopper;
        connect(&stopper, &QTimer::timeout, [&] {
            if (auto *progress = w.findChild<QProgressDialog *>(QStringLiteral("printProgress"));
                progress && progress->isVisible()) {
                sawProgress = true;
                progress->findChild<QPushButton *>()->click(); // 取りやめる
                stopper.stop();
                held.release();
            }
        });
        stopper.start(0);
        w.printButton->click();
        held.release(); // also when the progress never showed
        QVERIFY(sawProgress);
        QCOMPARE(printers.pages.size(), std::size_t(1));
        QVERIFY(printers.pages[0]->cancelled);
        QCOMPARE(printers.pages[0]->pagesEnded, 0);
        QVERIFY2(w.statusLabel->text().contains(QStringLiteral("取りやめました")),
            qPrintable(w.statusLabel->text()));
        QCOMPARE(h.messages.messages.size(), 0);
        QVERIFY(w.printButton->isEnabled());
    }

    // Printed to a PDF file from the print dialog: the same job, and the status line says where.
    void printsIntoAFile()
    {
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = openWindow(h);
        fillAll(w, path("b.jpg"));
        PrintChoices chosen;
        chosen.pdfPath = path("printed.pdf");
        chosen.overview = true;
        h.printChoice.answers << chosen;
        w.printButton->click();
        QVERIFY(QFileInfo(chosen.pdfPath).size() > 0);
        QCOMPARE(w.statusLabel->text(), QStringLiteral("printed.pdf に 13 ページを保存しました。"));
        QProcess info;
        info.start("pdfinfo", {chosen.pdfPath});
        if (!info.waitForFinished())
            QSKIP("pdfinfo is not installed");
        QVERIFY(
            QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+13\\n")));
    }

    void printsThroughCups_data()
    {
        QTest::addColumn<QString>("setUp"); // done to the queue before the job; "down": no CUPS
        QTest::addColumn<QStringList>("said"); // in the status line
        QTest::addColumn<bool>("message"); // and in a message box
        QTest::newRow("printed") << "" << QStringList {"に 12 ページを送りました（ジョブ "} << false;
        QTest::newRow("a paused queue keeps the job")
            << "cupsdisable" << QStringList {"一時停止", "待っています", "もう一度印刷しないで"} << true;
        QTest::newRow("refused") << "cupsreject" << QStringList {"受け付けませんでした"} << true;
        QTest::newRow("CUPS is not running") << "down" << QStringList {"CUPS", "動いていません"} << true;
    }

    // Printed to a queue chosen by name on the test CUPS server, the window says what it sent,
    // or why the job waits or went nowhere, naming the printer.
    void printsThroughCups()
    {
        QFETCH(QString, setUp);
        QFETCH(QStringList, said);
        QFETCH(bool, message);
        const QString queue = QStringLiteral("solnea-twelve-%1").arg(QCoreApplication::applicationPid());
        if (QProcess::execute("lpadmin",
                {"-p", queue, "-E", "-v", "cups-pdf:/solnea-pdf", "-P",
                    "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
            != 0)
            QSKIP("no CUPS to add a queue to (run tools/cups-test-printer.sh start as root)");
        const QByteArray server = qgetenv("CUPS_SERVER");
        const auto removeQueue = qScopeGuard([&] {
            qputenv("CUPS_SERVER", server);
            QProcess::execute("cancel", {"-a", queue});
            QProcess::execute("lpadmin", {"-x", queue});
        });
        if (setUp == QLatin1String("down"))
            qputenv("CUPS_SERVER", m_dir.filePath("no-cups.sock").toUtf8());
        else if (!setUp.isEmpty())
            QCOMPARE(QProcess::execute(setUp, {queue}), 0);

        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = openWindow(h);
        fillAll(w, path("c.jpg"));
        PrintChoices chosen;
        chosen.printer = queue;
        h.printChoice.answers << chosen;
        w.printButton->click();
        const QString status = w.statusLabel->text();
        for (const QString &words : said)
            QVERIFY2(status.contains(words), qPrintable(status));
        if (setUp != QLatin1String("down"))
            QVERIFY2(status.contains(queue), qPrintable(status));
        QVERIFY2(!status.contains(QStringLiteral("プリンターが設定されていません")), qPrintable(status));
        QCOMPARE(h.messages.messages.size(), message ? 1 : 0);
        if (message)
            QCOMPARE(h.messages.messages[0].text, status);
    }
};

QTEST_MAIN(TstTwelveMonthStrip)
#include "tst_twelvemonthstrip.moc"
