/*
 * Checks how SettingsFile starts, keeps its values and saves, in three situations: different
 * things lying at its path, values with awkward characters, and a full disk. The rows of a
 * data-driven test come from the function of the same name ending in _data and are fetched by
 * column name. After a save, a second SettingsFile or the raw bytes show what reached the disk, so
 * the first object's memory cannot hide a lost write.
 */
#include "filename.h"
#include "settingsfile.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace solnea;
using solnea::testing::fileBytes;
using solnea::testing::SmallDisk;

class TstSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void start_data()
    {
        QTest::addColumn<QString>("found"); // what lies at the settings path
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("folder"); // the value read
        QTest::newRow("nothing") << "missing" << int(SettingsFile::Start::Fresh) << "";
        QTest::newRow("a settings file") << "normal" << int(SettingsFile::Start::Loaded) << "/home/u/写真";
        QTest::newRow("300 MB") << "huge" << int(SettingsFile::Start::TooLarge) << "";
        QTest::newRow("a folder") << "folder" << int(SettingsFile::Start::Unreadable) << "";
    }

    // A file that cannot be trusted is kept as it is, and the program starts on defaults.
    void start()
    {
        QFETCH(QString, found);
        QFETCH(int, start);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        const QByteArray text = "[Window]\nFolder=/home/u/写真\n";
        if (found == "normal" || found == "huge") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
            if (found == "huge")
                QVERIFY(file.resize(300ll << 20)); // sparse: no time or disk spent
        } else if (found == "folder") {
            QVERIFY(QDir().mkdir(path));
        }
        // 300 << 20 is 314572800 bytes for the huge file. A refused save leaves that size alone,
        // while a rewrite would shrink it to a few dozen bytes.
        const qint64 sizeBefore = QFileInfo(path).size();

        SettingsFile settings(path);
        QCOMPARE(int(settings.start()), start);
        QCOMPARE(settings.value("Window", "Folder"), folder);
        // The same flag predicts both an empty start message and a successful save.
        const bool trusted
            = start == int(SettingsFile::Start::Fresh) || start == int(SettingsFile::Start::Loaded);
        QCOMPARE(settings.startProblem().isEmpty(), trusted);
        if (found == "huge")
            QVERIFY(settings.startProblem().contains("大きすぎる"));

        settings.setValue("Window", "Folder", "/tmp");
        QCOMPARE(settings.save(), trusted);
        if (!trusted) {
            QCOMPARE(QFileInfo(path).size(), sizeBefore);
            QVERIFY(!settings.problem().isEmpty());
        } else {
            QCOMPARE(SettingsFile(path).value("Window", "Folder"), QStringLiteral("/tmp"));
        }
    }

    void valuesKeepEveryCharacter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("Japanese") << "/home/ユーザー/写真";
        // Holds a real line feed and carriage return, and also a backslash followed by the letter
        // n, which must not come back as a line feed.
        QTest::newRow("line breaks and backslashes") << "a\\b\nc\rd\\n";
        QTest::newRow("equals and brackets") << "x=y [z]";
        // The slash after \x80 ends the hex escape; an e directly behind it would be read as a
        // further digit.
        QTest::newRow("bytes that are not UTF-8") << decodeFileName("/tmp/d\xFF\x80/e");
        QTest::newRow("an escape's own text") << "\\xff";
        QTest::newRow("empty") << "";
    }

    void valuesKeepEveryCharacter()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        // The folder s does not exist yet, so saving works only if it gets made on the way.
        SettingsFile settings(dir.filePath("s/settings.ini"));
        settings.setValue("Window", "Folder", value);
        settings.setValue("Window", "Layout", "month");
        QVERIFY(settings.save());
        const SettingsFile again(settings.path());
        // The fallback "unset" tells a lost key from the empty row's stored empty value.
        QCOMPARE(again.value("Window", "Folder", "unset"), value);
        QCOMPARE(again.value("Window", "Layout"), QStringLiteral("month"));
        // Decoding turns invalid UTF-8 into U+FFFD, which encodes to other bytes, so a stray \xFF
        // in the file would break the equality.
        QVERIFY(QString::fromUtf8(fileBytes(settings.path())).toUtf8() == fileBytes(settings.path()));
    }

    // Every write and the final sync are checked: a full disk keeps the old file whole.
    void fullDiskKeepsTheOldFile()
    {
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("a small tmpfs needs root to mount");
        SettingsFile settings(disk.filePath("settings.ini"));
        settings.setValue("Window", "Folder", "/old");
        QVERIFY(settings.save());
        const QByteArray old = fileBytes(settings.path());
        disk.fill();
        settings.setValue("Window", "Folder", QString(8000, u'x'));
        QVERIFY(!settings.save());
        QVERIFY2(settings.problem().contains("ディスクがいっぱいです"), qPrintable(settings.problem()));
        QCOMPARE(fileBytes(settings.path()), old);
        // Hidden files are listed too, so a temporary file left by the failed save would show up
        // as a third name.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList {"filler", "settings.ini"}));
    }
};

QTEST_GUILESS_MAIN(TstSettingsFile)
#include "tst_settingsfile.moc"
