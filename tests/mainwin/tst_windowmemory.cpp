// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/chosenpicture.h"
#include "mainwin/folderlist.h"
#include "mainwin/mainwindowcontrols.h"
#include "mainwin/startfolder.h"
#include "mainwin/thumbnailview.h"
#include "platform/atomicfile.h"
#include "platform/filename.h"
#include "platform/settings.h"
#include "preview/previewwindow.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/picturefolder.h"

#include <QBuffer>
#include <QComboBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace solnea;
using testing::MainWindowHarness;

// Checks what the main window keeps from one run to the next, how the start folder is chosen, and
// how a picture given by path is opened. A restart is played by an inner scope: the first Settings
// and harness are destroyed before a second pair is built on the same settings path, so the second
// window starts from what the file holds. initTestCase() must run first, since it points HOME at
// the temporary directory whose Pictures folder a later test fills. chooseStartFolder() is also
// tested by itself, from a table of facts.
class TstWindowMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An invalid QTemporaryDir has an empty path, which would leave HOME empty for the tests
        // that follow.
        QVERIFY(m_home.isValid());
        // A fresh user: no user-dirs file, so Pictures is ~/Pictures.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // Set as well as HOME, because a value inherited from the session would take precedence
        // over ~/.config and bring in that user's own user-dirs file.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(".config")));
    }

    // The window opens again where and as large as it was left, its grid read at the cells of
    // that size from the start. Also run on a full HD screen, where those cells are larger.
    void remembersWhereTheWindowWas()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(12), 400, 200);
        const QString settingsPath = dir.filePath("settings.ini");
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // Inside the free area on each side, so nothing needs to push the window back: a free area
        // of 1280 x 1024 at the origin gives 1220 x 944 at (20, 30), with 40 pixels spare at the
        // right and 50 at the bottom.
        const QRect left(free.left() + 20, free.top() + 30, free.width() - 60, free.height() - 80);
        {
            Settings settings(settingsPath);
            testing::HarnessOptions options;
            options.settings = &settings;
            // The options hold a plain pointer to the settings. They are declared before the
            // harness and so destroyed after it, which lets the window still use them while it is
            // torn down.
            MainWindowHarness h(dir.path(), options);
            h.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&h.form));
            h.form.setGeometry(left);
            // Retried because a platform may apply a new geometry only after further events.
            // Closing before it has arrived could record the old place.
            QTRY_COMPARE(h.form.geometry(), left);
            h.form.close();
        }
        Settings settings(settingsPath);
        testing::HarnessOptions options;
        options.settings = &settings;
        MainWindowHarness h(dir.path(), options);
        // Compared without show(): the remembered geometry has to be in force as soon as the
        // window is built.
        QCOMPARE(h.form.geometry(), left);
        h.form.centreOnScreen(); // as the program does before it shows the window: kept
        QCOMPARE(h.form.geometry(), left);
        // The expected cell is worked out from the window width, not written as a number, so the
        // test holds on a screen of any size.
        const int cell = thumbnailCellFor(thumbnailGridWidth(left.width())).cell.width();
        // A free area 1920 wide gives a window of 1860 and is checked for larger cells; one 800
        // wide gives 740 and is not.
        if (left.width() >= 1100)
            QCOMPARE_GT(cell, kThumbnailCell.width());
        const qreal ratio = h.form.devicePixelRatioF();
        // The thumbnail's own width is in device pixels, hence the ratio; the grid's visualRect()
        // further down is in logical pixels and is compared with the bare cell.
        QCOMPARE(h.thumbnail(0).width(), qRound(cell * ratio));
        QCOMPARE(h.thumbnailCache.stored(), 12); // each read once, at that size
        QCOMPARE(testing::grid(h.form)->visualRect(h.pictures().index(0)).width(), cell);
    }

    // The rows go down the order of preference: the last folder, the program's folder if it is
    // both writable and has pictures, Pictures, then home. Each row takes away just enough for the
    // next choice to win; "last folder gone" keeps Pictures usable to show that the program's
    // folder goes before it.
    void choice_data()
    {
        QTest::addColumn<bool>("lastUsable");
        QTest::addColumn<bool>("programWritable");
        QTest::addColumn<bool>("programHasPictures");
        QTest::addColumn<bool>("picturesUsable");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("last folder first") << true << true << true << true << "/last";
        QTest::newRow("last folder gone") << false << true << true << true << "/program";
        QTest::newRow("installed program") << false << false << true << true << "/home/u/Pictures";
        QTest::newRow("own folder, no pictures") << false << true << false << true << "/home/u/Pictures";
        QTest::newRow("no Pictures folder") << false << false << false << false << "/home/u";
    }

    // The paths are invented, so the answer has to follow from the flags. StartFolderFacts is
    // filled by position: swapping two of its bool fields would still compile and silently test
    // the wrong fact.
    void choice()
    {
        QFETCH(bool, lastUsable);
        QFETCH(bool, programWritable);
        QFETCH(bool, programHasPictures);
        QFETCH(bool, picturesUsable);
        QFETCH(QString, chosen);
        const StartFolderFacts facts {"/last", lastUsable, "/program", programWritable, programHasPictures,
            "/home/u/Pictures", picturesUsable, "/home/u"};
        QCOMPARE(chooseStartFolder(facts), chosen);
    }

    // An installed program starts in Pictures; the next start shows the folder and layout of last time.
    void remembersTheFolderAndLayout()
    {
        const QString pictures = m_home.filePath("Pictures");
        QVERIFY(QDir().mkpath(pictures + "/trip"));
        // The mixed case tests the order: by bytes "B.JPG" would come before "a.png", but the list
        // is expected to have "a.png" at row 0.
        testing::writePictures(pictures, {"a.png", "B.JPG"});
        testing::writePictures(pictures + "/trip", {"c.jpg"});
        const QString settingsPath = m_home.filePath(".config/solnea/settings.ini");
        {
            Settings settings(settingsPath);
            testing::HarnessOptions options;
            options.settings = &settings;
            MainWindowHarness h("/usr/bin", options); // not the user's to write
            QCOMPARE(testing::control<FolderList>(h.form, "folderList")->path(), pictures);
            // The index of the last thumbnail, not a count: two pictures give 1, and the subfolder
            // "trip" adds none.
            QCOMPARE(h.form.lastThumbnail(), 1);
            QCOMPARE(h.form.pictures().path(0), pictures + "/a.png");
            QCOMPARE(h.form.pictures().path(1), pictures + "/B.JPG");
            QVERIFY(testing::control<FolderList>(h.form, "folderList")->setPath(pictures + "/trip"));
            h.settle();
            testing::control<QRadioButton>(h.form, "monthLayoutOption")->click();
            QVERIFY(h.messages.messages.isEmpty());
        }
        Settings settings(settingsPath);
        testing::HarnessOptions options;
        options.settings = &settings;
        MainWindowHarness h("/usr/bin", options);
        QCOMPARE(testing::control<FolderList>(h.form, "folderList")->path(), pictures + "/trip");
        QCOMPARE(h.form.lastThumbnail(), 0);
        QVERIFY(testing::control<QRadioButton>(h.form, "monthLayoutOption")->isChecked());
        // The month box shows that the restored layout took effect in the other controls too, not
        // just in the radio button's mark.
        QVERIFY(testing::control<QComboBox>(h.form, "monthBox")->isEnabled());
    }

    // A copy run from its own folder full of pictures starts there, whatever its name's bytes.
    void programFolderWithANameThatIsNotUtf8()
    {
        QTemporaryDir dir;
        // The byte E9 opens a three-byte sequence in UTF-8 but nothing follows it, so the name
        // cannot be decoded as UTF-8.
        const QByteArray folder = QFile::encodeName(dir.path()) + "/ソルネア\xE9";
        // Made with the system call, which takes the bytes as they are; QDir would need the name
        // as a QString first.
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        const QString folderName = decodeFileName(folder);
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QString picture = folderName + decodeFileName("/\xFF\xFE.png");
        // The PNG is encoded in memory and written through AtomicFile, because QImage::save() with
        // a path would use Qt's own conversion of file names.
        QVERIFY(AtomicFile(picture).write(png));

        Settings settings(dir.filePath("settings.ini"));
        testing::HarnessOptions options;
        options.settings = &settings;
        MainWindowHarness h(folderName, options);
        QCOMPARE(testing::control<FolderList>(h.form, "folderList")->path(), folderName);
        QCOMPARE(h.form.lastThumbnail(), 0);
        QVERIFY(h.form.openPicture(picture));
        h.settle();
        QCOMPARE(h.form.chosenPath(), picture);
        QCOMPARE(testing::chosenPicture(h.form).picture().size(), QSize(30, 20));
        QVERIFY(h.messages.messages.isEmpty());
        QCOMPARE(Settings(settings.path()).folder(), QString()); // never left it
    }

    // "solnea PICTURE": its folder listed and the picture chosen.
    void openPictureChoosesIt()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("other")));
        testing::writePictures(dir.filePath("other"), {"x1.jpg", "x2.png", "x10.gif"});
        MainWindowHarness h(dir.path());
        QVERIFY(h.form.openPicture(dir.filePath("other/x2.png")));
        h.settle();
        QCOMPARE(testing::control<FolderList>(h.form, "folderList")->path(), dir.filePath("other"));
        QCOMPARE(h.form.chosenPath(), dir.filePath("other/x2.png"));
        // Row 1 also shows that numbers in names sort by value: x1, x2, x10. Sorted by characters,
        // x10.gif would come before x2.png and the picture would be at row 2.
        QVERIFY(testing::isChosen(h.form, 1));
        h.form.openPicture(dir.filePath("other/missing.png")); // told once its folder is listed
        h.settle();
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(h.messages.messages[0].text.endsWith(dir.filePath("other/missing.png")));
        // Refused at once, unlike the missing PNG: the call returns false and the second message
        // is there without settle().
        QVERIFY(!h.form.openPicture(dir.filePath("other/notes.txt")));
        QCOMPARE(h.messages.messages.size(), 2);
    }

private:
    // A member, so that the directory behind HOME lasts as long as the test object and is removed
    // with it.
    QTemporaryDir m_home;
};

QTEST_MAIN(TstWindowMemory)
#include "tst_windowmemory.moc"
