// SPDX-License-Identifier: GPL-3.0-or-later
// What プレビュー and 印刷 make of the year and month boxes, and how the main window looks.
#include "mainwin/mainwindow.h"
#include "mainwin/thumbnailview.h"
#include "platform/desktopicons.h"
#include "platform/messagesink.h"
#include "platform/screenmetrics.h"
#include "platform/settings.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/picturefolder.h"
#include "tests/support/recordingprinter.h"
#include "wallpaper/wallpapercommand.h"
#include "wallpaper/wallpaperfilelocation.h"
#include "wallpaper/wallpapersettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace solnea;

namespace {

// A desktop that takes the picture, or one whose tool failed.
class ScriptedDesktop final : public DesktopWallpaper
{
public:
    // The flag is the whole script: it comes back unchanged as the success of apply, so a test row
    // picks the outcome when it builds the scene.
    explicit ScriptedDesktop(bool takes)
        : m_takes(takes)
    { }
    // Picture path and fit are ignored, and no desktop is touched. The tool's name is returned for
    // both outcomes; the failing row looks for it in the message shown to the user, so the two
    // strings must stay alike.
    Outcome apply(const QString &, WallpaperFit) override
    {
        return {m_takes, QStringLiteral("Xfce（xfconf-query）")};
    }

private:
    bool m_takes;
};

// 壁紙に設定 as the program wires it, over a folder with one picture, its files in the folder.
struct WallpaperScene {
    // Nothing is drawn or set here; the constructor only joins the parts. The tests build the main
    // window after this scene and over the same path, so the picture is already in the folder by
    // then.
    WallpaperScene(const QString &path, bool takes)
        : folder(path)
        , location(folder, path + QStringLiteral("/data"))
        , settingsFile(path + QStringLiteral("/config/settings.ini"))
        , desktop(takes)
        , settings(settingsFile, desktop)
        , command(location, settings, messages)
    {
        // One picture is enough, as the tests choose index 0. It is written in the body, after the
        // members exist, and must stay there or earlier, not in a later step of a test.
        testing::writePictures(path, testing::numberedNames(1), 40, 30);
    }

    // Members are built in the order they are declared, whatever the initialiser list says.
    // location takes folder, settings takes settingsFile and desktop, and command takes location,
    // settings and messages, so a member moved above one it is built from would be handed an
    // object that does not exist yet.
    FixedFolder folder;
    WallpaperFileLocation location;
    Settings settingsFile;
    ScriptedDesktop desktop;
    WallpaperSettings settings;
    RecordingMessageSink messages;
    WallpaperCommand command;
};

} // namespace

// Each test builds its own temporary folder, fakes and main window, then acts through buttons,
// keys or the window's own slots and reads back the fakes' records. A press that opens the preview
// does not return until the preview is closed. Whatever must happen inside it is therefore queued
// with a zero timer before the press, and that code has to close the preview itself. The matching
// _data slot runs first and supplies the rows.
class TstMainWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void wallpaperSaysWhatHappened_data()
    {
        QTest::addColumn<bool>("takes");
        QTest::newRow("set") << true;
        QTest::newRow("the desktop's tool failed") << false;
    }

    // 壁紙に設定 says it worked in the preview's menu bar and under the grid; a failure names
    // the desktop and its tool.
    void wallpaperSaysWhatHappened()
    {
        QFETCH(bool, takes);
        QTemporaryDir dir;
        WallpaperScene s(dir.path(), takes);
        const FixedScreen display(ScreenMetrics::ofPixels(1366, 768));
        // Drawing for the screen is set up before the main window receives the command. The scene
        // and display are declared before the harness, so they are destroyed after it and the
        // pointer handed over stays good for the harness's whole life.
        s.command.drawForScreen(display, &s.settingsFile, [] { return ScreenCorner::None; });
        testing::MainWindowHarness h(dir.path(), {.wallpaper = &s.command});
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        // Stays empty unless the queued code finds a label in the menu bar's corner. The failing
        // row relies on that: no label and an empty label both count as nothing said.
        QString corner;
        // Queued before the button is pressed, because the press only returns once the preview has
        // closed. The timer fires in the preview's event loop, when existing() has a window to
        // give. Leaving out the close would keep the test waiting in the click below.
        QTimer::singleShot(0, [&] {
            PreviewWindow *p = h.preview.existing();
            p->setWallpaperAction->trigger();
            // The note is read before closing, while the window and its corner label are certainly
            // there. The cast gives null for a missing widget or one of another kind, and corner
            // is then left alone.
            if (auto *label = qobject_cast<QLabel *>(p->findChild<QMenuBar *>()->cornerWidget()))
                corner = label->text();
            p->close();
        });
        h.control<QPushButton>("previewButton")->click();
        // Success and failure use separate channels: success writes the same sentence in both
        // windows and sends no message, failure sends exactly one message and leaves the corner
        // empty.
        if (takes) {
            QCOMPARE(corner, QStringLiteral("壁紙に設定しました"));
            QCOMPARE(h.control<QLabel>("status")->text(), QStringLiteral("壁紙に設定しました"));
            QVERIFY(s.messages.messages.isEmpty());
        } else {
            QVERIFY(corner.isEmpty());
            QCOMPARE(s.messages.messages.size(), 1);
            // Only the part that comes from ScriptedDesktop is looked for, so the rest of the
            // wording may change without breaking this row. The full text is printed if the check
            // fails.
            QVERIFY2(s.messages.messages[0].text.contains(QStringLiteral("Xfce（xfconf-query）")),
                qPrintable(s.messages.messages[0].text));
        }
    }

    // 壁紙の見え方 is offered where 壁紙に設定 draws for the screen, and toggles the window
    // between the wallpaper and the page.
    void wallpaperViewWhereTheWallpaperIsDrawn_data()
    {
        QTest::addColumn<bool>("drawn");
        QTest::newRow("drawn for the screen") << true;
        QTest::newRow("the window taken") << false;
    }

    void wallpaperViewWhereTheWallpaperIsDrawn()
    {
        QFETCH(bool, drawn);
        QTemporaryDir dir;
        WallpaperScene s(dir.path(), true);
        const FixedScreen display(ScreenMetrics::ofPixels(1366, 768));
        // This call is the only difference between the two rows. Without it the command stays as
        // it was constructed and the preview must hide the action.
        if (drawn)
            s.command.drawForScreen(display, &s.settingsFile, [] { return ScreenCorner::None; });
        testing::MainWindowHarness h(dir.path(), {.wallpaper = &s.command});
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        bool offered = false;
        QStringList titles;
        QTimer::singleShot(0, [&] {
            PreviewWindow *p = h.preview.existing();
            offered = p->wallpaperViewAction->isVisible();
            // A hidden action is not triggered. When it is offered, two triggers make a round
            // trip: the first title is the wallpaper's, with the 1366×768 of the fixed screen, and
            // the second is the printed page's again.
            if (offered) {
                p->wallpaperViewAction->trigger();
                titles << p->windowTitle();
                p->wallpaperViewAction->trigger();
                titles << p->windowTitle();
            }
            p->close();
        });
        h.control<QPushButton>("previewButton")->click();
        QCOMPARE(offered, drawn);
        // The list also fixes the order, so a toggle that began on the page's side would fail
        // although both titles appeared.
        if (drawn)
            QCOMPARE(titles,
                QStringList({QStringLiteral("壁紙イメージ（1366×768）"), QStringLiteral("印刷イメージ")}));
        QVERIFY(s.messages.messages.isEmpty());
    }

    void keyboardShortcuts_data()
    {
        // Keys travel as int and are turned back into Qt::Key at the press. The other columns are
        // what remains after a press with a picture chosen: printers opened, save dialogs asked
        // for, and whether the main window has gone.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Ctrl+P prints") << int(Qt::Key_P) << 1 << 0 << false;
        QTest::newRow("Ctrl+S saves a PDF") << int(Qt::Key_S) << 0 << 1 << false;
        QTest::newRow("Ctrl+W closes") << int(Qt::Key_W) << 0 << 0 << true;
        QTest::newRow("Ctrl+Q closes") << int(Qt::Key_Q) << 0 << 0 << true;
    }

    // Each key does what its button does, and nothing while the button is off.
    void keyboardShortcuts()
    {
        QFETCH(int, key);
        QFETCH(int, printed);
        QFETCH(int, asked);
        QFETCH(bool, closed);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(2), 40, 30);
        RecordingPrinters printers;
        testing::MainWindowHarness h(dir.path(), {.printers = &printers});
        h.form.show();
        // Qt delivers a window's shortcuts only while that window is active, so the test must wait
        // for this before it presses anything.
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        // The closing keys skip this first press: they work without a picture, and the window
        // would be gone before the second half of the test.
        if (!closed) {
            QTest::keyClick(&h.form, Qt::Key(key), Qt::ControlModifier); // no picture chosen yet
            // One sum covers both keys, since neither count can be negative: zero means that no
            // printer was opened and no file name was asked for.
            QCOMPARE(printers.opened + h.saveDialog.suggested.size(), 0);
        }
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        // The same key again, now with a picture chosen. The counts below are totals, so they also
        // show that the earlier press left nothing waiting to run.
        QTest::keyClick(&h.form, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(printers.opened, printed);
        QCOMPARE(h.saveDialog.suggested.size(), asked);
        QCOMPARE(h.form.isVisible(), !closed);
    }

    // In the preview, Ctrl+P prints what it shows, as 印刷 does, and says where it went; Ctrl+W
    // and Escape close it.
    void previewKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("printed");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << 1 << false;
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier) << 0 << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << 0 << true;
    }

    void previewKeys()
    {
        // The modifiers are a column of their own because Escape is pressed bare, while the other
        // two keys go with Ctrl.
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, printed);
        QFETCH(bool, closed);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(1), 40, 30);
        RecordingPrinters printers;
        // The three values of this outcome come back in the sentence checked at the end: queue
        // test-queue, 1 page, job 7. Changing one here means changing it there as well.
        printers.outcome.printer = QStringLiteral("test-queue");
        printers.outcome.pages = 1;
        printers.outcome.jobId = 7;
        testing::MainWindowHarness h(dir.path(), {.printers = &printers});
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        bool stillShown = false;
        QString note;
        // The main window is the timer's context object, so the code is dropped if that window
        // goes first. It runs during the press on the preview button and therefore sees the
        // preview open and able to take keys.
        QTimer::singleShot(0, &h.form, [&] {
            PreviewWindow *shown = h.preview.existing();
            QVERIFY(shown && shown->isVisible());
            QVERIFY(QTest::qWaitForWindowActive(shown));
            QTest::keyClick(shown, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // Visibility is noted straight after the key and before the test's own close;
            // otherwise a key that left the preview open would look like one that closed it.
            stillShown = shown->isVisible();
            if (auto *label = qobject_cast<QLabel *>(shown->findChild<QMenuBar *>()->cornerWidget()))
                note = label->text();
            // Ctrl+P leaves the preview open, so the test closes it to let the press return. After
            // Ctrl+W or Escape there is nothing left to close.
            if (stillShown)
                shown->close();
        });
        h.control<QPushButton>("previewButton")->click();
        QCOMPARE(printers.opened, printed);
        QCOMPARE(stillShown, !closed);
        if (printed) {
            const QString said = QStringLiteral("プリンター test-queue に 1 ページを送りました（ジョブ 7）");
            QCOMPARE(note, said);
            // The status label may carry the sentence in its tooltip instead of its text. The
            // tooltip is compared when there is one, the text otherwise, so the check does not
            // depend on how much of the sentence the label shows.
            QCOMPARE(h.control<QLabel>("status")->toolTip().isEmpty()
                    ? h.control<QLabel>("status")->text()
                    : h.control<QLabel>("status")->toolTip(),
                said);
        }
        QVERIFY(h.messages.messages.isEmpty());
    }

    // Each row: the layout, what the boxes hold, and the one message a press gives (empty: the
    // command goes ahead). Both commands must agree, so every row runs 印刷 and プレビュー.
    void boxesAtThePress_data()
    {
        QTest::addColumn<bool>("yearLayout");
        QTest::addColumn<QString>("yearText");
        QTest::addColumn<QString>("monthText");
        QTest::addColumn<QString>("message");
        const QString year = QStringLiteral("年を数字で入力してください。");
        const QString month = QStringLiteral("月を数字で入力してください。");
        // The month is a good number in the first three rows, so the year alone decides. An empty
        // box, letters after digits and a number too large for the box all end in the same
        // message.
        QTest::newRow("year cleared") << true << ""
                                      << "7" << year;
        QTest::newRow("year letters") << true << "20x"
                                      << "7" << year;
        // 4294967296 is two to the power 32. Cut down to 32 bits it would become 0 and pass for a
        // number; it has to be refused as no number instead.
        QTest::newRow("year past 32 bits") << true << "4294967296"
                                           << "7" << year;
        QTest::newRow("month cleared") << false << "2026"
                                       << "" << month;
        // Two boxes are wrong but one message is expected: the year is examined first and the
        // command stops there.
        QTest::newRow("both cleared, year first") << false << ""
                                                  << "" << year;
        // The only row with an empty message. The year sheet needs no month, so a cleared month
        // box must not stop it.
        QTest::newRow("month box unused by the year layout") << true << "2026"
                                                             << ""
                                                             << "";
        // Year 5879610 can be made only up to June, as a later row shows. A year sheet needs all
        // twelve months, so its limit is one year lower, 5879609.
        QTest::newRow("year past the engine")
            << true << "5879610"
            << "1"
            << QStringLiteral("5879610年のカレンダーは作れません。5879609年までの年を指定してください。");
        // 2147483647 is the largest 32-bit number, so it passes as a number and is refused for its
        // range. The month limit in the message belongs to the year typed, here 2011.
        QTest::newRow("month number past the engine")
            << false << "2011"
            << "2147483647"
            << QStringLiteral("2011年2147483647月のカレンダーは作れません。2011年では76669611月までの月を指定"
                              "してください。");
        // This year still has months that can be made, so the message keeps the year and names its
        // last month, 6.
        QTest::newRow("last year, month past June")
            << false << "5879610"
            << "7"
            << QStringLiteral(
                   "5879610年7月のカレンダーは作れません。5879610年では6月までの月を指定してください。");
        // One year later no month at all is possible. Naming a last month for that year would make
        // no sense, so the message gives the last year and month together.
        QTest::newRow("year past every month")
            << false << "5879611"
            << "1"
            << QStringLiteral(
                   "5879611年1月のカレンダーは作れません。5879610年6月までの年月を指定してください。");
    }

    void boxesAtThePress()
    {
        QFETCH(bool, yearLayout);
        QFETCH(QString, yearText);
        QFETCH(QString, monthText);
        QFETCH(QString, message);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(1), 60, 40);
        RecordingPrinters printers;
        testing::MainWindowHarness h(dir.path(), {.printers = &printers});
        MainWindow &f = h.form;
        f.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        // The boxes are filled under the month layout, which uses both, and the year layout is
        // chosen only afterwards. The row with the unused month box thus has its month cleared
        // while that box still counts.
        f.chooseMonthLayout();
        // Retyped one key at a time: each half-typed text was an edit of its own.
        for (const auto &[box, text] : {std::pair {testing::control<QComboBox>(f, "yearBox"), yearText},
                 std::pair {testing::control<QComboBox>(f, "monthBox"), monthText}}) {
            // With everything selected, del() empties the box. \"20x\" then passes through the
            // empty text, \"2\", \"20\" and \"20x\"; for a cleared row the inner loop does not run
            // and the box stays empty.
            box->lineEdit()->selectAll();
            box->lineEdit()->del();
            for (QChar c : text)
                box->lineEdit()->insert(QString(c));
        }
        if (yearLayout)
            f.chooseYearLayout();

        f.onPrintClicked();
        // A row without a message must print: one printer opened, and one page recorded on it. It
        // ends here; the preview half below is for the refused rows.
        if (message.isEmpty()) {
            QVERIFY(h.messages.messages.isEmpty());
            QCOMPARE(printers.opened, 1);
            QCOMPARE(printers.pages.back()->pageOrientations, std::vector<int> {2}); // the year sheet
            return;
        }
        QCOMPARE(h.messages.messages.size(), 1);
        QCOMPARE(h.messages.messages[0].text, message);
        // The boxes are judged before a printer is asked for, so a refusal leaves the count at
        // zero.
        QCOMPARE(printers.opened, 0);

        // Set only if a preview really appears. The timer closes such a window too, so a wrong
        // opening shows up as a failed check and not as a test that hangs.
        bool opened = false;
        QTimer::singleShot(0, this, [&] {
            if (PreviewWindow *w = h.preview.existing(); w && w->isVisible()) {
                opened = true;
                w->close();
            }
        });
        f.onPreviewClicked();
        // A refused press returns without running an event loop, so the timer is still pending.
        // This lets it fire now, before opened is read and while the variables it refers to still
        // exist.
        QTest::qWait(0);
        QVERIFY(!opened);
        // The messages add up over both presses: the first came from printing, the second from the
        // preview, and the two texts must be the same.
        QCOMPARE(h.messages.messages.size(), 2);
        QCOMPARE(h.messages.messages[1].text, message);
    }

    // Tab after a partial year keeps what was typed: no entry of the list completes it.
    void noCompletionFromTheLists_data()
    {
        QTest::addColumn<bool>("monthBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        // The texts typed are all beginnings of 2011, the year of the date given to the harness. A
        // box that completed entries could turn them into a longer year.
        QTest::newRow("year 20") << false << "20" << 20;
        QTest::newRow("year 201") << false << "201" << 201;
        QTest::newRow("year 2") << false << "2" << 2;
    }

    void noCompletionFromTheLists()
    {
        QFETCH(bool, monthBox);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QTemporaryDir dir;
        testing::MainWindowHarness h(dir.path(), {QDate(2011, 7, 15)});
        MainWindow &f = h.form;
        f.chooseMonthLayout();
        f.show();
        // Focus and the Tab key work only in an active window, so the typing has to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QComboBox *box = monthBox ? testing::control<QComboBox>(f, "monthBox")
                                  : testing::control<QComboBox>(f, "yearBox");
        box->setFocus();
        // Backspace on selected text removes the whole of it, which leaves the box empty for the
        // typing.
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(box->lineEdit(), typed);
        // Tab moves the focus away and so ends the edit. The text is compared afterwards to show
        // that nothing was added, and the window's own year or month to show that the short number
        // was taken.
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        QCOMPARE(box->currentText(), typed);
        QCOMPARE(monthBox ? f.month() : f.year(), value);
        f.hide(); // as closing does, before the window goes: no focus change reaches it half-destroyed
    }

    // The picture area's one-pixel frame stays visible round the thumbnails, also when the grid
    // is scrolled and its cells pass under the frame.
    void pictureAreaFrameShows_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("scrolled");
        QTest::newRow("one row") << 5 << 0;
        QTest::newRow("scrolled grid") << 40 << 25;
    }

    void pictureAreaFrameShows()
    {
        QFETCH(int, pictures);
        QFETCH(int, scrolled);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(pictures), 60, 40);
        testing::MainWindowHarness h(dir.path());
        MainWindow &f = h.form;
        // Scrolling by 25 moves the sample point of the last check with its cell: 1 + 10 + 25 puts
        // it 36 pixels below the area's top, and less 25 it is at 11, still inside the frame. The
        // 40 pictures give the bar a range to move in; setValue clamps to it.
        testing::grid(f)->verticalScrollBar()->setValue(scrolled);
        // The whole window is grabbed, not just the view, and the view's geometry serves to find
        // the frame in it. Both must therefore use the window's coordinates.
        const QImage shot = f.grab().toImage();
        const QRect area = testing::control<ThumbnailView>(f, "thumbnails")->geometry();
        const QRgb frame
            = testing::control<ThumbnailView>(f, "thumbnails")->palette().color(QPalette::WindowText).rgb();
        // Wrong pixels are counted instead of compared singly, so a broken frame gives one failure
        // with its size. The corners are counted twice, which does not matter when the sum must be
        // 0.
        int wrong = 0;
        // right() and bottom() are the last pixels inside a QRect, not one past them, so the loops
        // include them.
        for (int x = area.left(); x <= area.right(); ++x)
            wrong += (shot.pixel(x, area.top()) != frame) + (shot.pixel(x, area.bottom()) != frame);
        for (int y = area.top(); y <= area.bottom(); ++y)
            wrong += (shot.pixel(area.left(), y) != frame) + (shot.pixel(area.right(), y) != frame);
        QCOMPARE(wrong, 0);
        // The cells themselves still start 10 pixels inside the frame's inner edge.
        QVERIFY(shot.pixel(area.topLeft() + QPoint(1 + 10 + 25, 1 + 10 + 25 - scrolled))
            != testing::control<ThumbnailView>(f, "thumbnails")->palette().color(QPalette::Base).rgb());
    }
};

// Widgets need a QApplication, which this main creates. The include below brings in the
// meta-object code for a Q_OBJECT class that is defined in a source file.
QTEST_MAIN(TstMainWindowCommands)
#include "tst_mainwindowcommands.moc"
