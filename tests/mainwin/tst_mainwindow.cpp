#include "clock.h"
#include "drivelist.h"
#include "folderlist.h"
#include "mainwindow.h"
#include "mainwindowharness.h"
#include "messagesink.h"
#include "picturedecoder.h"
#include "picturefiles.h"
#include "picturefolder.h"
#include "previewwindow.h"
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

QString subfolder(const QTemporaryDir &dir, const QString &name)
{
    QDir(dir.path()).mkpath(name);
    return QDir(dir.path()).filePath(name);
}

} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void loadOnAFixedDate()
    {
        QTemporaryDir dir;
        Harness h(dir.path());
        MainWindow &f = h.form;
        QCOMPARE(f.windowTitle(), QStringLiteral("ソルネア (Ver1.43)"));
        QCOMPARE(f.size(), QSize(668, 424));
        QCOMPARE(f.yearBox->currentText(), QStringLiteral("2011"));
        QCOMPARE(f.yearBox->count(), 21);
        QCOMPARE(f.yearBox->itemText(0), QStringLiteral("2001"));
        QCOMPARE(f.yearBox->itemText(20), QStringLiteral("2021"));
        QCOMPARE(f.yearBox->currentIndex(), -1);
        QCOMPARE(f.monthBox->currentText(), QStringLiteral("7"));
        QCOMPARE(f.monthBox->count(), 12);
        QCOMPARE(f.monthBox->itemText(11), QStringLiteral("12"));
        QCOMPARE(f.year(), 2011);
        QCOMPARE(f.month(), 7);
        QVERIFY(f.yearLayoutOption->isChecked());
        QVERIFY(!f.monthLayoutOption->isChecked());
        QVERIFY(!f.monthBox->isEnabled());
        QVERIFY(!f.monthLabel->isEnabled());
        QVERIFY(!f.printButton->isEnabled());
        QVERIFY(!f.previewButton->isEnabled());
        QCOMPARE(f.folderList->path(), QDir::cleanPath(dir.path()));
        QCOMPARE(f.lastThumbnail(), -1);
    }

    void controlsAtTheirDesignPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("driveList") << "driveList" << QRect(16, 56, 161, 20) << "";
        QTest::newRow("folderList") << "folderList" << QRect(16, 80, 161, 328) << "";
        QTest::newRow("printButton") << "printButton" << QRect(568, 16, 81, 33) << "印刷";
        QTest::newRow("closeButton") << "closeButton" << QRect(568, 56, 81, 33) << "閉じる";
        QTest::newRow("yearBox") << "yearBox" << QRect(544, 240, 105, 20) << "";
        QTest::newRow("monthBox") << "monthBox" << QRect(544, 280, 105, 20) << "";
        QTest::newRow("yearLabel") << "yearLabel" << QRect(544, 224, 25, 17) << "年：";
        QTest::newRow("monthLabel") << "monthLabel" << QRect(544, 264, 25, 17) << "月：";
        QTest::newRow("previewButton") << "previewButton" << QRect(568, 96, 81, 33) << "プレビュー";
        QTest::newRow("stepOneLabel") << "stepOneLabel" << QRect(16, 16, 337, 17)
                                      << "１．カレンダーの背景にする画像を１枚選んで下さい。";
        QTest::newRow("stepTwoLabel")
            << "stepTwoLabel" << QRect(16, 32, 337, 17) << "２．カレンダーにする年月を指定して下さい。";
        QTest::newRow("pictureArea") << "pictureArea" << QRect(184, 56, 320, 354) << "";
        QTest::newRow("thumbnailScrollBar") << "thumbnailScrollBar" << QRect(504, 56, 20, 354) << "";
        QTest::newRow("yearLayoutOption") << "yearLayoutOption" << QRect(544, 152, 97, 25) << "１年分表示";
        QTest::newRow("monthLayoutOption")
            << "monthLayoutOption" << QRect(544, 176, 97, 25) << "１ヶ月分表示";
        QTest::newRow("optionsGroup") << "optionsGroup" << QRect(528, 136, 121, 73) << "オプション";
    }

    void controlsAtTheirDesignPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QTemporaryDir dir;
        Harness h(dir.path());
        MainWindow &f = h.form;
        const QHash<QString, QWidget *> controls = {
            {"driveList", f.driveList},
            {"folderList", f.folderList},
            {"printButton", f.printButton},
            {"closeButton", f.closeButton},
            {"yearBox", f.yearBox},
            {"monthBox", f.monthBox},
            {"yearLabel", f.yearLabel},
            {"monthLabel", f.monthLabel},
            {"previewButton", f.previewButton},
            {"stepOneLabel", f.stepOneLabel},
            {"stepTwoLabel", f.stepTwoLabel},
            {"pictureArea", f.pictureArea},
            {"thumbnailScrollBar", f.thumbnailScrollBar},
            {"yearLayoutOption", f.yearLayoutOption},
            {"monthLayoutOption", f.monthLayoutOption},
            {"optionsGroup", f.optionsGroup},
        };
        QWidget *w = controls.value(name);
        QVERIFY(w);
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
        MainWindow &f = h.form;
        f.printButton->setEnabled(true);
        f.previewButton->setEnabled(true);
        f.monthLayoutOption->click();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const QList<QWidget *> order = {f.driveList, f.folderList, f.printButton, f.closeButton, f.yearBox,
            f.monthBox, f.previewButton, f.thumbnailScrollBar, f.yearLayoutOption, f.monthLayoutOption};
        const auto owner = [&](QWidget *w) -> QWidget * {
            for (QWidget *c : order) {
                if (c == w || (w && c->isAncestorOf(w)))
                    return c;
            }
            return w;
        };
        f.driveList->setFocus();
        QCOMPARE(owner(QApplication::focusWidget()), f.driveList);
        for (int i = 1; i < order.size(); ++i) {
            // The two option buttons are one group: Tab leaves it, the arrow keys move inside it.
            QTest::keyClick(
                QApplication::focusWidget(), order[i] == f.monthLayoutOption ? Qt::Key_Down : Qt::Key_Tab);
            QCOMPARE(owner(QApplication::focusWidget()), order[i]);
        }
    }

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
        MainWindow &f = h.form;
        // As typed, or committed by an input method: one edit of the text.
        f.yearBox->lineEdit()->selectAll();
        f.yearBox->lineEdit()->insert(text);
        QCOMPARE(f.year(), expected);

        f.monthLayoutOption->click();
        f.monthBox->lineEdit()->selectAll();
        f.monthBox->lineEdit()->insert(text == "2030" ? QStringLiteral("13") : text);
        QCOMPARE(f.month(), text == "2030" ? 13 : expected == 2011 ? 7 : expected);
    }

    void pickingFromTheList()
    {
        QTemporaryDir dir;
        Harness h(dir.path());
        MainWindow &f = h.form;
        f.yearBox->setCurrentIndex(10); // 2011, today's year
        emit f.yearBox->activated(10);
        QCOMPARE(f.year(), 2011);
        f.yearBox->setCurrentIndex(3);
        emit f.yearBox->activated(3);
        QCOMPARE(f.year(), 2004);
        f.monthBox->setCurrentIndex(11);
        emit f.monthBox->activated(11);
        QCOMPARE(f.month(), 12);
    }

    void layoutOptions()
    {
        QTemporaryDir dir;
        Harness h(dir.path());
        MainWindow &f = h.form;
        f.monthLayoutOption->click();
        QVERIFY(f.monthLayoutOption->isChecked() && !f.yearLayoutOption->isChecked());
        QVERIFY(f.monthBox->isEnabled() && f.monthLabel->isEnabled());
        f.monthBox->setEditText("3");
        f.yearLayoutOption->click();
        QVERIFY(f.yearLayoutOption->isChecked() && !f.monthLayoutOption->isChecked());
        QVERIFY(!f.monthBox->isEnabled() && !f.monthLabel->isEnabled());
        QCOMPARE(f.monthBox->currentText(), QStringLiteral("3"));
        QCOMPARE(f.month(), 3);
        f.monthLayoutOption->click();
        QCOMPARE(f.monthBox->currentText(), QStringLiteral("3"));
    }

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
        testing::writePictures(dir.path(), {"skip.txt", "skipjpg"}); // not by their names
        Harness h(dir.path());
        MainWindow &f = h.form;
        QCOMPARE(f.lastThumbnail(), count - 1);
        QCOMPARE(f.thumbnailPanel->count(), qMax(1, count));
        for (int k = 0; k < count; ++k) {
            const auto &t = f.thumbnailPanel->thumbnail(k);
            QCOMPARE(t.geometry, QRect(10 + 60 * (k % 5), 10 + 60 * (k / 5), 50, 50));
            QVERIFY(t.visible);
            QCOMPARE(t.toolTip, QDir(dir.path()).filePath(QStringLiteral("photo%1.jpg").arg(k + 1)));
            QVERIFY(!t.picture.isNull());
        }
        if (count == 0)
            QVERIFY(f.thumbnailPanel->thumbnail(0).picture.isNull());
        QCOMPARE(f.thumbnailScrollBar->isVisibleTo(&f), scroll);
        QCOMPARE(f.thumbnailPanel->height(), panelHeight);
        QCOMPARE(f.thumbnailPanel->width(), 320);
        QCOMPARE(f.thumbnailPanel->y(), 0);
        if (scroll) {
            QCOMPARE(f.thumbnailScrollBar->maximum(), 6);
            QCOMPARE(f.thumbnailScrollBar->pageStep(), 354);
            QCOMPARE(f.thumbnailScrollBar->singleStep(), 177);
            f.thumbnailScrollBar->setValue(6);
            QCOMPARE(f.thumbnailPanel->y(), -6);
        }
    }

    void damagedPictureLeavesNoGap()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), {"a.jpg", "c.gif"});
        QVERIFY(picturegen::writeDamagedJpeg(QDir(dir.path()).filePath("b.jpg")));
        QFile junk(QDir(dir.path()).filePath("b2.bmp"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("BM not really");
        junk.close();
        Harness h(dir.path());
        MainWindow &f = h.form;
        QCOMPARE(f.lastThumbnail(), 1);
        QCOMPARE(f.thumbnailPanel->thumbnail(1).toolTip, QDir(dir.path()).filePath("c.gif"));
        QCOMPARE(f.thumbnailPanel->thumbnail(1).geometry.topLeft(), QPoint(70, 10));
    }

    void parallelDecodingGivesTheSequentialGrid()
    {
        // Many files, every third one damaged: the grid must be the one decoding them one after
        // the other gives, whatever order the cores finish in.
        QTemporaryDir dir;
        QStringList good;
        for (int i = 1; i <= 60; ++i) {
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
        bool listed = false;
        for (const QString &path : listPictureFiles(dir.path(), &listed))
            if (!sequential.thumbnail(path, QSize(50, 50)).isNull())
                expected << path;
        QCOMPARE(h.form.lastThumbnail() + 1, int(expected.size()));
        for (int k = 0; k <= h.form.lastThumbnail(); ++k)
            QCOMPARE(h.form.thumbnailPanel->thumbnail(k).toolTip, expected[k]);
        QCOMPARE(int(expected.size()), int(good.size()));
    }

    void gridInNaturalOrder()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), {"img10.jpg", "img2.bmp", "img1.gif"});
        Harness h(dir.path());
        QStringList shown;
        for (int k = 0; k <= h.form.lastThumbnail(); ++k)
            shown << QFileInfo(h.form.thumbnailPanel->thumbnail(k).toolTip).fileName();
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
        MainWindow &f = h.form;
        QCOMPARE(f.thumbnailScrollBar->maximum(), 126);
        f.thumbnailScrollBar->setValue(100);
        QCOMPARE(f.thumbnailPanel->y(), -100);

        QVERIFY(f.folderList->setPath(middle));
        QCOMPARE(f.thumbnailScrollBar->maximum(), 6);
        QCOMPARE(f.thumbnailScrollBar->value(), 6);
        QCOMPARE(f.thumbnailPanel->y(), -6);
        QCOMPARE(f.thumbnailPanel->height(), 360);

        QVERIFY(f.folderList->setPath(small));
        QVERIFY(!f.thumbnailScrollBar->isVisibleTo(&f));
        QCOMPARE(f.thumbnailScrollBar->value(), 0);
        QCOMPARE(f.thumbnailPanel->y(), 0);
        QCOMPARE(f.thumbnailPanel->height(), 354);
        QCOMPARE(f.lastThumbnail(), 4);

        QVERIFY(f.folderList->setPath(big));
        QCOMPARE(f.thumbnailScrollBar->value(), 0); // back at the top; the range is its own
        QCOMPARE(f.thumbnailScrollBar->maximum(), 126);
    }

    void folderThatCannotBeEnteredKeepsThePrevious()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(3));
        Harness h(dir.path());
        MainWindow &f = h.form;
        const QString before = f.folderList->path();

        // A drive that is not there.
        f.driveList->setCurrentIndex(1);
        f.onDriveChosen();
        QCOMPARE(f.folderList->path(), before);
        QCOMPARE(f.lastThumbnail(), 2);
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(h.messages.messages[0].text.contains("/nonexistent-volume"));
        QCOMPARE(f.driveList->currentIndex(), 0);

        // A folder entry whose folder has gone meanwhile.
        const QString gone = subfolder(QTemporaryDir(), "x"); // removed with its temporary parent
        QVERIFY(!f.folderList->setPath(gone));
        QCOMPARE(f.folderList->path(), before);
        QVERIFY(!f.folderList->setPath(QDir(dir.path()).filePath("photo1.jpg"))); // a file is no folder
        QCOMPARE(f.lastThumbnail(), 2);
    }

    void folderListShowsAncestorsThenSubfolders()
    {
        QTemporaryDir dir;
        subfolder(dir, "a/b10");
        subfolder(dir, "a/b9");
        subfolder(dir, "a/.hidden");
        Harness h(QDir(dir.path()).filePath("a"));
        FolderList *list = h.form.folderList;
        const QStringList parts = QDir::cleanPath(dir.path()).split('/', Qt::SkipEmptyParts);
        QCOMPARE(list->count(), 1 + parts.size() + 1 + 2); // root, ancestors, a, two subfolders
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("/"));
        QCOMPARE(list->currentRow(), parts.size() + 1);
        QCOMPARE(list->item(list->count() - 2)->text().trimmed(), QStringLiteral("b9"));
        QCOMPARE(list->item(list->count() - 1)->text().trimmed(), QStringLiteral("b10"));

        // Opening an entry moves there and rebuilds.
        testing::writePictures(QDir(dir.path()).filePath("a/b9"), {"x.jpg"});
        emit list->itemActivated(list->item(list->count() - 2));
        QCOMPARE(h.form.folderList->path(), QDir(dir.path()).filePath("a/b9"));
        QCOMPARE(h.form.lastThumbnail(), 0);
    }

    void selection()
    {
        QTemporaryDir dir;
        const QStringList names = testing::numberedNames(4);
        testing::writePictures(dir.path(), names, 40, 30);
        testing::writePictures(dir.path(), {"photo5.jpg"}, 30, 60);
        Harness h(dir.path());
        MainWindow &f = h.form;
        QVERIFY(!h.preview.existing());

        f.chooseThumbnail(2, MainWindow::ClickOrigin::User);
        QVERIFY(h.messages.messages.isEmpty());
        for (int i = 0; i <= f.lastThumbnail(); ++i)
            QCOMPARE(f.thumbnailPanel->thumbnail(i).border, i == 2);
        QVERIFY(h.preview.existing());
        QVERIFY(!h.preview.existing()->isVisible()); // created hidden
        QCOMPARE(h.preview.existing()->pictureHolder().width(), 40);
        QCOMPARE(h.preview.existing()->pictureHolder().height(), 30);
        QVERIFY(f.printButton->isEnabled() && f.previewButton->isEnabled());
        QCOMPARE(h.state.chosenThumbnail, 2);
        QCOMPARE(f.chosenPath(), QDir(dir.path()).filePath("photo3.jpg"));

        f.chooseThumbnail(4, MainWindow::ClickOrigin::User);
        for (int i = 0; i <= f.lastThumbnail(); ++i)
            QCOMPARE(f.thumbnailPanel->thumbnail(i).border, i == 4);
        QCOMPARE(h.preview.existing()->pictureHolder().height(), 60);
        QCOMPARE(h.state.chosenThumbnail, 4);

        f.chooseThumbnail(4, MainWindow::ClickOrigin::User); // again: the same picture, nothing else
        QCOMPARE(h.state.chosenThumbnail, 4);
        QVERIFY(h.messages.messages.isEmpty());
    }

    void clickOnTheThumbnailWidget()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(7));
        Harness h(dir.path());
        QTest::mouseClick(
            h.form.thumbnailPanel, Qt::LeftButton, {}, QPoint(70 + 25, 70 + 25)); // the 7th cell
        QCOMPARE(h.state.chosenThumbnail, 6);
        QVERIFY(h.form.thumbnailPanel->thumbnail(6).border);
        QTest::mouseClick(h.form.thumbnailPanel, Qt::LeftButton, {}, QPoint(65, 30)); // between cells
        QCOMPARE(h.state.chosenThumbnail, 6);
    }

    void pictureDeletedAfterItsThumbnail()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(3), 20, 10);
        Harness h(dir.path());
        MainWindow &f = h.form;

        // With no earlier choice the buttons stay disabled.
        QVERIFY(QFile::remove(QDir(dir.path()).filePath("photo1.jpg")));
        f.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        QCOMPARE(h.messages.messages.size(), 1);
        QCOMPARE(h.messages.messages[0].text, QStringLiteral("表示不可能なピクチャです。"));
        QCOMPARE(h.messages.messages[0].title, QStringLiteral("表示できない画像！"));
        QCOMPARE(h.messages.messages[0].icon, MessageIcon::Stop);
        QVERIFY(f.thumbnailPanel->thumbnail(0).border);
        QVERIFY(!f.previewButton->isEnabled() && !f.printButton->isEnabled());

        f.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        QCOMPARE(h.state.chosenThumbnail, 1);
        QVERIFY(QFile::remove(QDir(dir.path()).filePath("photo3.jpg")));
        f.chooseThumbnail(2, MainWindow::ClickOrigin::User);
        QCOMPARE(h.messages.messages.size(), 2);
        QVERIFY(f.thumbnailPanel->thumbnail(2).border && !f.thumbnailPanel->thumbnail(1).border);
        QCOMPARE(f.chosenPath(), QDir(dir.path()).filePath("photo3.jpg"));
        QCOMPARE(h.state.chosenThumbnail, 1); // the holder keeps the earlier picture
        QCOMPARE(h.preview.existing()->pictureHolder().width(), 20);
        QVERIFY(f.previewButton->isEnabled());
    }

    void emptyFirstCellIgnoresClicks()
    {
        QTemporaryDir dir;
        const QString withPictures = subfolder(dir, "p");
        const QString empty = subfolder(dir, "e");
        testing::writePictures(withPictures, testing::numberedNames(2));
        Harness h(withPictures);
        MainWindow &f = h.form;
        f.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        QVERIFY(f.folderList->setPath(empty));
        QCOMPARE(f.lastThumbnail(), -1);
        QVERIFY(f.previewButton->isEnabled()); // a rebuild keeps the choice

        f.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        QVERIFY(h.messages.messages.isEmpty());
        QVERIFY(!f.thumbnailPanel->thumbnail(0).border);
        QTest::mouseClick(f.thumbnailPanel, Qt::LeftButton, {}, QPoint(30, 30));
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
        MainWindow &f = h.form;
        f.chooseThumbnail(7, MainWindow::ClickOrigin::User);
        QVERIFY(f.folderList->setPath(few));
        h.preview.unload();
        f.chooseThumbnail(static_cast<std::int16_t>(h.state.chosenThumbnail));
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(h.preview.existing()); // a fresh window holds the earlier picture again
        QCOMPARE(h.preview.existing()->pictureHolder().width(), 24);
        QCOMPARE(h.state.chosenThumbnail, 7);
    }

    void closingEndsTheProgramAndThePreview()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(1));
        Harness h(dir.path());
        h.form.show();
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        QPointer<PreviewWindow> preview = h.preview.existing();
        QVERIFY(preview);
        h.form.closeButton->click();
        QVERIFY(!h.form.isVisible());
        QVERIFY(!h.preview.existing());
        QTRY_VERIFY(!preview);
    }
};

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
