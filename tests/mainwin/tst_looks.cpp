// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/chosenpicture.h"
#include "mainwin/lookpanel.h"
#include "mainwin/twelvemonthassignment.h"
#include "mainwin/twelvemonthwindow.h"
#include "platform/settings.h"
#include "preview/previewwindow.h"
#include "tests/support/assignmentsteps.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/picturefolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace solnea;
using testing::MainWindowHarness;

namespace {

// Drives the main form, its look panel and the twelve-month window through a harness, which
// supplies the answers of the save dialog and keeps the messages and the preview for inspection.
// Results are judged by what comes out: a pixel of the preview, or the text and page count of a
// PDF read back with the pdftotext and pdfinfo programs, which must be installed. White space is
// removed from the PDF text, so expected words are written without any and cannot be split by a
// line break. The order of the monthly assignments is also tested without a window, as lists of
// steps.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
}

// Gives -1 when pdfinfo cannot be started, finds no document or prints no page line, so a
// comparison with a real count fails instead of passing by chance.
int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const auto m
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Three bands across a very wide picture: red, green, blue from the left.
void writeBands(const QString &path)
{
    // Each band is 600 wide, and at six to one the picture is far wider than a window, so
    // stretching and covering show different bands at the left edge.
    QImage image(1800, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 600, 300, Qt::red);
    painter.fillRect(600, 0, 600, 300, Qt::green);
    painter.fillRect(1200, 0, 600, 300, Qt::blue);
    // Ends the painting before the image is saved.
    painter.end();
    image.save(path, "PNG");
}

// Closes the preview once it is shown, keeping what its inner area showed.
QImage previewShown(MainWindowHarness &h)
{
    QImage shown;
    // Queued before the click, because the click comes back only after the preview has closed. The
    // timer fires in the event loop that runs meanwhile, and it must draw the inner area before
    // closing the window.
    QTimer::singleShot(0, [&] {
        PreviewWindow *w = h.preview.existing();
        shown = w->renderInnerArea();
        w->close();
    });
    testing::control<QPushButton>(h.form, "previewButton")->click();
    return shown;
}

using Op = testing::AssignmentStep;
// Short names for the kinds of step, so that the rows of assignment_data() read as plain lists.
constexpr Op::Kind Assign = Op::Assign;
constexpr Op::Kind AssignAll = Op::AssignAll;
constexpr Op::Kind Undo = Op::Undo;
constexpr Op::Kind Cursor = Op::Cursor;

} // namespace

class TstLooks : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests; if it fails, the tests are not run.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The name starts with a so that the bands sort before the other two pictures and take
        // position 0.
        writeBands(m_dir.filePath("a-bands.png"));
        // These are 48 wide, which previewOfAMonthLeavesTheMainPicture() uses to tell them from
        // the bands.
        testing::writePictures(m_dir.path(), {"b.jpg", "c.jpg"}, 48, 36);
    }

    // Sets a look by hand in one run and reads it in a second one that shares nothing with the
    // first but the settings file.
    void lookIsRememberedBetweenRuns()
    {
        const QString file = m_dir.filePath("settings.ini");
        {
            // The scope closes the first window and its settings before the file is read again.
            Settings settings(file);
            MainWindowHarness h(m_dir.path(), {.settings = &settings});
            QCOMPARE(testing::control<LookPanel>(h.form, "lookPanel")->look().style, CalendarStyle::Classic);
            testing::control<LookPanel>(h.form, "lookPanel")->legibleBox->click();
            testing::control<LookPanel>(h.form, "lookPanel")->eraBox->click();
            QComboBox *position = testing::control<LookPanel>(h.form, "lookPanel")->positionBox;
            position->setCurrentIndex(position->findData(int(PanelPosition::BottomLeft)));
            // Changing the index from code does not emit activated(), which Qt keeps for a choice
            // made by the user, so the signal is sent by hand.
            emit position->activated(position->currentIndex());
        }
        Settings settings(file);
        MainWindowHarness h(m_dir.path(), {.settings = &settings});
        const CalendarLook look = testing::control<LookPanel>(h.form, "lookPanel")->look();
        QCOMPARE(look.style, CalendarStyle::Legible);
        QVERIFY(look.era);
        // Not clicked in the first run, so it must still be off: the options are kept separately.
        QVERIFY(!look.koyomi);
        QCOMPARE(look.position, PanelPosition::BottomLeft);
        QCOMPARE(settings.panelPosition(), QStringLiteral("bottom-left"));
        QVERIFY(h.messages.messages.isEmpty());
    }

    // The new controls sit in the right-hand column's free part, clear of every old control.
    void panelKeepsToTheFreeSpace()
    {
        MainWindowHarness h(m_dir.path());
        // A geometry is given in the parent's coordinates. Comparing it with the form's rectangle
        // and the old controls holds as long as they all sit directly in the form.
        const QRect panel = testing::control<LookPanel>(h.form, "lookPanel")->geometry();
        QVERIFY(h.form.rect().contains(panel));
        for (QWidget *old :
            std::initializer_list<QWidget *> {testing::control<QPushButton>(h.form, "printButton"),
                testing::control<QPushButton>(h.form, "closeButton"),
                testing::control<QPushButton>(h.form, "previewButton"),
                testing::control<QComboBox>(h.form, "yearBox"),
                testing::control<QComboBox>(h.form, "monthBox"),
                testing::control<QGroupBox>(h.form, "optionsGroup"), testing::grid(h.form)})
            QVERIFY2(!panel.intersects(old->geometry()), qPrintable(old->objectName()));
        for (QWidget *w : testing::control<LookPanel>(h.form, "lookPanel")->findChildren<QWidget *>())
            QVERIFY(testing::control<LookPanel>(h.form, "lookPanel")->rect().contains(w->geometry()));
    }

    // The classic preview stretches the picture over the window; the legible one covers it, so
    // the left edge shows the middle band.
    void previewDrawsTheChosenLook_data()
    {
        QTest::addColumn<bool>("legible");
        QTest::addColumn<QColor>("leftEdge");
        QTest::newRow("classic") << false << QColor(Qt::red);
        // Covering keeps the proportions and cuts off the sides. In a window of 4 to 3, for
        // example, the full height of 300 leaves a width of 400, from 700 to 1100 of the 1800,
        // which lies inside the green band from 600 to 1200.
        QTest::newRow("legible") << true << QColor(Qt::green);
    }

    void previewDrawsTheChosenLook()
    {
        QFETCH(bool, legible);
        QFETCH(QColor, leftEdge);
        MainWindowHarness h(m_dir.path());
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        if (legible)
            testing::control<LookPanel>(h.form, "lookPanel")->legibleBox->click();
        const QImage shown = previewShown(h);
        QVERIFY(!shown.isNull());
        // Two pixels in from the edge and halfway down.
        const QColor seen = shown.pixelColor(2, shown.height() / 2);
        // Red and green are enough to tell the two expected colours apart, and the margin of 40
        // allows for small changes of colour in drawing.
        QVERIFY2(qAbs(seen.red() - leftEdge.red()) < 40 && qAbs(seen.green() - leftEdge.green()) < 40,
            qPrintable(seen.name()));
    }

    void savePdfWritesTheCalendarShown_data()
    {
        QTest::addColumn<bool>("legible");
        QTest::addColumn<bool>("era");
        QTest::addColumn<QString>("title");
        QTest::newRow("classic") << false << false << "2026年5月";
        // 2026 is the eighth year of Reiwa, which began in 2019.
        QTest::newRow("legible with era") << true << true << "2026年（令和8年）5月";
    }

    void savePdfWritesTheCalendarShown()
    {
        QFETCH(bool, legible);
        QFETCH(bool, era);
        QFETCH(QString, title);
        MainWindowHarness h(m_dir.path());
        h.form.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();
        // The file is to hold a single month, which the page count below confirms.
        testing::control<QRadioButton>(h.form, "monthLayoutOption")->click();
        // The fields are the style, the era and the koyomi notes; the position keeps its default.
        testing::control<LookPanel>(h.form, "lookPanel")
            ->setLook({legible ? CalendarStyle::Legible : CalendarStyle::Classic, era, false});
        QVERIFY(testing::control<LookPanel>(h.form, "lookPanel")->savePdfButton->isEnabled());
        // Named after the row, so the second row cannot pass on the first one's file.
        const QString pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        // Queued before the click, since the save dialog asks for its answer during it.
        h.saveDialog.answers << pdf;
        testing::control<LookPanel>(h.form, "lookPanel")->savePdfButton->click();
        QVERIFY(h.messages.messages.isEmpty());
        QCOMPARE(h.saveDialog.suggested, QStringList {QStringLiteral("カレンダー2026年5月.pdf")});
        QCOMPARE(h.saveDialog.folders, QStringList {m_dir.path()}); // the folder shown
        QCOMPARE(pdfPages(pdf), 1);
        QVERIFY(pdfText(pdf).contains(title));
    }

    // Two saves take the two queued answers in turn: an empty path, which means cancelled and must
    // stay silent, then a path in a folder that does not exist, which must give exactly one
    // message and no file.
    void savePdfFailureKeepsTheOldFile()
    {
        MainWindowHarness h(m_dir.path());
        h.form.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();
        h.saveDialog.answers << QString() << m_dir.filePath("no-such-folder/x.pdf");
        h.form.onSavePdfClicked(); // cancelled: nothing at all
        QVERIFY(h.messages.messages.isEmpty());
        h.form.onSavePdfClicked();
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(h.messages.messages[0].text.contains(QStringLiteral("書き込めません")));
        QVERIFY(!QFile::exists(m_dir.filePath("no-such-folder/x.pdf")));
    }

    void assignment_data()
    {
        QTest::addColumn<QList<Op>>("ops");
        QTest::addColumn<QStringList>("pictures"); // the first pages; the rest empty
        QTest::addColumn<int>("cursor");
        QTest::newRow("clicks fill in order")
            << QList<Op> {{Assign, "a"}, {Assign, "b"}, {Assign, "c"}} << QStringList {"a", "b", "c"} << 3;
        QTest::newRow("undo takes the last back")
            << QList<Op> {{Assign, "a"}, {Assign, "b"}, {Undo, {}}} << QStringList {"a"} << 1;
        // The text of a Cursor step is the month's index from 0, so 2 is the third month. The two
        // before it stay empty, and the cursor moves on to 3.
        QTest::newRow("from a chosen month")
            << QList<Op> {{Cursor, "2"}, {Assign, "a"}} << QStringList {"", "", "a"} << 3;
        // Giving one picture to all months is a single step: one undo brings back the state with
        // only a, and the cursor at 1.
        QTest::newRow("one for all, then undone")
            << QList<Op> {{Assign, "a"}, {AssignAll, "z"}, {Undo, {}}} << QStringList {"a"} << 1;
        // Index 11 is the last month. After it the cursor goes round to 0, where a is put, and
        // ends at 1.
        QTest::newRow("past December back to the start")
            << QList<Op> {{Cursor, "11"}, {Assign, "l"}, {Assign, "a"}}
            << QStringList {"a", "", "", "", "", "", "", "", "", "", "", "l"} << 1;
        QTest::newRow("undo with nothing to undo") << QList<Op> {{Undo, {}}} << QStringList {} << 0;
        // With b already in month 1, putting a in month 0 moves the cursor past it to 2. There c
        // goes in, and the cursor ends at 3.
        QTest::newRow("past a month that has one")
            << QList<Op> {{Cursor, "1"}, {Assign, "b"}, {Cursor, "0"}, {Assign, "a"}, {Assign, "c"}}
            << QStringList {"a", "b", "c"} << 3;
        // No month is empty, so the cursor has nowhere to go: a and then b both land in month 5,
        // and b is what remains.
        QTest::newRow("all twelve given: the cursor stays, the 13th replaces the month it shows")
            << QList<Op> {{AssignAll, "z"}, {Cursor, "5"}, {Assign, "a"}, {Assign, "b"}}
            << QStringList {"z", "z", "z", "z", "z", "b", "z", "z", "z", "z", "z", "z"} << 5;
    }

    void assignment()
    {
        QFETCH(QList<Op>, ops);
        QFETCH(QStringList, pictures);
        QFETCH(int, cursor);
        const TwelveMonthAssignment a = testing::assignmentAfter(ops);
        // Goes through all twelve months, so a picture in a month beyond the expected list fails
        // as well. An empty string and a null one compare equal here.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(a.pictureOf(i), i < pictures.size() ? pictures[i] : QString());
        QCOMPARE(a.cursor(), cursor);
    }

    // The window's PDFs read as drawn where fonts share an ideograph's glyph with its radical
    // (Noto Sans CJK, the wall look's): 日 and 大安, never ⽇ or ⼤安.
    void windowPdfsReadAsDrawn_data()
    {
        QTest::addColumn<bool>("twelve");
        QTest::newRow("PDFに保存…, legible with 六曜") << false;
        QTest::newRow("12か月…, wall") << true;
    }
    void windowPdfsReadAsDrawn()
    {
        QFETCH(bool, twelve);
        MainWindowHarness h(m_dir.path());
        h.form.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();
        // The flag is part of the name, so the two rows write different files.
        const QString pdf = m_dir.filePath(QStringLiteral("text-%1.pdf").arg(twelve));
        h.saveDialog.answers << pdf;
        if (twelve) {
            TwelveMonthWindow &w = h.form.twelveMonthWindow();
            w.show(); // the wall look is its default
            // Gives the chosen picture to every month, as a month left without one stops the
            // output with a message.
            w.allButton->click();
            w.pdfButton->click();
        } else {
            testing::control<QRadioButton>(h.form, "monthLayoutOption")->click();
            LookPanel *looks = testing::control<LookPanel>(h.form, "lookPanel");
            // The last field turns on the koyomi notes, from which 大安 comes.
            looks->setLook({CalendarStyle::Legible, false, true});
            looks->savePdfButton->click();
        }
        QVERIFY(h.messages.messages.isEmpty());
        QCOMPARE(h.saveDialog.folders, QStringList {m_dir.path()}); // opened in the folder shown
        const QString text = pdfText(pdf);
        for (const QString &word : QStringList {"日", "月", "火", "水", "木", "金", "土"})
            QVERIFY2(text.contains(word), qPrintable(word));
        // A word that belongs to the look asked for, so a PDF made in another look does not pass:
        // 長月 is the old name of September, 大安 one of the six days of 六曜.
        QVERIFY(text.contains(twelve ? QStringLiteral("長月") : QStringLiteral("大安")));
        // The Unicode blocks of radicals and strokes. ⽇, for example, is U+2F47 and looks like 日
        // but is not found by a search for it.
        const auto radical
            = QRegularExpression(QStringLiteral("[\\x{2E80}-\\x{2FDF}\\x{31C0}-\\x{31EF}]")).match(text);
        QVERIFY2(!radical.hasMatch(), qPrintable(radical.captured()));
    }

    // Clicking pictures in the grid gives them to the months; the PDF gets twelve pages.
    void twelveMonthsFromTheGrid()
    {
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        w.styleBox->setCurrentIndex(w.styleBox->findData(int(CalendarStyle::Classic))); // wall: its own tests
        // The year then runs over the turn: the first button is April 2026, and the twelfth,
        // eleven months on, March 2027.
        w.startMonthBox->setValue(4);
        w.coverBox->setChecked(true);
        // Each choice in the grid also gives the picture to the month at the cursor and moves it
        // on, so three choices fill April to June and leave it at 3.
        for (int i = 0; i < 3; ++i) {
            h.form.chooseThumbnail(i, MainWindow::ClickOrigin::User);
            h.settle();
        }
        QCOMPARE(w.assignment().cursor(), 3);
        QVERIFY(w.assignment().pictureOf(2).endsWith(QStringLiteral("c.jpg")));
        QCOMPARE(testing::control<QToolButton>(w, "monthButton0")->text(), QStringLiteral("2026年4月"));
        QCOMPARE(testing::control<QToolButton>(w, "monthButton11")->text(), QStringLiteral("2027年3月"));

        // Must refuse with a message naming the empty months, the first of which are July and
        // August.
        w.printAll(); // nine months still without a picture
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(h.messages.messages[0].text.contains(QStringLiteral("7月、8月")));

        // Takes back only the last of the three, the one for June.
        testing::control<QPushButton>(w, "undoButton")->click();
        QVERIFY(w.assignment().pictureOf(2).isEmpty());
        testing::control<QPushButton>(w, "allButton")->click(); // the chosen picture (c.jpg) for all
        QVERIFY(w.assignment().complete());

        const QString pdf = m_dir.filePath("twelve.pdf");
        h.saveDialog.answers << pdf;
        testing::control<QPushButton>(w, "pdfButton")->click();
        // Still the one message from the refused printing: the PDF was written without another.
        QCOMPARE(h.messages.messages.size(), 1);
        // Twelve months and the cover page.
        QCOMPARE(pdfPages(pdf), 13); // the year page first
        const QString text = pdfText(pdf);
        // 2026年4月 is on the year page and the first month page, 2027年3月 only on the last page.
        QVERIFY(text.lastIndexOf(QStringLiteral("2026年4月")) < text.indexOf(QStringLiteral("2027年3月")));
        QVERIFY(text.indexOf(QStringLiteral("2026年12月")) < text.indexOf(QStringLiteral("2027年3月")));
    }

    // A month previewed from the twelve-month window shows its own picture; afterwards the main
    // window's picture is back for its own commands.
    void previewOfAMonthLeavesTheMainPicture()
    {
        MainWindowHarness h(m_dir.path());
        // Chosen before the twelve-month window is opened, so it belongs to the main window and to
        // no month.
        h.form.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        w.styleBox->setCurrentIndex(
            w.styleBox->findData(int(CalendarStyle::Classic))); // wall previews inline
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User); // month 1 gets the bands
        h.settle();
        // Puts the main window back on b.jpg, so that its picture differs from that of the first
        // month.
        h.form.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();
        // Moves back to the first month, as the two choices have carried the cursor past it.
        testing::control<QToolButton>(w, "monthButton0")->click();
        QSize shownPicture;
        // The month's picture is decoded off the window's thread before the preview shows.
        QTimer closer;
        // Asks every 10 milliseconds instead of once, since a single shot could come before the
        // preview exists.
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            PreviewWindow *p = h.preview.existing();
            if (!p || !p->isVisible())
                return;
            // Stopped first, so that it does not fire again while the preview is closing. The size
            // is read before the close as well.
            closer.stop();
            shownPicture = h.preview.shown().ownSize();
            p->close();
        });
        closer.start();
        testing::control<QPushButton>(w, "previewButton")->click();
        // The size of the bands: the preview used the month's picture, not the one chosen in the
        // main window.
        QCOMPARE(shownPicture, QSize(1800, 300));
        QCOMPARE(testing::chosenPicture(h.form).ownSize().width(), 48); // the main window's own is kept
    }

private:
    // Removed together with the pictures and the written files when the test object goes.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstLooks)
#include "tst_looks.moc"
