// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/folderlist.h"
#include "mainwin/lookpanel.h"
#include "mainwin/monthbadges.h"
#include "mainwin/picturelistmodel.h"
#include "mainwin/twelvemonthassignment.h"
#include "mainwin/twelvemonthwindow.h"
#include "tests/support/assignmentsteps.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/picturefolder.h"
#include "tests/support/recordingmessagesink.h"
#include "tests/support/recordingprinter.h"

#include <QDir>
#include <QEventLoop>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace solnea;
using testing::MainWindowHarness;

namespace {

using Op = testing::AssignmentStep;
// Short names for the kinds, so that a table row reads as a list of steps such as {Assign, \"a\"}.
constexpr Op::Kind Assign = Op::Assign;
constexpr Op::Kind AssignAll = Op::AssignAll;
constexpr Op::Kind Undo = Op::Undo;
constexpr Op::Kind Cursor = Op::Cursor;

// "path=text" for each badge, sorted: a table row can spell the whole map.
QStringList spelled(const QHash<QString, QString> &badges)
{
    QStringList out;
    for (auto it = badges.cbegin(); it != badges.cend(); ++it)
        out << it.key() + QLatin1Char('=') + it.value();
    // A QHash gives its entries in no fixed order; without the sort, a map with two pictures could
    // fail by chance.
    out.sort();
    return out;
}

// The cell is painted as it stands on the screen: visualRect is in the viewport's coordinates, so
// the viewport is what gets grabbed. The cell has to be scrolled into view.
QImage cellImage(const MainWindowHarness &h, int index)
{
    QListView *grid = testing::grid(h.form);
    return grid->viewport()->grab(grid->visualRect(h.pictures().index(index))).toImage();
}

QString badge(const MainWindowHarness &h, int index)
{
    return h.pictures().index(index).data(PictureListModel::MonthsRole).toString();
}

// The share of pixels in area that differ between two grabs of one cell.
double changed(const QImage &before, const QImage &after, const QRect &area)
{
    // Both images must be of one size and contain the area. A differing pixel adds 1, and the sum
    // is divided by the area's pixels: for the corner, 7 × 6 = 42, so a share above 0.9 means at
    // least 38 of them.
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            differing += before.pixel(x, y) != after.pixel(x, y);
    }
    return double(differing) / (area.width() * area.height());
}

// The badge's corner of a fifty-pixel cell, and a part of it no badge reaches; both clear of the
// chosen thumbnail's border.
const QRect kCorner(2, 2, 7, 6);
// It covers pixels 30 to 46 both ways, so three are left free before the far edge of the cell.
const QRect kFarCorner(30, 30, 17, 17);

// A real mouse click in the middle of the cell, so the grid's own handling is part of the test.
// The cell must be visible, and the wait at the end lets the window catch up before a badge is
// read.
void click(MainWindowHarness &h, int index)
{
    QListView *grid = testing::grid(h.form);
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(h.pictures().index(index)).center());
    h.settle();
}

// A print server that takes its time to answer: the window's events run meanwhile.
class SlowPrinters final : public PrinterFactory
{
public:
    // The nested event loop keeps the caller waiting for 150 ms while timers and clicks are still
    // delivered, which is when a second press could slip in. The error string is left untouched,
    // as opening always succeeds.
    std::unique_ptr<PrinterSurface> open(QString *) override
    {
        // Counted before the wait, so that a second call arriving during the first would be seen.
        ++opened;
        QEventLoop wait;
        QTimer::singleShot(150, &wait, &QEventLoop::quit);
        wait.exec();
        return std::make_unique<RecordingPrinterSurface>();
    }
    int opened = 0;
};

} // namespace

// The badges are tried at two levels: first the texts alone, worked out from an assignment and a
// start month, then the grid of a real main window with the twelve-month window open, hidden,
// minimised or reopened. The remaining tests cover where the two windows stand and what happens to
// a second print or PDF press during a job. Positions in an assignment count from 0, and the start
// month turns them into calendar months.
class TstMonthBadges : public QObject
{
    Q_OBJECT

private slots:
    void badgeTexts_data()
    {
        QTest::addColumn<QList<Op>>("ops");
        QTest::addColumn<int>("startMonth");
        QTest::addColumn<QStringList>("badges");
        QTest::newRow("one month") << QList<Op> {{Assign, "a"}} << 1 << QStringList {"a=1月"};
        // Three steps fill positions 0, 1 and 2, which are January, February and March. Picture a
        // has the first and the third, so its badge joins two months.
        QTest::newRow("each picture its own months") << QList<Op> {{Assign, "a"}, {Assign, "b"},
            {Assign, "a"}} << 1 << QStringList {"a=1・3月", "b=2月"};
        QTest::newRow("from April") << QList<Op> {{Assign, "a"}, {Assign, "b"}} << 4
                                    << QStringList {"a=4月", "b=5月"};
        // Position 8 counted from April is December. The next one is January, so a gets both,
        // listed in calendar order of the sheets and not by number; b and c follow with February
        // and March.
        QTest::newRow("April's calendar wraps into the next year") << QList<Op> {{Cursor, "8"}, {Assign, "a"},
            {Assign, "a"}, {Assign, "b"}, {Assign, "c"}} << 4 << QStringList {"a=12・1月", "b=2月", "c=3月"};
        // Two months are spelled out, three are not: a holds October to December and shows the
        // first with ほか.
        QTest::newRow("too many months to list")
            << QList<Op> {{Assign, "a"}, {Assign, "a"}, {Assign, "a"}} << 10 << QStringList {"a=10月ほか"};
        // Giving b to all twelve replaces what a had, so a drops out of the map altogether instead
        // of keeping an empty badge.
        QTest::newRow("one picture for all")
            << QList<Op> {{Assign, "a"}, {AssignAll, "b"}} << 7 << QStringList {"b=全月"};
        // Position 0 is April and goes to b. The other eleven stay with a, whose first month is
        // now May.
        QTest::newRow("all but one") << QList<Op> {{AssignAll, "a"}, {Cursor, "0"}, {Assign, "b"}} << 4
                                     << QStringList {"a=5月ほか", "b=4月"};
        // Filling all twelve is one step for undo: a single Undo brings back a's month and removes
        // b.
        QTest::newRow("for all, undone")
            << QList<Op> {{Assign, "a"}, {AssignAll, "b"}, {Undo, {}}} << 1 << QStringList {"a=1月"};
        QTest::newRow("the only picture undone")
            << QList<Op> {{Assign, "a"}, {Undo, {}}} << 1 << QStringList {};
        QTest::newRow("nothing given") << QList<Op> {} << 12 << QStringList {};
    }

    void badgeTexts()
    {
        QFETCH(QList<Op>, ops);
        QFETCH(int, startMonth);
        QFETCH(QStringList, badges);
        const TwelveMonthAssignment a = testing::assignmentAfter(ops);
        QCOMPARE(spelled(monthBadges(a, startMonth)), badges);
    }

    // Clicked pictures show their months while the twelve-month window is open, follow every
    // change there, stay with their pictures across folders and go when the window closes.
    void badgesFollowTheTwelveMonthWindow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        testing::writePictures(dir.path(), {"a.jpg", "b.jpg", "c.jpg"}, 48, 48);
        const QString other = QDir(dir.path()).filePath("other");
        QDir(dir.path()).mkpath("other");
        testing::writePictures(other, {"d.jpg"}, 48, 48);
        MainWindowHarness h(dir.path());
        QCOMPARE(h.form.lastThumbnail(), 2);
        // Taken before anything is chosen or badged, as the picture of a bare cell for all the
        // later comparisons. The two areas compared avoid the chosen border, so choosing the cell
        // does not disturb them.
        const QImage plain = cellImage(h, 0);

        click(h, 0); // before the window opens: no month for it
        QVERIFY(badge(h, 0).isEmpty());
        testing::control<LookPanel>(h.form, "lookPanel")->twelveMonthButton->click();
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        QVERIFY(w.isVisible());
        // Set before the first assigned click. The click after it fills position 0, which is now
        // April.
        testing::control<QSpinBox>(w, "startMonthBox")->setValue(4);

        click(h, 0);
        QCOMPARE(badge(h, 0), QStringLiteral("4月"));
        QVERIFY(badge(h, 1).isEmpty());
        const QImage badged = cellImage(h, 0);
        // The plate must cover nearly the whole corner, while the far part must not change by even
        // one pixel. The second check shows that the cell was not simply repainted differently.
        QVERIFY2(changed(plain, badged, kCorner) > 0.9, "no plate in the corner");
        QCOMPARE(changed(plain, badged, kFarCorner), 0.0);

        // The clicks fill positions 1 and 2, May for b and June for a, which now holds two months
        // that are not neighbours.
        click(h, 1);
        click(h, 0);
        QCOMPARE(badge(h, 0), QStringLiteral("4・6月"));
        QCOMPARE(badge(h, 1), QStringLiteral("5月"));
        QVERIFY(badge(h, 2).isEmpty());

        // The positions stay as they are and only their months change: 0, 1 and 2 become November,
        // December and January.
        testing::control<QSpinBox>(w, "startMonthBox")->setValue(11);
        QCOMPARE(badge(h, 0), QStringLiteral("11・1月"));
        QCOMPARE(badge(h, 1), QStringLiteral("12月"));
        // Changing the start month is a step of its own in the undo history, above the clicks. The
        // first undo therefore restores April, and only the second takes June away from a.
        testing::control<QPushButton>(w, "undoButton")->click(); // the start month back
        QCOMPARE(badge(h, 0), QStringLiteral("4・6月"));
        testing::control<QPushButton>(w, "undoButton")->click(); // the last click
        QCOMPARE(badge(h, 0), QStringLiteral("4月"));
        // Undo changes the months but not which thumbnail is chosen, so the last one clicked, a,
        // is given to all twelve and b loses its badge.
        testing::control<QPushButton>(w, "allButton")->click(); // the chosen picture, a.jpg
        QCOMPARE(badge(h, 0), QStringLiteral("全月"));
        QVERIFY(badge(h, 1).isEmpty());

        // Another folder has none of the pictures; back in the first, the badge is there before
        // the thumbnail is read and stays once it is.
        QVERIFY(testing::control<FolderList>(h.form, "folderList")->setPath(other));
        h.settle();
        QVERIFY(badge(h, 0).isEmpty());
        QString listedBadge;
        bool listedUnread = false;
        // The model's reset is the moment when the names are listed and the pictures not yet read;
        // after settle() it would be too late to see that. Resets with no rows are passed over, as
        // they have no first cell to ask.
        const auto listed = connect(&h.pictures(), &QAbstractItemModel::modelReset, [&] {
            if (h.pictures().rowCount() > 0) {
                listedBadge = badge(h, 0);
                listedUnread = h.thumbnail(0).isNull();
            }
        });
        QVERIFY(testing::control<FolderList>(h.form, "folderList")->setPath(dir.path()));
        h.settle();
        // The slot writes to variables of this test, so it is taken off before the values are
        // checked and before later changes of the list could overwrite them.
        disconnect(listed);
        // Without this the badge check would prove little: it shows that the badge was read while
        // the thumbnail was still missing.
        QVERIFY(listedUnread);
        QCOMPARE(listedBadge, QStringLiteral("全月"));
        // Index 0 is a.jpg again, so the first picture of the bare cell still serves for
        // comparison.
        const QImage arrived = cellImage(h, 0);
        QVERIFY2(changed(plain, arrived, kCorner) > 0.9, "no plate over the thumbnail read later");
        QCOMPARE(changed(plain, arrived, kFarCorner), 0.0);

        // Both answers are laid ready before close(), which asks about the unsaved months and then
        // for a file name while it runs.
        h.unsavedQuestion.answers << UnsavedAnswer::Save; // closed with its changes saved
        h.saveDialog.answers << QDir(dir.path()).filePath("badges.solnea-calendar");
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(badge(h, 0).isEmpty());
        // Exactly no difference: the plate is gone from the screen too, not just from the model.
        QCOMPARE(changed(plain, cellImage(h, 0), kCorner), 0.0);

        testing::control<LookPanel>(h.form, "lookPanel")
            ->twelveMonthButton->click(); // the months are kept while the program runs
        QCOMPARE(badge(h, 0), QStringLiteral("全月"));
    }

    // Hidden or minimised, the window takes no months from the grid's clicks, and shows none.
    void onlyAnOpenWindowTakesClicks()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), {"a.jpg", "b.jpg"}, 48, 48);
        MainWindowHarness h(dir.path());
        testing::control<LookPanel>(h.form, "lookPanel")->twelveMonthButton->click();
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        click(h, 0);
        // The first click filled position 0 and moved the cursor on to 1. The cursor staying there
        // is how the later clicks are shown to assign nothing.
        QCOMPARE(w.assignment().cursor(), 1);
        w.showMinimized();
        // Qt still calls a minimised window visible, so isVisible() could not tell this state;
        // isOpen() has to.
        QVERIFY(!w.isOpen());
        QVERIFY(badge(h, 0).isEmpty());
        click(h, 1);
        QCOMPARE(w.assignment().cursor(), 1);
        w.showNormal();
        // Restoring brings the badge back from the kept assignment. The month is January, as this
        // test leaves the start month alone.
        QCOMPARE(badge(h, 0), QStringLiteral("1月"));
        h.unsavedQuestion.answers << UnsavedAnswer::Save;
        h.saveDialog.answers << QDir(dir.path()).filePath("open.solnea-calendar");
        w.close();
        QVERIFY(!w.isVisible());
        click(h, 1);
        QCOMPARE(w.assignment().cursor(), 1);
        // The click on b while the window was closed would have landed at position 1, so that
        // position must be empty.
        QVERIFY(w.assignment().pictureOf(1).isEmpty());
    }

    void placedBesideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("expected");
        const QSize screen(1920, 1080);
        // The gap between the windows is 8 pixels and the second window is 600 × 400. On the right
        // it starts at 100 + 670 + 8 = 778 and ends at 1378, within 1920.
        QTest::newRow("room on the right") << QRect(100, 100, 670, 450) << QPoint(778, 100);
        // On the right it would end at 2478, past the screen, so it goes left: 1200 - 8 - 600 =
        // 592.
        QTest::newRow("room on the left only") << QRect(1200, 100, 670, 450) << QPoint(1200 - 8 - 600, 100);
        // Neither side has 608 pixels free. Below, 50 + 450 + 8 = 508, and the window ends at 908,
        // within 1080.
        QTest::newRow("room below only") << QRect(500, 50, 900, 450) << QPoint(500, 508);
        // Below it would end at 1478, so it is pushed up until its lower edge meets the screen's:
        // 1080 - 400 = 680. Staying on the screen matters more than covering the main window.
        QTest::newRow("kept on the screen") << QRect(500, 700, 900, 370) << QPoint(500, 1080 - 400);
    }

    void placedBesideTheMainWindow()
    {
        QFETCH(QRect, main);
        QFETCH(QPoint, expected);
        QCOMPARE(TwelveMonthWindow::placeBeside(main, QSize(600, 400), QRect(0, 0, 1920, 1080)), expected);
    }

    void mainWindowMovesAsideForIt_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        const QRect centred(626, 328, 668, 424); // on a 1920 x 1080 screen
        // The right side has 1920 - 768 = 1152 pixels, more than the 8 + 946 needed, so nothing
        // moves.
        QTest::newRow("room on the right: stays")
            << QRect(100, 100, 668, 424) << QSize(946, 628) << QRect(100, 100, 668, 424);
        // Each side of the centred window has 626 pixels, too few for 954. Together they take 668
        // + 8 + 946 = 1622, which leaves 149 on either side; only the x changes.
        QTest::newRow("no room on either side: the pair centred")
            << centred << QSize(946, 628) << QRect((1920 - 668 - 8 - 946) / 2, 328, 668, 424);
        // 668 + 8 + 1400 = 2076 is wider than the screen. Moving would not help, so the main
        // window is left where it is.
        QTest::newRow("too wide for both: stays") << centred << QSize(1400, 628) << centred;
    }

    // When neither side of the main window has room, it moves aside so both stand side by side.
    void mainWindowMovesAsideForIt()
    {
        QFETCH(QRect, main);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        const QRect free(0, 0, 1920, 1080);
        const QRect moved = TwelveMonthWindow::roomBeside(main, size, free);
        QCOMPARE(moved, expected);
        // Ties the two functions together: once the main window has moved, placing the other
        // beside it must not overlap. A window that stayed is not checked, since in the last row
        // an overlap cannot be avoided.
        if (moved != main)
            QVERIFY(!QRect(TwelveMonthWindow::placeBeside(moved, size, free), size).intersects(moved));
    }

    // A second press while a job waits for the print server starts nothing; the commands are
    // off until the job has ended.
    void oneJobAtATime_data()
    {
        QTest::addColumn<QString>("again");
        QTest::newRow("print twice") << "printButton";
        QTest::newRow("print, then PDF") << "pdfButton";
    }

    void oneJobAtATime()
    {
        QFETCH(QString, again);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), {"a.jpg"}, 48, 48);
        SlowPrinters printers;
        MainWindowHarness h(dir.path(), {.printers = &printers});
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        // Gives the chosen picture to all twelve months, so that there is a calendar to print.
        w.assignChosenToAll();
        // An answer is ready although no save dialog may appear: if the second press did get
        // through, the test would go on and fail at the count of dialogs below.
        h.saveDialog.answers << dir.filePath("x.pdf");
        h.printChoice.answers << PrintChoices {}; // the default printer, once
        bool offMeanwhile = false;
        // 50 ms falls inside the 150 ms that the printer takes to open, so this runs in the middle
        // of the job, from the nested event loop.
        QTimer::singleShot(50, [&] {
            offMeanwhile = !w.printButton->isEnabled() && !w.pdfButton->isEnabled() && w.busy();
            // click() on a disabled button does nothing. printAll() is then called directly, past
            // the button, so the window itself has to refuse a second job.
            testing::control<QPushButton>(w, again.toLatin1().constData())->click();
            w.printAll();
        });
        // Returns only when the job is over, so the checks below see the finished state as well as
        // what the timer noted.
        w.printButton->click();
        QVERIFY(offMeanwhile);
        QCOMPARE(printers.opened, 1);
        QCOMPARE(h.printChoice.offered.size(), 1); // no second question either
        QCOMPARE(h.saveDialog.suggested.size(), 0);
        // The buttons must come back after the job, or the window could print only once.
        QVERIFY(!w.busy() && w.printButton->isEnabled() && w.pdfButton->isEnabled());
        QVERIFY2(h.messages.messages.isEmpty(), qPrintable(h.messages.messages.value(0).text));
    }
};

QTEST_MAIN(TstMonthBadges)
#include "tst_monthbadges.moc"
