/*
 * Builds the main window over temporary folders of generated pictures, with the date fixed at 15
 * July 2011, and checks its controls, thumbnail grid and picture selection. The grid is made from
 * the folder when the window is built and again when the folder list moves, so pictures have to be
 * written before either step. A click on a thumbnail moves the border, loads the picture into a
 * hidden preview window, records its index in the program state and enables the print and preview
 * buttons. Errors arrive in a recording sink, where a test can count them without a message box
 * stopping it.
 */
#include "clock.h"
#include "drivelist.h"
#include "folderlist.h"
#include "form1.h"
#include "form2.h"
#include "mainwindowharness.h"
#include "messagesink.h"
#include "picturedecoder.h"
#include "picturefiles.h"
#include "picturefolder.h"
#include "previewwindowslot.h"
#include "programfolder.h"
#include "programstate.h"
#include "qtprinter.h"
#include "screenmetrics.h"
#include "testpictures.h"
#include "thumbnailpanel.h"
#include "volumes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace solnea;

namespace {

// One main window on a fixed date over a folder of generated pictures.
struct Harness : testing::MainWindowHarness {
    explicit Harness(const QString &folder)
        : MainWindowHarness(folder, {QDate(2011, 7, 15)})
    { }
};

// Creates missing parents too, so a nested name such as a/b10 works in one call. The folder lasts
// no longer than the temporary one it is in.
QString subfolder(const QTemporaryDir &dir, const QString &name)
{
    QDir(dir.path()).mkpath(name);
    return QDir(dir.path()).filePath(name);
}

} // namespace

// Each test has its own temporary folder and window. The folder is declared before the window, so
// it is removed after the window has been destroyed.
class TstForm1 : public QObject
{
    Q_OBJECT

private slots:
    void loadOnAFixedDate()
    {
        QTemporaryDir dir;
        Harness h(dir.path());
        Form1 &f = h.form;
        QCOMPARE(f.windowTitle(), QStringLiteral("ソルネア (Ver1.43)"));
        QCOMPARE(f.size(), QSize(668, 424));
        QCOMPARE(f.cmbnen->currentText(), QStringLiteral("2011"));
        // The list runs from ten years before the current year to ten years after it: 2001 to 2021
        // for 2011.
        QCOMPARE(f.cmbnen->count(), 21);
        QCOMPARE(f.cmbnen->itemText(0), QStringLiteral("2001"));
        QCOMPARE(f.cmbnen->itemText(20), QStringLiteral("2021"));
        // The year is shown as text without a list entry being picked, so the index can't be used
        // to find the year.
        QCOMPARE(f.cmbnen->currentIndex(), -1);
        QCOMPARE(f.cmbtuki->currentText(), QStringLiteral("7"));
        QCOMPARE(f.cmbtuki->count(), 12);
        QCOMPARE(f.cmbtuki->itemText(11), QStringLiteral("12"));
        QCOMPARE(f.nen(), 2011);
        QCOMPARE(f.tuki(), 7);
        QVERIFY(f.Option1->isChecked());
        QVERIFY(!f.Option2->isChecked());
        // The whole-year layout is chosen at the start and needs no month, so the month box and
        // its label are disabled.
        QVERIFY(!f.cmbtuki->isEnabled());
        QVERIFY(!f.Label2->isEnabled());
        // Nothing can be printed or previewed until a picture has been selected.
        QVERIFY(!f.cmdprint->isEnabled());
        QVERIFY(!f.cmdpre->isEnabled());
        QCOMPARE(f.Dir1->path(), QDir::cleanPath(dir.path()));
        // thumbMax is the index of the last thumbnail, so a folder without pictures gives -1.
        QCOMPARE(f.thumbMax(), -1);
    }

    // The text column is filled for buttons, labels and the group box. It stays empty for the
    // other controls, because the test reads no text from them.
    void controlsAtTheirDesignPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Drive1") << "Drive1" << QRect(16, 56, 161, 20) << "";
        QTest::newRow("Dir1") << "Dir1" << QRect(16, 80, 161, 328) << "";
        QTest::newRow("cmdprint") << "cmdprint" << QRect(568, 16, 81, 33) << "印刷";
        QTest::newRow("cmdcan") << "cmdcan" << QRect(568, 56, 81, 33) << "閉じる";
        QTest::newRow("cmbnen") << "cmbnen" << QRect(544, 240, 105, 20) << "";
        QTest::newRow("cmbtuki") << "cmbtuki" << QRect(544, 280, 105, 20) << "";
        QTest::newRow("Label1") << "Label1" << QRect(544, 224, 25, 17) << "年：";
        QTest::newRow("Label2") << "Label2" << QRect(544, 264, 25, 17) << "月：";
        QTest::newRow("cmdpre") << "cmdpre" << QRect(568, 96, 81, 33) << "プレビュー";
        QTest::newRow("Label3") << "Label3" << QRect(16, 16, 337, 17)
                                << "１．カレンダーの背景にする画像を１枚選んで下さい。";
        QTest::newRow("Label4") << "Label4" << QRect(16, 32, 337, 17)
                                << "２．カレンダーにする年月を指定して下さい。";
        QTest::newRow("pic2") << "pic2" << QRect(184, 56, 320, 354) << "";
        QTest::newRow("VScroll1") << "VScroll1" << QRect(504, 56, 20, 354) << "";
        QTest::newRow("Option1") << "Option1" << QRect(544, 152, 97, 25) << "１年分表示";
        QTest::newRow("Option2") << "Option2" << QRect(544, 176, 97, 25) << "１ヶ月分表示";
        QTest::newRow("Frame1") << "Frame1" << QRect(528, 136, 121, 73) << "オプション";
    }

    void controlsAtTheirDesignPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QTemporaryDir dir;
        Harness h(dir.path());
        Form1 &f = h.form;
        const QHash<QString, QWidget *> controls = {
            {"Drive1", f.Drive1},
            {"Dir1", f.Dir1},
            {"cmdprint", f.cmdprint},
            {"cmdcan", f.cmdcan},
            {"cmbnen", f.cmbnen},
            {"cmbtuki", f.cmbtuki},
            {"Label1", f.Label1},
            {"Label2", f.Label2},
            {"cmdpre", f.cmdpre},
            {"Label3", f.Label3},
            {"Label4", f.Label4},
            {"pic2", f.pic2},
            {"VScroll1", f.VScroll1},
            {"Option1", f.Option1},
            {"Option2", f.Option2},
            {"Frame1", f.Frame1},
        };
        // A name missing from the table gives a null pointer here, and the check below then fails
        // instead of a crash following.
        QWidget *w = controls.value(name);
        QVERIFY(w);
        // geometry() is relative to the parent widget. Option1 is expected at 544,152 although it
        // lies inside Frame1 at 528,136, so it must not become a child of the frame: it would then
        // report 16,16 for the same place.
        QCOMPARE(w->geometry(), geometry);
        QString shown;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            shown = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            shown = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            shown = g->title();
        QCOMPARE(shown, text);
    }

    void focusOrder()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(30), 8, 8); // shows the scroll bar
        Harness h(dir.path());
        Form1 &f = h.form;
        // Tab skips disabled controls. The two buttons are enabled by hand, and choosing the month
        // layout below enables the month box.
        f.cmdprint->setEnabled(true);
        f.cmdpre->setEnabled(true);
        f.Option2->click();
        f.show();
        // Keyboard focus needs an active window. Without this wait, focusWidget() could still be
        // null when the first key is sent.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const QList<QWidget *> order = {f.Drive1, f.Dir1, f.cmdprint, f.cmdcan, f.cmbnen, f.cmbtuki, f.cmdpre,
            f.VScroll1, f.Option1, f.Option2};
        // The focus may sit on a child, such as the line edit inside an editable combo box, so it
        // is traced back to the listed control that contains it. A widget outside the list is
        // returned as it is, which makes the comparison fail.
        const auto owner = [&](QWidget *w) -> QWidget * {
            for (QWidget *c : order) {
                if (c == w || (w && c->isAncestorOf(w)))
                    return c;
            }
            return w;
        };
        f.Drive1->setFocus();
        QCOMPARE(owner(QApplication::focusWidget()), f.Drive1);
        for (int i = 1; i < order.size(); ++i) {
            // The two option buttons are one group: Tab leaves it, the arrow keys move inside it.
            QTest::keyClick(QApplication::focusWidget(), order[i] == f.Option2 ? Qt::Key_Down : Qt::Key_Tab);
            QCOMPARE(owner(QApplication::focusWidget()), order[i]);
        }
    }

    // A half goes to the even neighbour, so 2012.5 gives 2012 and 2013.5 gives 2014. Text that is
    // no usable number keeps the current year. 4294967296 is 2 to the power of 32, which would
    // become 0 if it were cut to 32 bits. Numbers are not limited to the list or to sensible
    // years, so -3 is accepted.
    void yearAndMonthTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("beyond the list") << "2030" << 2030;
        QTest::newRow("half to even down") << "2012.5" << 2012;
        QTest::newRow("half to even up") << "2013.5" << 2014;
        QTest::newRow("full-width") << "２０２６" << 2026;
        QTest::newRow("empty keeps") << "" << 2011;
        QTest::newRow("letters keep") << "abc" << 2011;
        QTest::newRow("past 32 bits keeps") << "4294967296" << 2011;
        QTest::newRow("negative") << "-3" << -3;
    }

    void yearAndMonthTyped()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QTemporaryDir dir;
        Harness h(dir.path());
        Form1 &f = h.form;
        // As typed, or committed by an input method: one edit of the text.
        f.cmbnen->lineEdit()->selectAll();
        // Inserting over the selection replaces the old text in one change. Typing digit by digit
        // would pass through 2, 20 and 203 first, and the empty row would not test a deletion.
        f.cmbnen->lineEdit()->insert(text);
        QCOMPARE(f.nen(), expected);

        f.Option2->click();
        f.cmbtuki->lineEdit()->selectAll();
        // The month box gets the same texts, except that 2030 is replaced by 13, the first number
        // beyond its own list.
        f.cmbtuki->lineEdit()->insert(text == "2030" ? QStringLiteral("13") : text);
        // An expected year of 2011 marks the rows that keep the old value, and for the month that
        // value is 7. The other rows give the typed number itself, so 2012.5 yields month 2012.
        QCOMPARE(f.tuki(), text == "2030" ? 13 : expected == 2011 ? 7 : expected);
    }

    void pickingFromTheList()
    {
        QTemporaryDir dir;
        Harness h(dir.path());
        Form1 &f = h.form;
        f.cmbnen->setCurrentIndex(10); // 2011, today's year
        // Setting the index from code does not emit activated(), which Qt reserves for a choice by
        // the user, so the test emits it.
        emit f.cmbnen->activated(10);
        QCOMPARE(f.nen(), 2011);
        // The list starts at 2001, so index 3 is 2004. Months start at 1, so index 11 below is 12.
        f.cmbnen->setCurrentIndex(3);
        emit f.cmbnen->activated(3);
        QCOMPARE(f.nen(), 2004);
        f.cmbtuki->setCurrentIndex(11);
        emit f.cmbtuki->activated(11);
        QCOMPARE(f.tuki(), 12);
    }

    void layoutOptions()
    {
        QTemporaryDir dir;
        Harness h(dir.path());
        Form1 &f = h.form;
        f.Option2->click();
        QVERIFY(f.Option2->isChecked() && !f.Option1->isChecked());
        QVERIFY(f.cmbtuki->isEnabled() && f.Label2->isEnabled());
        // The month is changed from 7 to 3 so that the checks below can tell a kept value from one
        // reset to today's month.
        f.cmbtuki->setEditText("3");
        f.Option1->click();
        QVERIFY(f.Option1->isChecked() && !f.Option2->isChecked());
        QVERIFY(!f.cmbtuki->isEnabled() && !f.Label2->isEnabled());
        // Switching to the whole year disables the month box but keeps its text and value, and
        // they are still there on the way back.
        QCOMPARE(f.cmbtuki->currentText(), QStringLiteral("3"));
        QCOMPARE(f.tuki(), 3);
        f.Option2->click();
        QCOMPARE(f.cmbtuki->currentText(), QStringLiteral("3"));
    }

    // Five cells fit in a row. 25 pictures fill five rows and end at 300, inside the panel's 354.
    // The 26th starts a sixth row from 310 to 360, so the panel grows to 360 and the scroll bar
    // appears.
    void grids_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<int>("panelHeight");
        QTest::newRow("0") << 0 << false << 354;
        QTest::newRow("5") << 5 << false << 354;
        QTest::newRow("6") << 6 << false << 354;
        QTest::newRow("25") << 25 << false << 354;
        QTest::newRow("26") << 26 << true << 360;
    }

    void grids()
    {
        QFETCH(int, count);
        QFETCH(bool, scroll);
        QFETCH(int, panelHeight);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(count));
        // Neither file may appear in the grid: png is not among the listed types, and the
        // mixed-case ending Jpg is not matched. For a count of 0 they are the only files in the
        // folder.
        testing::writePictures(dir.path(), {"skip.png", "skip.Jpg"});
        Harness h(dir.path());
        Form1 &f = h.form;
        QCOMPARE(f.thumbMax(), count - 1);
        // The panel keeps one cell even without pictures, so its count can be 1 while thumbMax is
        // -1.
        QCOMPARE(f.pic1->count(), qMax(1, count));
        for (int k = 0; k < count; ++k) {
            const auto &t = f.pic1->thumbnail(k);
            // Cells are 50 wide and repeat every 60 from a margin of 10. For k = 7 that is column
            // 2, row 1, so the cell starts at 130,70.
            QCOMPARE(t.geometry, QRect(10 + 60 * (k % 5), 10 + 60 * (k / 5), 50, 50));
            QVERIFY(t.visible);
            QCOMPARE(t.toolTip, QDir(dir.path()).filePath(QStringLiteral("pic%1.jpg").arg(k + 1)));
            QVERIFY(!t.picture.isNull());
        }
        if (count == 0)
            QVERIFY(f.pic1->thumbnail(0).picture.isNull());
        QCOMPARE(f.VScroll1->isVisibleTo(&f), scroll);
        QCOMPARE(f.pic1->height(), panelHeight);
        QCOMPARE(f.pic1->width(), 320);
        QCOMPARE(f.pic1->y(), 0);
        if (scroll) {
            // The range is the hidden part of the panel, 360 - 354 = 6. A page is the visible
            // height, and a single step is half of it, 177.
            QCOMPARE(f.VScroll1->maximum(), 6);
            QCOMPARE(f.VScroll1->pageStep(), 354);
            QCOMPARE(f.VScroll1->singleStep(), 177);
            f.VScroll1->setValue(6);
            // Scrolling moves the whole panel up by the bar's value inside its fixed frame.
            QCOMPARE(f.pic1->y(), -6);
        }
    }

    void damagedPictureLeavesNoGap()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), {"a.jpg", "c.gif"});
        // By name, the damaged picture and the junk file both fall between a.jpg and c.gif, so a
        // cell reserved for either would push c.gif to the right.
        QVERIFY(picturegen::writeDamagedJpeg(QDir(dir.path()).filePath("b.jpg")));
        QFile junk(QDir(dir.path()).filePath("b2.bmp"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("BM not really");
        junk.close();
        Harness h(dir.path());
        Form1 &f = h.form;
        // Two pictures remain, and c.gif takes the second cell at 70,10 directly after a.jpg.
        QCOMPARE(f.thumbMax(), 1);
        QCOMPARE(f.pic1->thumbnail(1).toolTip, QDir(dir.path()).filePath("c.gif"));
        QCOMPARE(f.pic1->thumbnail(1).geometry.topLeft(), QPoint(70, 10));
    }

    void parallelDecodingGivesTheSequentialGrid()
    {
        // Many files, every third one damaged: the grid must be the one decoding them one after
        // the other gives, whatever order the cores finish in.
        QTemporaryDir dir;
        QStringList good;
        for (int i = 1; i <= 60; ++i) {
            // The ending depends on the remainder by 4 and the damage on the remainder by 3, so
            // the damaged files are spread over the three types. f12.gif, for example, holds a
            // damaged JPEG.
            const QString name = QStringLiteral("f%1.%2").arg(i).arg(i % 4 == 0 ? "gif"
                    : i % 4 == 1                                                ? "bmp"
                                                                                : "jpg");
            if (i % 3 == 0) {
                QVERIFY(picturegen::writeDamagedJpeg(QDir(dir.path()).filePath(name)));
            } else {
                // Sizes that grow with the number make the decoding work differ from file to file.
                testing::writePictures(dir.path(), {name}, 24 + i, 18 + i);
                good << QDir(dir.path()).filePath(name);
            }
        }
        Harness h(dir.path());
        QtPictureDecoder sequential;
        QStringList expected;
        bool listed = false;
        // The expected grid comes from the same folder listing, decoded one file at a time at the
        // thumbnail size. Files that give a null picture are left out.
        for (const QString &path : listPictureFiles(dir.path(), &listed))
            if (!sequential.thumbnail(path, QSize(50, 50)).isNull())
                expected << path;
        QCOMPARE(h.form.thumbMax() + 1, int(expected.size()));
        for (int k = 0; k <= h.form.thumbMax(); ++k)
            QCOMPARE(h.form.pic1->thumbnail(k).toolTip, expected[k]);
        // Guards the expected list itself. If the decoder failed on every file, both lists above
        // would be empty and still agree. 20 of the 60 files are damaged, so 40 must remain.
        QCOMPARE(int(expected.size()), int(good.size()));
    }

    void gridInNaturalOrder()
    {
        QTemporaryDir dir;
        // Comparing character by character would put img10 before img2. Natural order compares the
        // numbers, and the three different endings play no part in it.
        testing::writePictures(dir.path(), {"img10.jpg", "img2.bmp", "img1.gif"});
        Harness h(dir.path());
        QStringList shown;
        for (int k = 0; k <= h.form.thumbMax(); ++k)
            shown << QFileInfo(h.form.pic1->thumbnail(k).toolTip).fileName();
        QCOMPARE(shown, (QStringList {"img1.gif", "img2.bmp", "img10.jpg"}));
    }

    void rebuildWhileScrolled()
    {
        QTemporaryDir dir;
        const QString big = subfolder(dir, "big"); // 40: eight rows, bottom 480, maximum 126
        const QString middle = subfolder(dir, "mid"); // 30: six rows, bottom 360, maximum 6
        const QString small = subfolder(dir, "small"); // 5: fits
        testing::writePictures(big, testing::numberedNames(40), 8, 8);
        testing::writePictures(middle, testing::numberedNames(30), 8, 8);
        testing::writePictures(small, testing::numberedNames(5), 8, 8);
        Harness h(big);
        Form1 &f = h.form;
        QCOMPARE(f.VScroll1->maximum(), 126);
        f.VScroll1->setValue(100);
        QCOMPARE(f.pic1->y(), -100);

        // The bar stands at 100 when its maximum drops from 126 to 6, so the value is cut to 6.
        // The panel has to follow, or it would stay shifted by 100 with its pictures out of view.
        QVERIFY(f.Dir1->setPath(middle));
        QCOMPARE(f.VScroll1->maximum(), 6);
        QCOMPARE(f.VScroll1->value(), 6);
        QCOMPARE(f.pic1->y(), -6);
        QCOMPARE(f.pic1->height(), 360);

        // Five pictures need no bar. Its value must return to 0 before it disappears, as the user
        // would have no way to scroll the panel back.
        QVERIFY(f.Dir1->setPath(small));
        QVERIFY(!f.VScroll1->isVisibleTo(&f));
        QCOMPARE(f.VScroll1->value(), 0);
        QCOMPARE(f.pic1->y(), 0);
        QCOMPARE(f.pic1->height(), 354);
        QCOMPARE(f.thumbMax(), 4);

        QVERIFY(f.Dir1->setPath(big));
        QCOMPARE(f.VScroll1->value(), 0); // back at the top; the range is its own
        QCOMPARE(f.VScroll1->maximum(), 126);
    }

    void folderThatCannotBeEnteredKeepsThePrevious()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(3));
        Harness h(dir.path());
        Form1 &f = h.form;
        const QString before = f.Dir1->path();

        // A drive that is not there.
        f.Drive1->setCurrentIndex(1);
        f.Drive1_Change();
        QCOMPARE(f.Dir1->path(), before);
        QCOMPARE(f.thumbMax(), 2);
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(h.messages.messages[0].text.contains("/nonexistent-volume"));
        // The drive box goes back to the previous drive, so it agrees with the folder list, which
        // never moved.
        QCOMPARE(f.Drive1->currentIndex(), 0);

        // A folder entry whose folder has gone meanwhile.
        const QString gone = subfolder(QTemporaryDir(), "x"); // removed with its temporary parent
        // setPath reports the failure by returning false and leaves both the path and the grid as
        // they were.
        QVERIFY(!f.Dir1->setPath(gone));
        QCOMPARE(f.Dir1->path(), before);
        QVERIFY(!f.Dir1->setPath(QDir(dir.path()).filePath("pic1.jpg"))); // a file is no folder
        QCOMPARE(f.thumbMax(), 2);
    }

    void folderListShowsAncestorsThenSubfolders()
    {
        QTemporaryDir dir;
        subfolder(dir, "a/b10");
        subfolder(dir, "a/b9");
        subfolder(dir, "a/.hidden");
        Harness h(QDir(dir.path()).filePath("a"));
        FolderList *list = h.form.Dir1;
        const QStringList parts = QDir::cleanPath(dir.path()).split('/', Qt::SkipEmptyParts);
        // For a temporary folder /tmp/xyz, parts has two entries, which gives 1 + 2 + 1 + 2 = 6
        // rows with a at row 3. The hidden folder is not counted.
        QCOMPARE(list->count(), 1 + parts.size() + 1 + 2); // root, ancestors, a, two subfolders
        // The full path is kept in the item's user data. The visible text is just the folder's
        // name, trimmed below because it may be indented.
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("/"));
        QCOMPARE(list->currentRow(), parts.size() + 1);
        // The subfolders are in natural order as well, with b9 before b10.
        QCOMPARE(list->item(list->count() - 2)->text().trimmed(), QStringLiteral("b9"));
        QCOMPARE(list->item(list->count() - 1)->text().trimmed(), QStringLiteral("b10"));

        // Opening an entry moves there and rebuilds.
        testing::writePictures(QDir(dir.path()).filePath("a/b9"), {"x.jpg"});
        // The signal stands for the user opening the entry. The picture was written after the
        // window was built, so finding it in the grid shows that the folder was read again.
        emit list->itemActivated(list->item(list->count() - 2));
        QCOMPARE(h.form.Dir1->path(), QDir(dir.path()).filePath("a/b9"));
        QCOMPARE(h.form.thumbMax(), 0);
    }

    void selection()
    {
        QTemporaryDir dir;
        const QStringList names = testing::numberedNames(4);
        testing::writePictures(dir.path(), names, 40, 30);
        // A different size from the other four, so that the preview's height tells which picture
        // it holds.
        testing::writePictures(dir.path(), {"pic5.jpg"}, 30, 60);
        Harness h(dir.path());
        Form1 &f = h.form;
        // The preview window is not made until a picture is first selected.
        QVERIFY(!h.preview.existing());

        f.Image1_Click(2, Form1::ClickOrigin::User);
        QVERIFY(h.messages.messages.isEmpty());
        for (int i = 0; i <= f.thumbMax(); ++i)
            QCOMPARE(f.pic1->thumbnail(i).border, i == 2);
        QVERIFY(h.preview.existing());
        QVERIFY(!h.preview.existing()->isVisible()); // created hidden
        // The preview holds the picture at its own size of 40 by 30, not the thumbnail made for a
        // 50 by 50 cell.
        QCOMPARE(h.preview.existing()->Image1().width(), 40);
        QCOMPARE(h.preview.existing()->Image1().height(), 30);
        QVERIFY(f.cmdprint->isEnabled() && f.cmdpre->isEnabled());
        // Indexes start at 0 and file names at 1, so index 2 is pic3.jpg.
        QCOMPARE(h.state.selIndex, 2);
        QCOMPARE(f.picPath(), QDir(dir.path()).filePath("pic3.jpg"));

        f.Image1_Click(4, Form1::ClickOrigin::User);
        for (int i = 0; i <= f.thumbMax(); ++i)
            QCOMPARE(f.pic1->thumbnail(i).border, i == 4);
        QCOMPARE(h.preview.existing()->Image1().height(), 60);
        QCOMPARE(h.state.selIndex, 4);

        f.Image1_Click(4, Form1::ClickOrigin::User); // again: the same picture, nothing else
        QCOMPARE(h.state.selIndex, 4);
        QVERIFY(h.messages.messages.isEmpty());
    }

    void clickOnTheThumbnailWidget()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(7));
        Harness h(dir.path());
        // The 7th cell is index 6: column 1, row 1, starting at 70,70. Adding 25 hits its middle.
        QTest::mouseClick(h.form.pic1, Qt::LeftButton, {}, QPoint(70 + 25, 70 + 25)); // the 7th cell
        QCOMPARE(h.state.selIndex, 6);
        QVERIFY(h.form.pic1->thumbnail(6).border);
        // The first cell ends at x = 60 and the second starts at 70, so 65 falls in the gap. The
        // earlier selection stays.
        QTest::mouseClick(h.form.pic1, Qt::LeftButton, {}, QPoint(65, 30)); // between cells
        QCOMPARE(h.state.selIndex, 6);
    }

    void pictureDeletedAfterItsThumbnail()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(3), 20, 10);
        Harness h(dir.path());
        Form1 &f = h.form;

        // With no earlier choice the buttons stay disabled.
        QVERIFY(QFile::remove(QDir(dir.path()).filePath("pic1.jpg")));
        f.Image1_Click(0, Form1::ClickOrigin::User);
        QCOMPARE(h.messages.messages.size(), 1);
        QCOMPARE(h.messages.messages[0].text, QStringLiteral("表示不可能なピクチャです。"));
        QCOMPARE(h.messages.messages[0].title, QStringLiteral("表示できない画像！"));
        QCOMPARE(h.messages.messages[0].icon, MessageIcon::Stop);
        // The border marks the clicked cell even though loading failed.
        QVERIFY(f.pic1->thumbnail(0).border);
        QVERIFY(!f.cmdpre->isEnabled() && !f.cmdprint->isEnabled());

        f.Image1_Click(1, Form1::ClickOrigin::User);
        QCOMPARE(h.state.selIndex, 1);
        QVERIFY(QFile::remove(QDir(dir.path()).filePath("pic3.jpg")));
        f.Image1_Click(2, Form1::ClickOrigin::User);
        QCOMPARE(h.messages.messages.size(), 2);
        QVERIFY(f.pic1->thumbnail(2).border && !f.pic1->thumbnail(1).border);
        // The path follows the click while the recorded index stays with the last picture that
        // could be loaded. After a failure the two therefore refer to different pictures.
        QCOMPARE(f.picPath(), QDir(dir.path()).filePath("pic3.jpg"));
        QCOMPARE(h.state.selIndex, 1); // the holder keeps the earlier picture
        QCOMPARE(h.preview.existing()->Image1().width(), 20);
        // The buttons stay enabled because the preview still holds pic2 from the earlier click.
        QVERIFY(f.cmdpre->isEnabled());
    }

    void emptyFirstCellIgnoresClicks()
    {
        QTemporaryDir dir;
        const QString withPictures = subfolder(dir, "p");
        const QString empty = subfolder(dir, "e");
        testing::writePictures(withPictures, testing::numberedNames(2));
        Harness h(withPictures);
        Form1 &f = h.form;
        f.Image1_Click(0, Form1::ClickOrigin::User);
        QVERIFY(f.Dir1->setPath(empty));
        QCOMPARE(f.thumbMax(), -1);
        QVERIFY(f.cmdpre->isEnabled()); // a rebuild keeps the choice

        // The blank cell has index 0 and therefore exists, but there is no picture behind it. A
        // user's click on it must give neither a border nor an error, whether it comes by a direct
        // call or through the mouse as below.
        f.Image1_Click(0, Form1::ClickOrigin::User);
        QVERIFY(h.messages.messages.isEmpty());
        QVERIFY(!f.pic1->thumbnail(0).border);
        QTest::mouseClick(f.pic1, Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(h.messages.messages.isEmpty());
    }

    void programClickOnAnIndexWithoutPicture()
    {
        // What the preview command does after the folder changed to one with fewer pictures.
        QTemporaryDir dir;
        const QString many = subfolder(dir, "many");
        const QString few = subfolder(dir, "few");
        testing::writePictures(many, testing::numberedNames(8), 24, 12);
        testing::writePictures(few, testing::numberedNames(3), 12, 24);
        Harness h(many);
        Form1 &f = h.form;
        f.Image1_Click(7, Form1::ClickOrigin::User);
        QVERIFY(f.Dir1->setPath(few));
        // Dropping the window makes the next click build a new one, so the picture found there
        // can't simply be left over from before.
        h.preview.unload();
        // The origin is left out here, unlike in the user clicks. The recorded index is still 7
        // while the new folder ends at index 2, so there is no such thumbnail and one message is
        // reported.
        f.Image1_Click(static_cast<std::int16_t>(h.state.selIndex));
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(h.preview.existing()); // a fresh window holds the earlier picture again
        // A width of 24 identifies the picture from the first folder, as those in the second are
        // 12 wide.
        QCOMPARE(h.preview.existing()->Image1().width(), 24);
        QCOMPARE(h.state.selIndex, 7);
    }

    void closingEndsTheProgramAndThePreview()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(1));
        Harness h(dir.path());
        h.form.show();
        h.form.Image1_Click(0, Form1::ClickOrigin::User);
        // A QPointer becomes null when its object is destroyed, so the test can tell a deleted
        // window from one that is merely no longer handed out.
        QPointer<Form2> preview = h.preview.existing();
        QVERIFY(preview);
        h.form.cmdcan->click();
        QVERIFY(!h.form.isVisible());
        // The slot gives up the window at once, but the object itself may be deleted later from
        // the event loop. The last check therefore keeps processing events until the pointer is
        // null.
        QVERIFY(!h.preview.existing());
        QTRY_VERIFY(!preview);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstForm1)
#include "tst_form1.moc"
