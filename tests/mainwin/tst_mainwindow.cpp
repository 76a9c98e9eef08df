// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/chosenpicture.h"
#include "mainwin/drivelist.h"
#include "mainwin/earlythumbnails.h"
#include "mainwin/folderlist.h"
#include "mainwin/mainwindow.h"
#include "mainwin/mainwindowcontrols.h"
#include "mainwin/picturefiles.h"
#include "mainwin/picturelistmodel.h"
#include "mainwin/thumbnailview.h"
#include "mainwin/twelvemonthwindow.h"
#include "platform/clock.h"
#include "platform/messagesink.h"
#include "platform/picturedecoder.h"
#include "platform/programfolder.h"
#include "platform/qtprinter.h"
#include "platform/screenmetrics.h"
#include "platform/volumes.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "tests/support/heldpicturedecoder.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/picturefolder.h"
#include "tools/picturegen/testpictures.h"
#include "version.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace solnea;

namespace {

// One main window on a fixed date over a folder of generated pictures.
struct Harness : testing::MainWindowHarness {
    // Pins today to 15 July 2011, so what follows from the date can be written as plain numbers:
    // 2011 and 7 in the boxes, 2001 to 2021 in the year list. The other options of
    // MainWindowHarness keep their defaults here. A test that must meet the window while it is
    // still reading builds MainWindowHarness itself with .settle = false.
    explicit Harness(const QString &folder)
        : MainWindowHarness(folder, {QDate(2011, 7, 15)})
    { }
};

// A control's first state.
constexpr int Enabled = 1, Shown = 2, Checked = 4;

// Creates the folder and returns its path. mkpath also makes the parents, so "a/b10" works before
// "a" exists, and a second call for "a/b9" finds "a" already there. The path is built by joining
// names only, so it keeps its meaning after the folder has gone, which the test of a vanished
// folder relies on.
QString subfolder(const QTemporaryDir &dir, const QString &name)
{
    QDir(dir.path()).mkpath(name);
    return QDir(dir.path()).filePath(name);
}

} // namespace

// Tests of the main window over real files. Each slot fills its own QTemporaryDir, opens a harness
// over it, drives the window through its controls or through chooseThumbnail, and then reads the
// window, the picture model and the recorded messages. Reading and choosing run on through the
// event loop, so checks that depend on them come after h.settle() or inside a QTRY macro. A slot
// ending in _data supplies the rows for the slot named without it. No state is shared between
// slots, so they can run alone or in a different order.
class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Checks the first state over an empty folder. The year list runs ten years either side of
    // today's year, 2001 to 2021, hence 21 entries, and the year layout is the checked one, so the
    // month controls are disabled.
    void loadOnAFixedDate()
    {
        QTemporaryDir dir;
        Harness h(dir.path());
        MainWindow &f = h.form;
        QCOMPARE(f.windowTitle(), QStringLiteral("ソルネア (Ver" SOLNEA_VERSION ")"));
        QCOMPARE(f.size(), QSize(668, 424));
        QCOMPARE(testing::control<QComboBox>(f, "yearBox")->currentText(), QStringLiteral("2011"));
        QCOMPARE(testing::control<QComboBox>(f, "yearBox")->count(), 21);
        QCOMPARE(testing::control<QComboBox>(f, "yearBox")->itemText(0), QStringLiteral("2001"));
        QCOMPARE(testing::control<QComboBox>(f, "yearBox")->itemText(20), QStringLiteral("2021"));
        // The year stands in the box as edit text and not as a picked entry, so there is no
        // current index although 2011 is in the list at index 10. Code that asks the box for its
        // index would miss the year at start.
        QCOMPARE(testing::control<QComboBox>(f, "yearBox")->currentIndex(), -1);
        QCOMPARE(testing::control<QComboBox>(f, "monthBox")->currentText(), QStringLiteral("7"));
        QCOMPARE(testing::control<QComboBox>(f, "monthBox")->count(), 12);
        QCOMPARE(testing::control<QComboBox>(f, "monthBox")->itemText(11), QStringLiteral("12"));
        QCOMPARE(f.year(), 2011);
        QCOMPARE(f.month(), 7);
        QVERIFY(testing::control<QRadioButton>(f, "yearLayoutOption")->isChecked());
        QVERIFY(!testing::control<QRadioButton>(f, "monthLayoutOption")->isChecked());
        QVERIFY(!testing::control<QComboBox>(f, "monthBox")->isEnabled());
        QVERIFY(!testing::control<QLabel>(f, "monthLabel")->isEnabled());
        // Printing and previewing need a chosen picture, and nothing has been chosen yet.
        QVERIFY(!testing::control<QPushButton>(f, "printButton")->isEnabled());
        QVERIFY(!testing::control<QPushButton>(f, "previewButton")->isEnabled());
        // The list reports its folder in clean form, so the temporary folder's path is cleaned the
        // same way before the two are compared.
        QCOMPARE(testing::control<FolderList>(f, "folderList")->path(), QDir::cleanPath(dir.path()));
        // lastThumbnail() is an index and not a count: an empty folder gives -1, three pictures
        // give 2.
        QCOMPARE(f.lastThumbnail(), -1);
    }

    // The window and its controls as designed (twips at 15 to a pixel): caption and frame, each
    // control's place, text and first state, and a thumbnail's tooltip, the full path of its file.
    void windowAsDesigned_data()
    {
        // The name column picks the widget and the other columns say what it must look like. Rows
        // that carry no readable text, the folder list and the scroll bar, leave the text empty.
        QTest::addColumn<QString>("name"); // empty: the window itself
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text"); // %1: the folder shown
        QTest::addColumn<int>("state");
        // The state column is a sum of bits, so that one number covers three checks: on is 1 + 2 =
        // 3, and the checked year option is 3 + 4 = 7. A control that is shown but disabled at the
        // start has Shown alone.
        const int on = Enabled | Shown;
        // Only the size of this row is compared. The position 0, 0 is a filler, since the window
        // is checked for being centred instead.
        QTest::newRow("window") << "" << QRect(0, 0, 668, 424) << "ソルネア (Ver" SOLNEA_VERSION ")" << on;
        QTest::newRow("driveList") << "driveList" << QRect(16, 56, 161, 20) << "/" << on;
        QTest::newRow("folderList") << "folderList" << QRect(16, 80, 161, 328) << "" << on;
        QTest::newRow("printButton") << "printButton" << QRect(568, 16, 81, 33) << "印刷(&P)" << Shown;
        QTest::newRow("closeButton") << "closeButton" << QRect(568, 56, 81, 33) << "閉じる(&C)" << on;
        QTest::newRow("yearBox") << "yearBox" << QRect(544, 240, 105, 20) << "2011" << on;
        QTest::newRow("monthBox") << "monthBox" << QRect(544, 280, 105, 20) << "7" << Shown;
        QTest::newRow("yearLabel") << "yearLabel" << QRect(544, 224, 25, 17) << "年：" << on;
        QTest::newRow("monthLabel") << "monthLabel" << QRect(544, 264, 25, 17) << "月：" << Shown;
        QTest::newRow("previewButton")
            << "previewButton" << QRect(568, 96, 81, 33) << "プレビュー(&V)" << Shown;
        QTest::newRow("stepOneLabel") << "stepOneLabel" << QRect(16, 16, 337, 17)
                                      << "１．カレンダーの背景にする画像を１枚選んでください。" << on;
        QTest::newRow("stepTwoLabel") << "stepTwoLabel" << QRect(16, 32, 337, 17)
                                      << "２．カレンダーにする年月を指定してください。" << on;
        // With a single picture in the folder the first cell's tooltip stands for the grid's text.
        // %1 is replaced by the temporary folder's path when the row is compared, as the path is
        // not known when the rows are made.
        QTest::newRow("thumbnails") << "thumbnails" << QRect(184, 56, 320, 354) << "%1/photo1.jpg" << on;
        // Enabled without Shown: the one picture fits, so the bar has its place and its state but
        // stays hidden.
        QTest::newRow("thumbnailScrollBar")
            << "thumbnailScrollBar" << QRect(504, 56, 20, 354) << "" << Enabled;
        QTest::newRow("yearLayoutOption")
            << "yearLayoutOption" << QRect(544, 152, 97, 25) << "１年分表示" << (on | Checked);
        QTest::newRow("monthLayoutOption")
            << "monthLayoutOption" << QRect(544, 176, 97, 25) << "１か月分表示" << on;
        QTest::newRow("optionsGroup") << "optionsGroup" << QRect(528, 136, 121, 73) << "オプション" << on;
    }

    // Runs once for each row and builds a new window for it, so one row's centring or lookup
    // cannot affect the next. The window row and the control rows take different branches to fill
    // in the text found, and then share the comparisons at the end.
    void windowAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, state);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), {"photo1.jpg"});
        Harness h(dir.path());
        MainWindow &f = h.form;
        // The temporary byte array from toLatin1() lives until the end of the whole statement, so
        // the pointer from constData() is valid during the lookup. It must not be stored for later
        // use.
        QWidget *w = name.isEmpty() ? &f : h.control(name.toLatin1().constData());
        QVERIFY(w);
        QString shown;
        if (w == &f) {
            // A resizable border, minimize and close boxes, no maximize box; centred when it opens.
            QCOMPARE(f.size(), geometry.size());
            // The mask keeps just the three title bar buttons, so other window flags do not
            // disturb the comparison. The maximize hint is in the mask in order that its absence
            // is checked too.
            const Qt::WindowFlags boxes
                = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
            QCOMPARE(f.windowFlags() & boxes, Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
            // A window of fixed size has equal minimum and maximum sizes, so the difference shows
            // that the border can be dragged.
            QVERIFY(f.minimumSize() != f.maximumSize());
            f.centreOnScreen();
            // The frame is used and not the client area, so the title bar counts towards the
            // centring. QRect::center() works in whole pixels, so the check leaves room for one
            // pixel of difference over both axes together.
            const QPoint off = f.frameGeometry().center() - f.screen()->availableGeometry().center();
            QVERIFY2(
                off.manhattanLength() <= 1, qPrintable(QStringLiteral("%1 %2").arg(off.x()).arg(off.y())));
            shown = f.windowTitle();
        } else {
            QCOMPARE(w->geometry(), geometry);
            // The chain asks each widget type for its own kind of text. Push buttons and radio
            // buttons both go through QAbstractButton. A widget that matches no branch leaves the
            // string empty, as its row expects.
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                shown = b->text();
            else if (auto *l = qobject_cast<QLabel *>(w))
                shown = l->text();
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                shown = g->title();
            else if (auto *c = qobject_cast<QComboBox *>(w))
                shown = c->currentText();
            else if (w == testing::grid(f))
                shown = f.pictures().index(0).data(Qt::ToolTipRole).toString();
            // The designed width holds the text: nothing is cut off.
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w))
                QVERIFY2(
                    w->sizeHint().width() <= w->width(), qPrintable(QString::number(w->sizeHint().width())));
        }
        // arg() fills the %1 of the thumbnail row. A text without a place marker comes back
        // unchanged, so the other rows can go through the same line.
        QCOMPARE(shown, text.arg(QDir::cleanPath(dir.path())));
        QCOMPARE(w->isEnabled(), bool(state & Enabled));
        // isVisibleTo() asks whether a control would be seen if the window were shown, so the test
        // need not show it. That question does not suit the window itself, which is hidden until
        // shown, so the window is taken as shown.
        QCOMPARE(w->isVisibleTo(&f) || w == &f, bool(state & Shown));
        // The check covers push buttons as well: they are not checkable, so they report false and
        // their rows have no Checked bit.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            QCOMPARE(b->isChecked(), bool(state & Checked));
    }

    // A screen reader names every control the keyboard reaches, and every button has its key.
    void everyControlNamed_data()
    {
        QTest::addColumn<bool>("twelveMonths");
        QTest::newRow("main window") << false;
        QTest::newRow("twelve-month window") << true;
    }

    // Walks all descendants of the chosen window and asks each one that Tab can reach for a name.
    // The first control without one ends the row, with its object name and class in the message.
    void everyControlNamed()
    {
        QFETCH(bool, twelveMonths);
        QTemporaryDir dir;
        Harness h(dir.path());
        // The two windows have different classes, so one side is cast to QWidget to give the
        // conditional expression a common type. The result is a reference, so no widget is copied.
        QWidget &window = twelveMonths ? static_cast<QWidget &>(h.form.twelveMonthWindow()) : h.form;
        for (QWidget *w : window.findChildren<QWidget *>()) {
            // Passed over are widgets Tab does not stop at, line edits such as the one inside an
            // editable combo box, hidden controls, and children that belong to another top-level
            // window. findChildren() goes through nested windows too, so without the last test the
            // main window's row could judge controls of a different window.
            if (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QLineEdit *>(w) || !w->isVisibleTo(&window)
                || w->window() != &window)
                continue;
            const auto *b = qobject_cast<QAbstractButton *>(w);
            // An explicit accessible name comes first. A button without one is named by its own
            // text, so it needs no second name.
            const QString name = b && w->accessibleName().isEmpty() ? b->text() : w->accessibleName();
            QVERIFY2(!name.isEmpty(), qPrintable(w->objectName() + " " + w->metaObject()->className()));
            // A push button must write its key in its text, as in 印刷(&P). Radio buttons are left
            // out because their keys are not shown beside them; those are tried in
            // layoutOptions().
            if (qobject_cast<const QPushButton *>(w))
                QVERIFY2(b->text().contains(QRegularExpression("\\(&[A-Z]\\)")), qPrintable(b->text()));
        }
    }

    // Tab goes as the window reads: the drive and the folders on the left, the grid, then the
    // right-hand column from 印刷 down to 予定…, and round again; Shift+Tab goes back the same way.
    void focusOrder_data()
    {
        // The rows are single steps from one control to the next, so a broken order shows exactly
        // the pair at which it breaks.
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        const int tab = Qt::Key_Tab, back = Qt::Key_Backtab;
        // driveList stands at both ends, which closes the ring: the 18 names give 17 Tab steps,
        // the last one from eventsButton back to the start. A new control in the window must be
        // added here at its place in the reading order.
        const QStringList forward {"driveList", "folderList", "thumbnails", "thumbnailScrollBar",
            "printButton", "closeButton", "previewButton", "yearLayoutOption", "yearBox", "monthBox",
            "legibleBox", "eraBox", "koyomiBox", "positionBox", "savePdfButton", "twelveMonthButton",
            "eventsButton", "driveList"};
        for (qsizetype i = 0; i + 1 < forward.size(); ++i)
            QTest::addRow("%s Tab", qPrintable(forward[i])) << forward[i] << tab << forward[i + 1];
        // The two option buttons are one stop: the arrow keys move inside it.
        QTest::newRow("options Down") << "yearLayoutOption" << int(Qt::Key_Down) << "monthLayoutOption";
        QTest::newRow("monthLayoutOption Tab") << "monthLayoutOption" << tab << "yearBox";
        // Back into the group at its checked button (the month layout, as set below).
        QTest::newRow("yearBox Shift+Tab") << "yearBox" << back << "monthLayoutOption";
        QTest::newRow("thumbnails Shift+Tab") << "thumbnails" << back << "folderList";
        QTest::newRow("printButton Shift+Tab") << "printButton" << back << "thumbnailScrollBar";
        QTest::newRow("legibleBox Shift+Tab") << "legibleBox" << back << "monthBox";
    }

    // Puts the focus on one control, presses one key and looks where the focus went. Tab passes
    // over controls that are disabled or hidden, so the window is first brought into a state in
    // which every stop in the list is open.
    void focusOrder()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(30), 8, 8); // shows the scroll bar
        Harness h(dir.path());
        MainWindow &f = h.form;
        // The buttons are enabled directly instead of by choosing a picture, since the order of
        // the stops is the subject here and not what enables them.
        testing::control<QPushButton>(f, "printButton")->setEnabled(true);
        testing::control<QPushButton>(f, "previewButton")->setEnabled(true);
        testing::control<QPushButton>(f, "savePdfButton")->setEnabled(true);
        // The month layout makes monthBox a stop. The rows that start on yearLayoutOption switch
        // back to the year layout, so that the focus begins on the group's checked button; none of
        // them needs monthBox.
        testing::control<QRadioButton>(f, "monthLayoutOption")->click();
        if (from == "yearLayoutOption")
            testing::control<QRadioButton>(f, "yearLayoutOption")->click();
        f.show();
        // Without an active window QApplication::focusWidget() may be null, and the key would have
        // no receiver.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The harness lookup is tried first, then a search by object name, so the rows can name
        // controls that the harness does not know.
        const auto named = [&](const QString &name) {
            QWidget *w = h.control(name.toLatin1().constData());
            return w ? w : f.findChild<QWidget *>(name);
        };
        // A control whose focus lies on a part of it (a combo box's line edit) counts as itself.
        const auto owner = [&](QWidget *w) -> QString {
            for (QWidget *c = w; c && c != &f; c = c->parentWidget()) {
                if (!c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
                    return c->objectName();
            }
            return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
        };
        QWidget *start = named(from);
        QVERIFY2(start, qPrintable(from));
        start->setFocus(Qt::TabFocusReason);
        // Checks the starting point first. If the control had refused the focus, the key would go
        // elsewhere and the row could pass or fail for the wrong reason.
        QCOMPARE(owner(QApplication::focusWidget()), from);
        // Shift+Tab reaches Qt as Key_Backtab with the Shift modifier set, so both are sent
        // together.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(owner(QApplication::focusWidget()), to);
    }

    void yearAndMonthTyped_data()
    {
        // The expected number is the year after typing. Where the text gives no usable number the
        // year stays at 2011, the value from the start.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("beyond the list") << "2030" << 2030;
        // A half goes to the even neighbour: 2012.5 becomes 2012, while 2013.5 becomes 2014. Plain
        // rounding up would turn the first into 2013.
        QTest::newRow("half to even down") << "2012.5" << 2012;
        QTest::newRow("half to even up") << "2013.5" << 2014;
        QTest::newRow("full-width") << "２０２６" << 2026;
        QTest::newRow("empty keeps") << "" << 2011;
        QTest::newRow("letters keep") << "abc" << 2011;
        // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become 0, so the row
        // shows that such a number is refused and not wrapped.
        QTest::newRow("past 32 bits keeps") << "4294967296" << 2011;
        // The window takes the number as it is typed and sets no lower limit on it.
        QTest::newRow("negative") << "-3" << -3;
    }

    // Types the same text into the year box and then into the month box, and reads the result from
    // the window and not from the boxes.
    void yearAndMonthTyped()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QTemporaryDir dir;
        Harness h(dir.path());
        MainWindow &f = h.form;
        // As typed, or committed by an input method: one edit of the text.
        testing::control<QComboBox>(f, "yearBox")->lineEdit()->selectAll();
        // insert() replaces the selected text. With an empty string it just deletes the selection,
        // which leaves the box empty, as the "empty keeps" row needs.
        testing::control<QComboBox>(f, "yearBox")->lineEdit()->insert(text);
        QCOMPARE(f.year(), expected);

        // The month box is disabled in the year layout, so the month layout comes first.
        testing::control<QRadioButton>(f, "monthLayoutOption")->click();
        testing::control<QComboBox>(f, "monthBox")->lineEdit()->selectAll();
        testing::control<QComboBox>(f, "monthBox")
            ->lineEdit()
            ->insert(text == "2030" ? QStringLiteral("13") : text);
        // The first row types 13 as the month, one past the list, and expects 13. Where the year
        // was kept at 2011 the month is kept at 7. In the other rows the month takes the same
        // number as the year, for example 2012 from "2012.5", so it is not limited to 1 to 12
        // either.
        QCOMPARE(f.month(), text == "2030" ? 13 : expected == 2011 ? 7 : expected);
    }

    // Picks entries as a user would. An index maps to a value by position: year index 3 is 2001 +
    // 3 = 2004, and month index 11 is 12.
    void pickingFromTheList()
    {
        QTemporaryDir dir;
        Harness h(dir.path());
        MainWindow &f = h.form;
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the test emits it after each change. This first pick moves the index from -1 to 10 while
        // the text stays 2011, the case in which a handler that waits for a new text would see
        // nothing.
        testing::control<QComboBox>(f, "yearBox")->setCurrentIndex(10); // 2011, today's year
        emit testing::control<QComboBox>(f, "yearBox")->activated(10);
        QCOMPARE(f.year(), 2011);
        testing::control<QComboBox>(f, "yearBox")->setCurrentIndex(3);
        emit testing::control<QComboBox>(f, "yearBox")->activated(3);
        QCOMPARE(f.year(), 2004);
        testing::control<QComboBox>(f, "monthBox")->setCurrentIndex(11);
        emit testing::control<QComboBox>(f, "monthBox")->activated(11);
        QCOMPARE(f.month(), 12);
    }

    // Switches between the two layouts by mouse and then by key. The month controls follow the
    // layout, and a month once typed survives being disabled and enabled again.
    void layoutOptions()
    {
        QTemporaryDir dir;
        Harness h(dir.path());
        MainWindow &f = h.form;
        testing::control<QRadioButton>(f, "monthLayoutOption")->click();
        QVERIFY(testing::control<QRadioButton>(f, "monthLayoutOption")->isChecked()
            && !testing::control<QRadioButton>(f, "yearLayoutOption")->isChecked());
        QVERIFY(testing::control<QComboBox>(f, "monthBox")->isEnabled()
            && testing::control<QLabel>(f, "monthLabel")->isEnabled());
        testing::control<QComboBox>(f, "monthBox")->setEditText("3");
        testing::control<QRadioButton>(f, "yearLayoutOption")->click();
        QVERIFY(testing::control<QRadioButton>(f, "yearLayoutOption")->isChecked()
            && !testing::control<QRadioButton>(f, "monthLayoutOption")->isChecked());
        QVERIFY(!testing::control<QComboBox>(f, "monthBox")->isEnabled()
            && !testing::control<QLabel>(f, "monthLabel")->isEnabled());
        QCOMPARE(testing::control<QComboBox>(f, "monthBox")->currentText(), QStringLiteral("3"));
        // The year layout disables the box but does not put the month back to 7, so the user's 3
        // is still there on return.
        QCOMPARE(f.month(), 3);
        testing::control<QRadioButton>(f, "monthLayoutOption")->click();
        QCOMPARE(testing::control<QComboBox>(f, "monthBox")->currentText(), QStringLiteral("3"));

        // Their keys, though not written beside them.
        f.show();
        // Shortcuts are delivered to the active window, so the window must be active before the
        // Alt keys are sent.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_Y, Qt::AltModifier);
        QVERIFY(testing::control<QRadioButton>(f, "yearLayoutOption")->isChecked());
        QVERIFY(!testing::control<QComboBox>(f, "monthBox")->isEnabled());
        QTest::keyClick(&f, Qt::Key_M, Qt::AltModifier);
        QVERIFY(testing::control<QRadioButton>(f, "monthLayoutOption")->isChecked());
        QVERIFY(testing::control<QComboBox>(f, "monthBox")->isEnabled());
    }

    void grids_data()
    {
        // The columns follow from the width: at 320 pixels five columns of 60 take 300 and a sixth
        // would need 360. With 60 more pixels six fit, with 130 more seven.
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("scroll");
        // With no pictures the column number is not used, since the loop over the cells does not
        // run.
        QTest::newRow("0") << 0 << QSize(668, 424) << 1 << false;
        QTest::newRow("5") << 5 << QSize(668, 424) << 5 << false;
        QTest::newRow("6") << 6 << QSize(668, 424) << 5 << false;
        QTest::newRow("25") << 25 << QSize(668, 424) << 5 << false;
        // 26 pictures in five columns need six rows, 6 × 60 = 360, which is more than the visible
        // 354, so the bar appears. With 25 the five rows take 300.
        QTest::newRow("26") << 26 << QSize(668, 424) << 5 << true;
        // The sixth column brings 26 pictures back to five rows, so the bar goes away again. With
        // 40 pictures there are seven rows, 420 pixels, and it stays.
        QTest::newRow("26 wider") << 26 << QSize(668 + 60, 424) << 6 << false;
        QTest::newRow("40 wider") << 40 << QSize(668 + 60, 424) << 6 << true;
        QTest::newRow("26 wider and taller") << 26 << QSize(668 + 130, 424 + 60) << 7 << false;
    }

    // Cells of 50 pixels, 60 apart, 10 from the area's edges, as many columns as the width allows.
    void grids()
    {
        // Compares every cell with its computed place, so a change of spacing, margin or column
        // count shows at the first cell that is off.
        QFETCH(int, count);
        QFETCH(QSize, window);
        QFETCH(int, columns);
        QFETCH(bool, scroll);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(count));
        testing::writePictures(dir.path(), {"skip.txt", "skipjpg"}); // not by their names
        Harness h(dir.path());
        MainWindow &f = h.form;
        f.resize(window);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QListView *grid = testing::grid(f);
        // The grid lays itself out again some time after the resize. The picture numbered columns
        // is the first of the second row, so once it stands under the first picture the new layout
        // is in place. With one row or less there is no such picture to wait for.
        if (count > columns)
            QTRY_COMPARE(grid->visualRect(f.pictures().index(columns)).left(),
                grid->visualRect(f.pictures().index(0)).left());
        // Growth of the window goes to the grid alone: the margins add it on the right and at the
        // bottom, and the top left corner stays. The scroll bar keeps its width, moves right by
        // the added width and grows in height.
        QCOMPARE(grid->geometry(),
            QRect(184, 56, 320, 354) + QMargins(0, 0, window.width() - 668, window.height() - 424));
        QCOMPARE(testing::gridScrollBar(f)->geometry(),
            QRect(504 + window.width() - 668, 56, 20, 354 + window.height() - 424));
        QCOMPARE(f.lastThumbnail(), count - 1);
        QCOMPARE(f.pictures().rowCount(), count);
        for (int k = 0; k < count; ++k) {
            // visualRect() counts from the viewport, while the designed places count from the
            // grid's outer edge, so the viewport's own offset is added. With five columns picture
            // 6 is in column 1 of row 1, at 10 + 60 = 70 both ways.
            const QRect cell = grid->visualRect(f.pictures().index(k)).translated(grid->viewport()->pos());
            QCOMPARE(cell.topLeft(), QPoint(10 + 60 * (k % columns), 10 + 60 * (k / columns)));
            QCOMPARE(
                f.pictures().path(k), QDir(dir.path()).filePath(QStringLiteral("photo%1.jpg").arg(k + 1)));
            QCOMPARE(f.pictures().index(k).data(Qt::ToolTipRole).toString(), f.pictures().path(k));
            // A screen reader gets the file name alone, while the tooltip carries the full path.
            QCOMPARE(f.pictures().index(k).data(Qt::AccessibleTextRole).toString(),
                QStringLiteral("photo%1.jpg").arg(k + 1));
            QVERIFY(!f.pictures().thumbnail(k).isNull());
        }
        QCOMPARE(testing::gridScrollBar(f)->isVisibleTo(&f), scroll);
        QVERIFY(!grid->verticalScrollBar()->isVisibleTo(&f)); // the one beside the grid instead
        if (scroll) {
            // Scrolled to the end, the last row's cells end at the bottom edge.
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
            const QRect last = grid->visualRect(f.pictures().index(count - 1));
            // QRect::bottom() is the last row of pixels inside the rectangle, so one is added to
            // get the edge that must meet the viewport's height.
            QCOMPARE(last.bottom() + 1, grid->viewport()->height());
        }
    }

    // Enlarged, the grid's cells grow in steps with its width and are read again at their size;
    // at the designed size and a little beyond they are the designed 50. Back to it, back to 50.
    void cellsGrowWithTheWindow_data()
    {
        // Widths are window widths and cells are in logical pixels. The two rows with 50 mark how
        // far the designed cell size reaches: at 990 the window is already much wider and the
        // cells still do not grow.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cell");
        QTest::newRow("designed") << 668 << 50;
        QTest::newRow("wider, the designed cells") << 990 << 50;
        QTest::newRow("96") << 1100 << 96;
        QTest::newRow("128") << 1300 << 128;
        QTest::newRow("full HD") << 1920 << 160;
        QTest::newRow("2560 wide") << 2560 << 256;
    }

    // Enlarges the window, checks cells and thumbnails, and then returns to the designed size
    // within the same window, so that going back is tested on a grid that has already been large.
    void cellsGrowWithTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, cell);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(30), 400, 200);
        Harness h(dir.path());
        MainWindow &f = h.form;
        const qreal ratio = f.devicePixelRatioF();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.resize(width, 700);
        h.settle();
        QListView *grid = testing::grid(f);
        QCOMPARE(grid->visualRect(h.pictures().index(0)).size(), QSize(cell, cell));
        // The pictures are 400 by 200, so a thumbnail fills the cell's width and half its height:
        // 128 by 64 in a cell of 128. The pixel count is multiplied by the screen's ratio, or the
        // picture would look blurred on a dense screen.
        QCOMPARE(h.thumbnail(0).size(), QSize(qRound(cell * ratio), qRound(cell / 2 * ratio)));
        // The last picture is checked as well, so the new size must have reached the end of the
        // folder and not just the first cells.
        QCOMPARE(h.thumbnail(29).size(), h.thumbnail(0).size());
        // Side by side, as many as the width allows, never fewer than at the designed size.
        const auto *view = qobject_cast<ThumbnailView *>(grid);
        QCOMPARE_GE(view->columnCount(), 5);
        QCOMPARE(
            grid->visualRect(h.pictures().index(1)).left() - grid->visualRect(h.pictures().index(0)).left(),
            grid->gridSize().width());
        // Larger cells share the width: no column's room is left over on the right.
        const int columns = view->columnCount();
        // The room between the last column and the viewport's right edge. QRect::right() is the
        // last pixel inside the cell, hence the further 1.
        const int right
            = grid->viewport()->width() - grid->visualRect(h.pictures().index(columns - 1)).right() - 1;
        QCOMPARE_GE(right, 0);
        // Allowed are 10 pixels of margin and up to one pixel per column, which dividing the width
        // into whole pixels can leave over. Cells of 50 are exempt, since they do not spread to
        // fill the width.
        if (cell > 50)
            QCOMPARE_LE(right, 10 + columns);
        f.resize(MainWindowControls::designedSize());
        h.settle();
        QCOMPARE(h.thumbnail(0).size(), QSize(qRound(50 * ratio), qRound(25 * ratio)));
        // Picture 6 is the second in the second row when there are five columns, so (70, 70) shows
        // that both the column count and the spacing of 60 have come back.
        QCOMPARE(grid->visualRect(h.pictures().index(6)).topLeft() + grid->viewport()->pos(), QPoint(70, 70));
    }

    // The chosen photo: one line at the designed size, as designed; in larger cells a frame of
    // three pixels in the accent colour over a tinted ground, stronger than the keyboard's red
    // line. The status line names it, with its size.
    void chosenIsMarkedClearlyAndNamed_data()
    {
        // clear says which of the two marks is expected: false for the single line at the designed
        // size, true for the wide frame in larger cells.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("clear");
        QTest::newRow("designed") << 668 << false;
        QTest::newRow("enlarged") << 1300 << true;
    }

    // Reads single pixels from a picture of the grid, since the marks exist only in what is
    // painted. The chosen cell, its neighbour and the keyboard's cell are three different ones, so
    // each mark can be looked at by itself.
    void chosenIsMarkedClearlyAndNamed()
    {
        QFETCH(int, width);
        QFETCH(bool, clear);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(8), 400, 200);
        Harness h(dir.path());
        MainWindow &f = h.form;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.resize(width, 600);
        h.settle();
        // Choosing also moves the keyboard's place to the chosen cell, so the current index is
        // then moved to picture 3. Otherwise the red line would lie among the pixels examined
        // below.
        f.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();
        QListView *grid = testing::grid(f);
        grid->setCurrentIndex(h.pictures().index(3)); // the keyboard elsewhere
        QCOMPARE(h.control<QLabel>("status")->text(), QStringLiteral("photo2.jpg　400 × 200 ピクセル"));
        QVERIFY(h.control<QLabel>("status")->isVisibleTo(&f));
        const qreal ratio = f.devicePixelRatioF();
        const QImage shown = grid->viewport()->grab().toImage();
        // The grabbed image has device pixels, while the cells are given in logical ones, so each
        // position is multiplied by the ratio before it is read.
        const auto at = [&](int x, int y) { return shown.pixelColor(qRound(x * ratio), qRound(y * ratio)); };
        const QColor base = grid->palette().color(QPalette::Base);
        const QColor accent = grid->palette().color(QPalette::Active, QPalette::Highlight);
        const QRect chosen = grid->visualRect(h.pictures().index(1));
        const QRect other = grid->visualRect(h.pictures().index(2));
        const int y = chosen.center().y();
        if (clear) {
            // The frame lies outside the cell, on the three pixels before its left edge, and
            // leaves the picture uncovered. On the right the cell's last pixel is right(), so
            // right() + 3 is the frame's outermost pixel.
            for (int x = chosen.left() - 3; x < chosen.left(); ++x)
                QCOMPARE(at(x, y), accent);
            QCOMPARE(at(chosen.right() + 3, y), accent);
            QCOMPARE(at(chosen.center().x(), chosen.top() - 2), accent);
            // Five pixels out is beyond the frame and still on the tinted ground. The exact tint
            // is left open; it just has to differ from both the plain ground and the accent.
            const QColor tint = at(chosen.left() - 5, y);
            QVERIFY2(tint != base && tint != accent, qPrintable(tint.name()));
            QCOMPARE(at(other.left() - 1, y), base); // the others unmarked
            QCOMPARE(at(other.left() - 5, y), base);
        } else {
            // At the designed size the line runs on the cell's own edge pixel, and nothing is
            // painted outside it.
            QCOMPARE(at(chosen.left(), y), grid->palette().color(QPalette::WindowText));
            QCOMPARE(at(chosen.left() - 1, y), base);
            QCOMPARE(at(chosen.left() - 3, y), base);
        }
        // Another choice moves every mark: nothing is left round the first.
        f.chooseThumbnail(2, MainWindow::ClickOrigin::User);
        h.settle();
        // The pixel is the middle one of the frame that was there. The macro grabs the grid again
        // on each attempt, which gives a repaint time to arrive.
        QTRY_COMPARE(grid->viewport()->grab().toImage().pixelColor(
                         qRound((chosen.left() - 2) * ratio), qRound(y * ratio)),
            base);
    }

    // An unreadable file keeps its cell in the folder's order, greyed, with why as its tooltip; a
    // click says why and leaves the chosen picture as it was.
    void unreadablePictureKeepsItsGreyedCell_data()
    {
        // The three files have names starting with b, so they sort between a.jpg and c.gif and get
        // index 1 in each row.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: a damaged JPEG
        QTest::addColumn<QString>("reason"); // the tooltip and the message say so
        QTest::newRow("damaged") << "b.jpg" << QByteArray() << "壊れているか";
        QTest::newRow("not really a picture") << "b.bmp" << QByteArray("BM not really") << "壊れているか";
        // QByteArray("") is empty but not null, which keeps it apart from the QByteArray() of the
        // first row: null asks for a generated damaged JPEG, empty for a file of no bytes.
        QTest::newRow("empty") << "b.png" << QByteArray("") << "ファイルが空です";
    }
    // Follows the unreadable file from the model to the painted tile, then to a click and the
    // keyboard. It must take part in the grid like its neighbours and yet not become the chosen
    // picture.
    void unreadablePictureKeepsItsGreyedCell()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), {"a.jpg", "c.gif"});
        const QString broken = QDir(dir.path()).filePath(name);
        if (bytes.isNull()) {
            QVERIFY(picturegen::writeDamagedJpeg(broken));
        } else {
            // The file object belongs to this block, so it is closed and its bytes are written out
            // before the window reads the folder.
            QFile out(broken);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        }
        Harness h(dir.path());
        MainWindow &f = h.form;
        const PictureListModel &pictures = f.pictures();
        QCOMPARE(f.lastThumbnail(), 2);
        QCOMPARE(pictures.path(1), broken);
        QCOMPARE(pictures.index(1).data(PictureListModel::StateRole).toInt(),
            int(PictureListModel::ThumbnailState::Unreadable));
        const QString tip = pictures.index(1).data(Qt::ToolTipRole).toString();
        // The tooltip begins with the full path and a line break, and the reason comes after that.
        // The wording is checked only for the part that tells the two kinds of failure apart.
        QVERIFY2(tip.startsWith(broken + u'\n') && tip.contains(reason), qPrintable(tip));
        QCOMPARE(pictures.path(2), QDir(dir.path()).filePath("c.gif"));
        QCOMPARE(pictures.state(2), PictureListModel::ThumbnailState::Shown);
        QListView *grid = testing::grid(f);
        // 120 pixels are two columns of 60, so the greyed cell still takes up the place between
        // the two readable pictures.
        QCOMPARE(grid->visualRect(pictures.index(2)).topLeft(),
            grid->visualRect(pictures.index(0)).topLeft() + QPoint(120, 0));
        // A grey tile where the picture would be, not the grid's ground.
        const QRect cell = grid->visualRect(pictures.index(1));
        // Two pixels inside the corner is within the tile and clear of its edge. The ratio is
        // taken from the grabbed image itself.
        const QImage shot = grid->viewport()->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        QCOMPARE(shot.pixelColor(qRound((cell.left() + 2) * ratio), qRound((cell.top() + 2) * ratio)),
            QColor(0xc8, 0xc8, 0xc8));

        // A readable picture is chosen first, so that there is a choice which the failed click
        // could spoil.
        f.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        const QString chosen = f.chosenPath();
        QCOMPARE(chosen, pictures.path(0));
        f.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();
        QCOMPARE(h.messages.messages.size(), 1);
        QCOMPARE(h.messages.messages[0].text, QStringLiteral("表示不可能なピクチャです。"));
        QVERIFY(h.messages.messages[0].reason.contains(reason));
        QCOMPARE(f.chosenPath(), chosen);
        QVERIFY(pictures.index(0).data(PictureListModel::ChosenRole).toBool());
        QVERIFY(!pictures.index(1).data(PictureListModel::ChosenRole).toBool());
        // The keyboard goes over it both ways.
        QCOMPARE(grid->currentIndex().row(), 1);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().row(), 2);
        QTest::keyClick(grid, Qt::Key_Left);
        QTest::keyClick(grid, Qt::Key_Left);
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    void parallelDecodingGivesTheSequentialGrid()
    {
        // Many files, every third one damaged: the grid must be the one decoding them one after
        // the other gives, the damaged ones greyed in their places, whatever order the cores
        // finish in.
        QTemporaryDir dir;
        QStringList good;
        for (int i = 1; i <= 60; ++i) {
            // The remainder of i by 4 picks the ending: 0 gives gif, 1 gives bmp, 2 and 3 give
            // jpg. Since 3 and 4 share no factor, damaged files occur under each of the endings;
            // f12.gif, for one, holds a damaged JPEG.
            const QString name = QStringLiteral("f%1.%2").arg(i).arg(i % 4 == 0 ? "gif"
                    : i % 4 == 1                                                ? "bmp"
                                                                                : "jpg");
            if (i % 3 == 0) {
                QVERIFY(picturegen::writeDamagedJpeg(QDir(dir.path()).filePath(name)));
            } else {
                testing::writePictures(dir.path(), {name}, 24 + i, 18 + i);
                good << QDir(dir.path()).filePath(name);
            }
        }
        Harness h(dir.path());
        QtPictureDecoder sequential;
        QStringList expected;
        QList<bool> readable;
        bool listed = false;
        // The expected list is built from the same folder listing and one decoder called in turn,
        // so it gives the right order and the right failures without any threads. A null thumbnail
        // means that the file cannot be read.
        for (const QString &path : listPictureFiles(dir.path(), &listed)) {
            expected << path;
            readable << !sequential.thumbnail(path, QSize(50, 50)).isNull();
        }
        QCOMPARE(h.form.lastThumbnail() + 1, int(expected.size()));
        for (int k = 0; k <= h.form.lastThumbnail(); ++k) {
            QCOMPARE(h.form.pictures().path(k), expected[k]);
            QCOMPARE(
                h.form.pictures().state(k) == PictureListModel::ThumbnailState::Unreadable, !readable[k]);
        }
        // Of the 60 files 20 have a number divisible by 3 and are damaged, so 40 must be readable.
        // This also guards the comparison itself: a decoder that failed on everything would agree
        // with a wholly grey grid.
        QCOMPARE(int(readable.count(true)), int(good.size()));
        QCOMPARE(int(expected.size()), 60);
    }

    // Numbers in names compare by value. By plain characters img10 would come before img2, as "1"
    // is less than "2". The different endings show that the order does not go by file type.
    void gridInNaturalOrder()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), {"img10.jpg", "img2.bmp", "img1.gif"});
        Harness h(dir.path());
        QStringList shown;
        for (int k = 0; k <= h.form.lastThumbnail(); ++k)
            shown << QFileInfo(h.form.pictures().path(k)).fileName();
        // The extra parentheses keep the preprocessor from taking the commas in the braces as
        // separate macro arguments.
        QCOMPARE(shown, (QStringList {"img1.gif", "img2.bmp", "img10.jpg"}));
    }

    void scrolledGridRebuilt_data()
    {
        // A grid's height is 60 for each row of five. 35 pictures make seven rows, 420 - 354 = 66,
        // and 40 make eight, 480 - 354 = 126. The value column is the old position cut to the new
        // maximum: 100 becomes 66 in the smaller range, while 50 stays 50.
        QTest::addColumn<int>("before"); // pictures in the first folder
        QTest::addColumn<int>("scrolled"); // where its grid was scrolled to
        QTest::addColumn<int>("after"); // pictures in the folder then shown; 0: the same one again
        QTest::addColumn<int>("maximum"); // the new grid's height less the visible 354; 0: no bar
        QTest::addColumn<int>("value");
        QTest::newRow("25 fit") << 25 << 0 << 0 << 0 << 0;
        QTest::newRow("26: a sixth row") << 26 << 6 << 0 << 6 << 6;
        QTest::newRow("kept within a smaller range") << 40 << 100 << 35 << 66 << 66;
        QTest::newRow("kept where the range holds it") << 40 << 50 << 35 << 66 << 50;
        QTest::newRow("a larger grid keeps it") << 30 << 6 << 40 << 126 << 6;
        QTest::newRow("a grid that fits shows its top") << 40 << 100 << 25 << 0 << 0;
        // 2600 pictures make 520 rows, so the maximum is 31200 - 354 = 30846 and the position
        // 20000 lies deep in the range. It must survive although the rows are laid out a batch at
        // a time.
        QTest::newRow("laid out in batches") << 2600 << 20000 << 0 << 520 * 60 - 354 << 20000;
    }

    // The scroll bar beside the grid: its range is the grid's height less the visible height, a
    // page the visible height, an arrow half of it; a rebuilt grid keeps its position as far as
    // its new range allows.
    void scrolledGridRebuilt()
    {
        // Scrolls the first grid, rebuilds it or changes the folder, and then checks the bar and
        // the cells together, since a right value on the bar says nothing about where the pictures
        // are.
        QFETCH(int, before);
        QFETCH(int, scrolled);
        QFETCH(int, after);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QTemporaryDir dir;
        const QString first = subfolder(dir, "first");
        const QString second = after ? subfolder(dir, "second") : first;
        testing::writePictures(first, testing::numberedNames(before), 8, 8);
        if (after)
            testing::writePictures(second, testing::numberedNames(after), 8, 8);
        Harness h(first);
        MainWindow &f = h.form;
        QScrollBar *bar = testing::gridScrollBar(f);
        QVERIFY(bar);
        bar->setValue(scrolled);
        // setValue() cuts a number that is out of range, so this makes sure that the first grid
        // really was scrolled as far as the row says.
        QCOMPARE(bar->value(), scrolled);
        // The first cell stands 10 pixels from the top when unscrolled and moves up by the bar's
        // value, so its top becomes negative once it is scrolled out of view.
        QCOMPARE(testing::grid(f)->visualRect(f.pictures().index(0)).top(), 10 - scrolled);

        // Setting the folder rebuilds the grid by itself. For the same folder the rebuild is asked
        // for directly.
        if (after)
            QVERIFY(testing::control<FolderList>(f, "folderList")->setPath(second));
        else
            f.rebuildThumbnails();
        h.settle();
        QCOMPARE(bar->isVisibleTo(&f), maximum > 0);
        QCOMPARE(bar->maximum(), maximum);
        QCOMPARE(bar->value(), value);
        QCOMPARE(testing::grid(f)->visualRect(f.pictures().index(0)).top(), 10 - value);
        if (maximum == 0)
            return;
        QCOMPARE(bar->pageStep(), 354);
        QCOMPARE(bar->singleStep(), 177);
        bar->setValue(0);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // An arrow moves by 177, cut to the range: with a maximum of 66 one step already ends at
        // 66. A page after that would reach 177 + 354 = 531, which only the long grid has room
        // for.
        QCOMPARE(bar->value(), qMin(177, maximum));
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(bar->value(), qMin(177 + 354, maximum));
        // The bar beside the grid and the grid's own hidden bar must carry the same value, since
        // the hidden one does the scrolling.
        QCOMPARE(testing::grid(f)->verticalScrollBar()->value(), bar->value());
        // At the end the last row's bottom edge is the visible area's.
        bar->setValue(maximum);
        const QRect last = testing::grid(f)->visualRect(f.pictures().index(f.lastThumbnail()));
        QCOMPARE(last.bottom() + 1, testing::grid(f)->viewport()->height());
    }

    // Tries a drive, a vanished folder and a plain file. In each case the folder list stays where
    // it was, and the grid still has its three pictures at the end.
    void folderThatCannotBeEnteredKeepsThePrevious()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(3));
        Harness h(dir.path());
        MainWindow &f = h.form;
        const QString before = testing::control<FolderList>(f, "folderList")->path();

        // A drive that is not there.
        testing::control<DriveList>(f, "driveList")->setCurrentIndex(1);
        f.onDriveChosen();
        QCOMPARE(testing::control<FolderList>(f, "folderList")->path(), before);
        QCOMPARE(f.lastThumbnail(), 2);
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(h.messages.messages[0].text.contains("/nonexistent-volume"));
        QCOMPARE(testing::control<DriveList>(f, "driveList")->currentIndex(), 0);

        // A folder entry whose folder has gone meanwhile.
        const QString gone = subfolder(QTemporaryDir(), "x"); // removed with its temporary parent
        // setPath() reports failure by its result and leaves the list's path alone, so a caller
        // has to look at the result to know whether the folder changed.
        QVERIFY(!testing::control<FolderList>(f, "folderList")->setPath(gone));
        QCOMPARE(testing::control<FolderList>(f, "folderList")->path(), before);
        QVERIFY(!testing::control<FolderList>(f, "folderList")
                     ->setPath(QDir(dir.path()).filePath("photo1.jpg"))); // a file is no folder
        QCOMPARE(f.lastThumbnail(), 2);
    }

    void folderListShowsAncestorsThenSubfolders_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("one click") << true;
        QTest::newRow("Enter") << false;
    }

    // Checks the order of the entries and then opens one, by mouse or by key. b10 is created
    // before b9, so their order in the list cannot come from the order of creation.
    void folderListShowsAncestorsThenSubfolders()
    {
        QFETCH(bool, click);
        QTemporaryDir dir;
        subfolder(dir, "a/b10");
        subfolder(dir, "a/b9");
        subfolder(dir, "a/.hidden");
        Harness h(QDir(dir.path()).filePath("a"));
        FolderList *list = testing::control<FolderList>(h.form, "folderList");
        const QStringList parts = QDir::cleanPath(dir.path()).split('/', Qt::SkipEmptyParts);
        // For a temporary folder /tmp/x there are two parts, which gives 1 + 2 + 1 + 2 = 6
        // entries. The folder .hidden is not among them.
        QCOMPARE(list->count(), 1 + parts.size() + 1 + 2); // root, ancestors, a, two subfolders
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("/"));
        // The open folder itself is the current row. It comes after the root and the ancestors, so
        // in the same example it is row 3.
        QCOMPARE(list->currentRow(), parts.size() + 1);
        QCOMPARE(list->item(list->count() - 2)->text().trimmed(), QStringLiteral("b9"));
        QCOMPARE(list->item(list->count() - 1)->text().trimmed(), QStringLiteral("b10"));

        // Opening an entry moves there and rebuilds.
        testing::writePictures(QDir(dir.path()).filePath("a/b9"), {"x.jpg"});
        QListWidgetItem *b9 = list->item(list->count() - 2);
        if (click) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(b9).center());
        } else {
            list->setFocus();
            list->setCurrentItem(b9);
            QTest::keyClick(list, Qt::Key_Return);
        }
        QTRY_COMPARE(list->path(), QDir(dir.path()).filePath("a/b9"));
        h.settle();
        QCOMPARE(h.form.lastThumbnail(), 0);
    }

    // Chooses one picture, then another, then the same again. After each change exactly one cell
    // is marked, and the chosen path and the held picture go with it.
    void selection()
    {
        QTemporaryDir dir;
        const QStringList names = testing::numberedNames(4);
        testing::writePictures(dir.path(), names, 40, 30);
        // The last picture has another size than the rest, 30 by 60 against 40 by 30, so its
        // height of 60 proves that the held picture was replaced and not just the mark.
        testing::writePictures(dir.path(), {"photo5.jpg"}, 30, 60);
        Harness h(dir.path());
        MainWindow &f = h.form;
        QVERIFY(!h.preview.existing());

        f.chooseThumbnail(2, MainWindow::ClickOrigin::User);
        h.settle();
        QVERIFY(h.messages.messages.isEmpty());
        for (int i = 0; i <= f.lastThumbnail(); ++i)
            QCOMPARE(testing::isChosen(f, i), i == 2);
        QVERIFY(!h.preview.existing()); // no window holds the picture: made at the preview
        QCOMPARE(testing::chosenPicture(f).ownSize(), QSize(40, 30));
        QVERIFY(testing::control<QPushButton>(f, "printButton")->isEnabled()
            && testing::control<QPushButton>(f, "previewButton")->isEnabled());
        QCOMPARE(f.chosenPath(), QDir(dir.path()).filePath("photo3.jpg"));

        f.chooseThumbnail(4, MainWindow::ClickOrigin::User);
        h.settle();
        for (int i = 0; i <= f.lastThumbnail(); ++i)
            QCOMPARE(testing::isChosen(f, i), i == 4);
        QCOMPARE(testing::chosenPicture(f).ownSize().height(), 60);

        f.chooseThumbnail(4, MainWindow::ClickOrigin::User); // again: the same picture, nothing else
        h.settle();
        QVERIFY(h.messages.messages.isEmpty());
    }

    void clickOnTheThumbnailWidget()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(7));
        Harness h(dir.path());
        QListView *grid = testing::grid(h.form);
        // The 7th cell is column 1 of row 1 and begins at 70 both ways; 25 more is its middle.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(70 + 25, 70 + 25)); // the 7th cell
        h.settle();
        QVERIFY(testing::isChosen(h.form, 6));
        QCOMPARE(h.form.chosenPath(), QDir(dir.path()).filePath("photo7.jpg"));
        // The first cell ends at 10 + 50 = 60 and the second begins at 70, so x = 65 falls into
        // the gap. Such a click must leave the earlier choice in place.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(65, 30)); // between cells
        h.settle();
        QCOMPARE(h.form.chosenPath(), QDir(dir.path()).filePath("photo7.jpg"));
    }

    // The files vanish after their thumbnails were read, so the cells look usable and the failure
    // comes only when the whole picture is read. It is tried once with no earlier choice and once
    // with one.
    void pictureDeletedAfterItsThumbnail()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(3), 20, 10);
        Harness h(dir.path());
        MainWindow &f = h.form;

        // With no earlier choice the buttons stay disabled.
        QVERIFY(QFile::remove(QDir(dir.path()).filePath("photo1.jpg")));
        f.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        QCOMPARE(h.messages.messages.size(), 1);
        QCOMPARE(h.messages.messages[0].text, QStringLiteral("表示不可能なピクチャです。"));
        QCOMPARE(h.messages.messages[0].title, QStringLiteral("表示できない画像！"));
        QCOMPARE(h.messages.messages[0].icon, MessageIcon::Stop);
        // The mark goes to the clicked cell even though its picture could not be read. This
        // differs from a cell already greyed, where the mark stays on the earlier choice.
        QVERIFY(testing::isChosen(f, 0));
        QVERIFY(!testing::control<QPushButton>(f, "previewButton")->isEnabled()
            && !testing::control<QPushButton>(f, "printButton")->isEnabled());

        f.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();
        // Now there is a choice to fall back on. The mark moves on to the third cell, while the
        // path, the held picture and the enabled buttons still belong to the second.
        QVERIFY(QFile::remove(QDir(dir.path()).filePath("photo3.jpg")));
        f.chooseThumbnail(2, MainWindow::ClickOrigin::User);
        h.settle();
        QCOMPARE(h.messages.messages.size(), 2);
        QVERIFY(testing::isChosen(f, 2) && !testing::isChosen(f, 1));
        // The chosen file stays the one whose picture is kept.
        QCOMPARE(f.chosenPath(), QDir(dir.path()).filePath("photo2.jpg"));
        QCOMPARE(testing::chosenPicture(f).ownSize().width(), 20);
        QVERIFY(testing::control<QPushButton>(f, "previewButton")->isEnabled());
    }

    // In an empty folder index 0 is already past the last thumbnail, which is -1. Choosing it, or
    // clicking where the first cell would be, must do nothing and give no message.
    void emptyFirstCellIgnoresClicks()
    {
        QTemporaryDir dir;
        const QString withPictures = subfolder(dir, "p");
        const QString empty = subfolder(dir, "e");
        testing::writePictures(withPictures, testing::numberedNames(2));
        Harness h(withPictures);
        MainWindow &f = h.form;
        f.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        QVERIFY(testing::control<FolderList>(f, "folderList")->setPath(empty));
        h.settle();
        QCOMPARE(f.lastThumbnail(), -1);
        QVERIFY(testing::control<QPushButton>(f, "previewButton")->isEnabled()); // a rebuild keeps the choice

        f.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        QVERIFY(h.messages.messages.isEmpty());
        QVERIFY(!testing::isChosen(f, 0));
        QTest::mouseClick(testing::grid(f)->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(h.messages.messages.isEmpty());
    }

    void chosenPictureStaysAfterThePreview_data()
    {
        QTest::addColumn<QString>("change");
        // messages is the number of messages after the preview, holderWidth the width of the
        // picture then held, and borderedCell the marked cell, with -1 for none.
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("holderWidth");
        QTest::addColumn<int>("borderedCell");
        QTest::newRow("same folder") << "none" << 0 << 24 << 7;
        QTest::newRow("folder with fewer pictures") << "few" << 0 << 24 << -1;
        // The other folder has nine pictures, so it has a cell 7 too. It must stay unmarked: the
        // mark belongs to the chosen file and not to its position.
        QTest::newRow("folder with as many others") << "others" << 0 << 24 << -1;
        QTest::newRow("away and back") << "back" << 0 << 24 << 7;
        // The new picture is 36 wide and not 24, so the width shows that the changed file was read
        // again for the preview.
        QTest::newRow("file rewritten") << "rewritten" << 0 << 36 << 7;
        QTest::newRow("same time and size: not decoded again") << "untouched" << 0 << 24 << 7;
        // A message is given, but the picture already held is kept at its old width.
        QTest::newRow("file removed") << "removed" << 1 << 24 << 7;
    }

    // Chooses the last of eight pictures, makes the change named by the row, previews, and then
    // checks that the choice has come through. The chosen path is the same in every row, whatever
    // folder is on view.
    void chosenPictureStaysAfterThePreview()
    {
        QFETCH(QString, change);
        QFETCH(int, messages);
        QFETCH(int, holderWidth);
        QFETCH(int, borderedCell);
        QTemporaryDir dir;
        const QString many = subfolder(dir, "many");
        const QString few = subfolder(dir, "few");
        const QString others = subfolder(dir, "others");
        testing::writePictures(many, testing::numberedNames(8), 24, 12);
        testing::writePictures(few, testing::numberedNames(3), 12, 24);
        testing::writePictures(others, testing::numberedNames(9), 12, 24);
        const QString chosen = QDir(many).filePath("photo8.jpg");
        Harness h(many);
        MainWindow &f = h.form;
        f.chooseThumbnail(7, MainWindow::ClickOrigin::User);
        h.settle();
        QCOMPARE(f.chosenPath(), chosen);

        QFile file(chosen);
        // Taken before any change, since the rows below need the old time either to move on from
        // or to restore.
        const QDateTime modified = QFileInfo(chosen).lastModified();
        if (change == "few" || change == "others" || change == "back") {
            QVERIFY(
                testing::control<FolderList>(f, "folderList")->setPath(change == "others" ? others : few));
            h.settle();
            if (change == "back") {
                QVERIFY(testing::control<FolderList>(f, "folderList")->setPath(many));
                h.settle();
            }
        } else if (change == "rewritten") {
            QVERIFY(QFile::remove(chosen));
            testing::writePictures(many, {"photo8.jpg"}, 36, 12);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The time is set five seconds on by hand. The rewrite may follow the first write so
            // closely that a file system with coarse times would show no difference. ReadWrite
            // opens the file without emptying it, and setFileTime() needs it open.
            QVERIFY(file.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
            file.close();
        } else if (change == "untouched") {
            // Other bytes of the same length at the same time: a decode now would fail.
            const qint64 size = file.size();
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(size, 'x'));
            // The bytes go out before the time is set. Left in the buffer, they would be written
            // on closing and give the file a new time.
            file.flush();
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
            file.close();
        } else if (change == "removed") {
            QVERIFY(QFile::remove(chosen));
        }

        // The click below does not return until the preview has closed, so the closing is put on a
        // timer beforehand and runs inside the preview's own event loop. The test for an existing
        // window covers a run in which none came up.
        QTimer::singleShot(0, &f, [&] {
            if (h.preview.existing())
                h.preview.existing()->close();
        });
        testing::control<QPushButton>(f, "previewButton")->click();
        h.settle();
        QCOMPARE(h.messages.messages.size(), messages);
        QVERIFY(!h.preview.existing()); // discarded with its calendar
        QCOMPARE(testing::chosenPicture(f).ownSize().width(), holderWidth);
        QCOMPARE(f.chosenPath(), chosen);
        for (int i = 0; i <= f.lastThumbnail(); ++i)
            QCOMPARE(testing::isChosen(f, i), i == borderedCell);
    }

    // The big folder is still being read when the small one is set, so results from both can be
    // under way together. Four rows, each from the small folder and each with its picture, show
    // that none of the old ones got in.
    void folderChangeDuringARebuildShowsOnlyTheNewFolder()
    {
        QTemporaryDir dir;
        const QString big = subfolder(dir, "big");
        const QString small = subfolder(dir, "small");
        testing::writePictures(big, testing::numberedNames(400), 64, 48);
        testing::writePictures(small, testing::numberedNames(4), 16, 12);
        testing::MainWindowHarness h(big, {.settle = false});
        // Makes sure the reading is really in progress. Otherwise the change of folder would come
        // after it and the test would prove nothing.
        QVERIFY(h.form.thumbnailsLoading());
        QVERIFY(testing::control<FolderList>(h.form, "folderList")->setPath(small));
        h.settle();
        QTest::qWait(100); // anything the old folder's threads still deliver would arrive now
        QCOMPARE(h.form.lastThumbnail(), 3);
        for (int k = 0; k <= 3; ++k) {
            QCOMPARE(QFileInfo(h.form.pictures().path(k)).path(), small);
            QVERIFY(!h.form.pictures().thumbnail(k).isNull());
        }
    }

    void earlyThumbnailsAreTakenOver_data()
    {
        QTest::addColumn<bool>("sameFolder");
        QTest::newRow("the folder the window starts in") << true;
        QTest::newRow("another folder") << false;
    }

    // The program begins the first folder's thumbnails before the window exists: the window shows
    // the grid it would have read itself, each picture decoded once; those of another folder are
    // dropped.
    void earlyThumbnailsAreTakenOver()
    {
        // The sources are a damaged file and three readable ones whose names need natural order,
        // so the grid taken over has to match in order and in failures, not just in number.
        QFETCH(bool, sameFolder);
        QTemporaryDir dir;
        const QString start = subfolder(dir, "start");
        const QString other = subfolder(dir, "other");
        testing::writePictures(start, {"b.jpg", "a10.bmp", "a2.gif"});
        QVERIFY(picturegen::writeDamagedJpeg(QDir(start).filePath("c.jpg")));
        testing::writePictures(other, testing::numberedNames(30));
        // The decoder, the holding wrapper and the cache are declared before their users and so
        // are destroyed after them. The early thumbnails and the window both hold on to them while
        // threads may be running.
        const QtPictureDecoder decoder;
        testing::HeldPictureDecoder held(decoder);
        MemoryThumbnailCache cache;
        // Held, so that the window meets the decodes still at work, however fast the machine.
        EarlyThumbnails early(
            held, cache, [&] { return sameFolder ? start + u'/' : other; }, QSize(50, 50));
        testing::MainWindowHarness h(
            start, {.settle = false, .thumbnailCache = &cache, .decoder = &held, .early = &early});
        // A failed check returns from the test at once. The guard is declared after the window and
        // so runs before its destructor, which would otherwise wait for decodes that are still
        // held back.
        const auto releaseOnEveryExit = qScopeGuard([&] { held.release(); });
        QCOMPARE(h.form.lastThumbnail(), sameFolder ? 3 : -1); // rows at once when listed early
        held.release();
        h.settle();
        QTest::qWait(50); // anything a dropped decode still delivered would arrive now
        QStringList shown;
        for (int k = 0; k <= h.form.lastThumbnail(); ++k) {
            shown << QFileInfo(h.form.pictures().path(k)).fileName();
            QCOMPARE(QFileInfo(h.form.pictures().path(k)).path(), start);
            // A picture is absent exactly where the state says unreadable, so no readable file was
            // lost while being handed over.
            QCOMPARE(h.form.pictures().thumbnail(k).isNull(),
                h.form.pictures().state(k) == PictureListModel::ThumbnailState::Unreadable);
        }
        QCOMPARE(shown, (QStringList {"a2.gif", "a10.bmp", "b.jpg", "c.jpg"}));
        QCOMPARE(h.form.pictures().state(3), PictureListModel::ThumbnailState::Unreadable);
        // Four files with two calls each make 8; reading a file again in the window would raise
        // that. With another folder the dropped decodes went through the same counter, so no
        // number is expected there.
        if (sameFolder)
            QCOMPARE(held.calls(), 4 * 2); // the camera's small picture looked for, then the decode
    }

    // Holding the decoder freezes the reading at its start, so the progress text can be read at a
    // known point whatever the speed of the machine.
    void progressShowsWhileReading()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(50));
        const QtPictureDecoder decoder;
        testing::HeldPictureDecoder held(decoder);
        testing::MainWindowHarness h(dir.path(), {.settle = false, .decoder = &held});
        // Before the window goes: it waits for its reading threads.
        const auto releaseOnEveryExit = qScopeGuard([&] { held.release(); });
        QLabel *status = h.control<QLabel>("status");
        QVERIFY(status->isVisibleTo(&h.form));
        // The grid stands once the folder is listed, cells empty until read.
        QTRY_COMPARE(status->text(), QStringLiteral("読み込み中 0 / 50"));
        QVERIFY(status->geometry().top() >= h.control("thumbnails")->geometry().bottom());
        // The rows are there while not one picture is read, so the grid's length does not change
        // as the pictures come in.
        QCOMPARE(h.form.lastThumbnail(), 49);
        held.release();
        h.settle();
        // With the reading over and no picture chosen, the status line has nothing to say and is
        // hidden.
        QVERIFY(!status->isVisibleTo(&h.form));
        QVERIFY(h.memory.calls >= 1); // freed decode memory handed back
    }

    // Runs the reading three times: first it fills the cache, then it uses the cache for a file
    // spoiled at an unchanged time, and last it meets the same file with a new time.
    void cachedThumbnailsAreUsedUntilTheFileChanges()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), {"a.jpg", "b.jpg", "c.jpg"}, 32, 24);
        Harness h(dir.path());
        QCOMPARE(h.thumbnailCache.stored(), 3);
        // Unreadable now, but at the time the cache knows: the entry is used, not the file.
        const QString b = QDir(dir.path()).filePath("b.jpg");
        const QDateTime modified = QFileInfo(b).lastModified();
        QFile file(b);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The new content is of another length as well, and the entry is used all the same, so
        // here the file's time decides. The flush comes before setting the time, as a later write
        // would change it.
        file.write("no picture");
        file.flush();
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        h.form.rebuildThumbnails();
        h.settle();
        QCOMPARE(h.form.lastThumbnail(), 2);
        // Nothing was stored again, which shows that the rebuild took the entries it had.
        QCOMPARE(h.thumbnailCache.stored(), 3);

        // Append leaves the spoiled content as it is; the file is opened just to set its time
        // three seconds on. Now the entry no longer fits and the file itself is read.
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.setFileTime(modified.addSecs(3), QFileDevice::FileModificationTime));
        file.close();
        h.form.rebuildThumbnails();
        h.settle();
        QCOMPARE(h.form.lastThumbnail(), 2);
        QCOMPARE(h.form.pictures().state(1), PictureListModel::ThumbnailState::Unreadable);
        QCOMPARE(h.form.pictures().path(2), QDir(dir.path()).filePath("c.jpg"));
        QCOMPARE(h.form.pictures().state(2), PictureListModel::ThumbnailState::Shown);
        QCOMPARE(h.thumbnailCache.stored(), 4); // its new state noted
    }

    void thumbnailsKeepTheirProportionsAtTheScreensScale()
    {
        // Also run with QT_SCALE_FACTOR=2: the thumbnails then carry twice the pixels.
        QTemporaryDir dir;
        // A picture of 200 by 100 fits a cell of 50 as 50 by 25, leaving 12 or 13 pixels free
        // above and below it.
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QVERIFY(wide.save(QDir(dir.path()).filePath("wide.bmp")));
        Harness h(dir.path());
        const qreal ratio = h.form.devicePixelRatioF();
        const QImage t = h.thumbnail(0);
        QCOMPARE(t.size(), QSize(qRound(50 * ratio), qRound(25 * ratio)));
        QCOMPARE(t.devicePixelRatio(), ratio);
        QListView *grid = testing::grid(h.form);
        // Only the cell is grabbed, so positions count from its corner. Row 25 is in the middle of
        // the picture, and rows 5 and 45 lie in the free bands.
        const QImage shown = grid->viewport()->grab(grid->visualRect(h.pictures().index(0))).toImage();
        const auto at = [&](int x, int y) { return shown.pixelColor(qRound(x * ratio), qRound(y * ratio)); };
        QCOMPARE(at(25, 25), QColor(Qt::red));
        QCOMPARE(at(25, 5), grid->palette().color(QPalette::Base)); // band above
        QCOMPARE(at(25, 45), grid->palette().color(QPalette::Base)); // band below
    }

    // The last index, 32769, is past 32767, the largest a signed 16-bit number can hold, so an
    // index kept in such a number would turn negative on the way from the click to the choice.
    void picturesPastNumber32768CanBeChosen()
    {
        QTemporaryDir dir;
        // A single pixel is encoded once and the same bytes are written to each file, which keeps
        // making the 32770 files cheap.
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && dot.save(&buffer, "BMP"));
        for (int i = 1; i <= 32770; ++i) {
            QFile f(QDir(dir.path()).filePath(QStringLiteral("p%1.bmp").arg(i)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        Harness h(dir.path());
        QCOMPARE(h.form.lastThumbnail(), 32769);
        QListView *grid = testing::grid(h.form);
        // The cell must be in view before it is clicked, since the click goes to a point in the
        // viewport.
        grid->scrollToBottom();
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(h.pictures().index(32769)).center());
        h.settle();
        QCOMPARE(h.form.chosenPath(), QDir(dir.path()).filePath("p32770.bmp"));
        QVERIFY(testing::isChosen(h.form, 32769));
    }

    // 1500 pictures make 300 rows, far more than the view and its surroundings. One end of the
    // folder is held at a time, and scrolling to the other end swaps them.
    void farThumbnailsLeaveMemoryAndComeBack()
    {
        QTemporaryDir dir;
        QImage dot(4, 3, QImage::Format_RGB32);
        dot.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && dot.save(&buffer, "BMP"));
        for (int i = 1; i <= 1500; ++i) {
            QFile f(QDir(dir.path()).filePath(QStringLiteral("p%1.bmp").arg(i)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        Harness h(dir.path());
        MainWindow &f = h.form;
        QCOMPARE(f.lastThumbnail(), 1499);
        QVERIFY(!f.pictures().thumbnail(0).isNull());
        QVERIFY(f.pictures().thumbnail(1499).isNull()); // far from the view
        testing::grid(f)->verticalScrollBar()->setValue(testing::grid(f)->verticalScrollBar()->maximum());
        h.settle();
        QVERIFY(!f.pictures().thumbnail(1499).isNull());
        QVERIFY(f.pictures().thumbnail(0).isNull());
        // The first thumbnail is out of memory at this point. Choosing goes by the row's state and
        // path, so it needs no picture in the cell, and the number of rows has not changed either.
        f.chooseThumbnail(0, MainWindow::ClickOrigin::User); // read before: it can be chosen
        h.settle();
        QCOMPARE(f.chosenPath(), QDir(dir.path()).filePath("p1.bmp"));
        QCOMPARE(f.lastThumbnail(), 1499);
    }

    // While a big folder is still being read, the thumbnails far from the view are let go as they
    // come, not at the end; rows in view that were let go come back, there and after the end.
    void farThumbnailsLeaveMemoryWhileReading()
    {
        // Samples the number of held thumbnails during the whole reading. A look at the end alone
        // could not tell a steady limit from a clearing at the finish.
        QTemporaryDir dir;
        constexpr int count = 4000;
        testing::writePictures(dir.path(), testing::numberedNames(count));
        testing::MainWindowHarness h(dir.path(), {.settle = false});
        const PictureListModel &model = h.pictures();
        QListView *grid = testing::grid(h.form);
        // Counts the rows that hold a picture at the moment. It goes over the whole model on each
        // call, so it sees thumbnails wherever they are held.
        const auto held = [&] {
            int n = 0;
            for (int k = 0; k < model.rowCount(); ++k)
                n += model.thumbnail(k).isNull() ? 0 : 1;
            return n;
        };
        // The view and a few screens either way, far below the folder.
        constexpr int bound = 1400;
        int most = 0;
        bool scrolled = false;
        QElapsedTimer waited;
        waited.start();
        // The time limit ends the loop if the reading never finishes; the checks after it then
        // fail instead of the test hanging.
        while (h.form.thumbnailsLoading() && waited.elapsed() < 60000) {
            // Waits until something arrives instead of spinning, and then lets the window take in
            // the results, so a sample follows each round of events.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            most = qMax(most, held());
            // Once the reading is past them, the view goes back to rows already read and let go.
            if (!scrolled && model.rowCount() == count
                && model.state(2500) != PictureListModel::ThumbnailState::Waiting) {
                // Row 1500 is taken because by now it has been read and is far from the top, so
                // its picture has to be brought back while the rest is still being read.
                grid->scrollTo(model.index(1500), QAbstractItemView::PositionAtTop);
                scrolled = true;
            }
        }
        QVERIFY(!h.form.thumbnailsLoading());
        // If the reading had finished before the view was moved, the checks of rows coming back
        // would have nothing to show.
        QVERIFY(scrolled);
        QCOMPARE(h.form.lastThumbnail(), count - 1);
        QCOMPARE_LE(most, bound);
        // The view now stands near row 1500, so both ends of the folder are far from it and must
        // be empty.
        QVERIFY(model.thumbnail(0).isNull());
        QVERIFY(model.thumbnail(count - 1).isNull());
        const auto [first, last] = qobject_cast<ThumbnailView *>(grid)->visibleRows();
        QVERIFY(first <= 1500 && 1500 <= last);
        // Each visible row is checked, since a single row not brought back would be seen as an
        // empty cell.
        for (int k = first; k <= last; ++k)
            QVERIFY2(!model.thumbnail(k).isNull(), qPrintable(QString::number(k)));
    }

    void keyboardMovesTheFrameAndChooses_data()
    {
        // index is where the keyboard's frame ends and scrolled says whether the view is then at
        // its lower end. With 40 pictures in five columns, Down adds 5: Down and Right lead from 0
        // to 6.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("scrolled");
        QTest::newRow("right") << QList<int> {Qt::Key_Right} << 1 << false;
        QTest::newRow("left stops at the first") << QList<int> {Qt::Key_Left} << 0 << false;
        QTest::newRow("down a row") << QList<int> {Qt::Key_Down, Qt::Key_Right} << 6 << false;
        QTest::newRow("up from the top row stays") << QList<int> {Qt::Key_Right, Qt::Key_Up} << 1 << false;
        QTest::newRow("end scrolls to the last") << QList<int> {Qt::Key_End} << 39 << true;
        // The parentheses matter: they make nine copies of Down, where braces would make a list of
        // two numbers. Seven steps reach the last row at 35, and the other two must change
        // nothing.
        QTest::newRow("down stops at the last row") << QList<int>(9, Qt::Key_Down) << 35 << true;
        QTest::newRow("back home scrolls up") << QList<int> {Qt::Key_End, Qt::Key_Home} << 0 << false;
    }

    // The arrow keys move the keyboard's frame; Space chooses, Enter chooses and previews.
    void keyboardMovesTheFrameAndChooses()
    {
        // Moves the frame first and checks that this alone opens no preview. Space then chooses
        // the picture under the frame: index 6 is photo7.jpg, since the names count from 1.
        QFETCH(QList<int>, keys);
        QFETCH(int, index);
        QFETCH(bool, scrolled);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(40), 8, 8); // eight rows
        Harness h(dir.path());
        MainWindow &f = h.form;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QListView *grid = testing::grid(f);
        grid->setFocus();
        for (int key : keys)
            QTest::keyClick(grid, static_cast<Qt::Key>(key));
        QCOMPARE(grid->currentIndex().row(), index);
        QScrollBar *bar = grid->verticalScrollBar();
        QCOMPARE(bar->value(), scrolled ? bar->maximum() : 0);
        QVERIFY(h.preview.existing() == nullptr);
        QTest::keyClick(grid, Qt::Key_Space);
        h.settle();
        QCOMPARE(f.chosenPath(), QDir(dir.path()).filePath(QStringLiteral("photo%1.jpg").arg(index + 1)));
        QVERIFY(testing::isChosen(f, index));
        QVERIFY(!h.preview.existing()); // chosen, not previewed
    }

    void enterOrDoubleClickPreviews_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("Enter") << false;
        QTest::newRow("double-click") << true;
    }

    // Both ways lead to the third picture. The test passes only if a preview was seen on screen
    // and the chosen file is the right one.
    void enterOrDoubleClickPreviews()
    {
        QFETCH(bool, mouse);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(3), 40, 30);
        Harness h(dir.path());
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        QListView *grid = testing::grid(h.form);
        grid->setFocus();
        bool shown = false;
        // Set before the key or the double-click, because the preview may hold up the code after
        // it. A QTRY that fails inside the lambda leaves only the lambda, so shown stays false and
        // the check after the input reports it.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(h.preview.existing() && h.preview.existing()->isVisible());
            shown = true;
            h.preview.existing()->close();
        });
        if (mouse) {
            QTest::mouseDClick(
                grid->viewport(), Qt::LeftButton, {}, grid->visualRect(h.pictures().index(2)).center());
        } else {
            QTest::keyClick(grid, Qt::Key_Right);
            QTest::keyClick(grid, Qt::Key_Right);
            QTest::keyClick(grid, Qt::Key_Return);
        }
        QTRY_VERIFY(shown);
        QCOMPARE(h.form.chosenPath(), QDir(dir.path()).filePath("photo3.jpg"));
    }

    void wheelOverTheThumbnailsScrolls()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(40), 8, 8); // eight rows
        Harness h(dir.path());
        MainWindow &f = h.form;
        QListView *grid = testing::grid(f);
        // Sends a wheel event straight to the viewport. The angle counts 120 for one notch, and a
        // negative number turns towards the user, which scrolls down.
        const auto turn = [&](int delta) {
            QWheelEvent wheel(QPointF(30, 30), grid->viewport()->mapToGlobal(QPointF(30, 30)), QPoint(),
                QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &wheel);
        };
        QScrollBar *bar = grid->verticalScrollBar();
        turn(-120);
        QCOMPARE(bar->value(), 60); // one row per notch
        // Two notches from 60 would give 180, but eight rows allow 480 - 354 = 126, so the bar
        // stops there. One notch back then gives 66, counted from the end and not from a row's
        // edge.
        turn(-240);
        QCOMPARE(bar->value(), bar->maximum());
        turn(120);
        QCOMPARE(bar->value(), bar->maximum() - 60);
    }

    // The preview runs its own event loop inside the click, so the key is pressed from a timer
    // that fires within it.
    void escapeClosesThePreview()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(1), 40, 30);
        Harness h(dir.path());
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        bool closedByKey = false;
        QTimer::singleShot(0, &h.form, [&] {
            PreviewWindow *shown = h.preview.existing();
            QVERIFY(shown && shown->isVisible());
            QTest::keyClick(shown, Qt::Key_Escape);
            closedByKey = !shown->isVisible();
            // If Escape did not work, the preview is closed by hand. Without that the click would
            // never return, and the test would hang instead of failing.
            if (!closedByKey)
                shown->close();
        });
        testing::control<QPushButton>(h.form, "previewButton")->click();
        QVERIFY(closedByKey);
    }

    // Closes the main window by its button while a preview window exists, and checks that the
    // preview goes with it.
    void closingEndsTheProgramAndThePreview()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(1));
        Harness h(dir.path());
        h.form.show();
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        // A QPointer turns null when its object is deleted, so it can tell a deleted window from a
        // merely hidden one. Calling window() creates the preview without running it, so the click
        // that follows is not held up.
        QPointer<PreviewWindow> preview = &h.preview.window(); // as a preview makes it
        testing::control<QPushButton>(h.form, "closeButton")->click();
        QVERIFY(!h.form.isVisible());
        QVERIFY(!h.preview.existing());
        // The slot is empty as soon as the click returns, but the object may be deleted later from
        // the event loop, so its end is waited for.
        QTRY_VERIFY(!preview);
    }
};

// Builds the main function with a QApplication and runs the slots once per data row where they
// have rows. The class with Q_OBJECT is defined in a source file, so the moc output has to be
// included after it.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
