// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomicfile.h"
#include "platform/filename.h"
#include "platform/nativefiles.h"
#include "platform/picturedecoder.h"
#include "platform/systemerror.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

using namespace solnea;

namespace {

// Asks the system directly with the raw bytes, so the answer does not depend on the name
// conversion under test. False means any failure of stat, not only a file that is absent.
bool existsAsBytes(const QByteArray &path)
{
    struct stat info {
    };
    return ::stat(path.constData(), &info) == 0;
}

} // namespace

// The conversion between bytes and QString is tried alone first. Then the same kind of name goes
// through writing, listing and decoding on a real disk, and last come the errors a failed write
// reports. QtTest calls each slot ending in _data before its namesake and runs the namesake once
// per row.
class TstFileNames : public QObject
{
    Q_OBJECT

private slots:
    void bytesSurviveTheRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("raw");
        QTest::newRow("ASCII") << QByteArray("/tmp/a b.jpg") << false;
        QTest::newRow("UTF-8 Japanese") << QByteArray("/tmp/写真.png") << false;
        QTest::newRow("four-byte UTF-8") << QByteArray("/tmp/\xF0\x9F\x93\xB7.png") << false;
        QTest::newRow("Latin-1 é") << QByteArray("/tmp/caf\xE9.jpg") << true;
        QTest::newRow("Shift_JIS") << QByteArray("/tmp/\x8E\xCA\x90\x5E.jpg") << true;
        // 0xC0 0xAF is a two-byte spelling of '/', which UTF-8 forbids. A lenient decoder would
        // turn it into a separator and name another file.
        QTest::newRow("overlong slash") << QByteArray("/tmp/\xC0\xAF.jpg") << true;
        QTest::newRow("encoded surrogate") << QByteArray("/tmp/\xED\xA0\x80.jpg") << true;
        // 0xE5 opens a three-byte sequence and the name ends after the second byte, so the decoder
        // must keep both bytes without reading on.
        QTest::newRow("cut sequence at the end") << QByteArray("/tmp/\xE5\x86") << true;
        QTest::newRow("0xFF and 0x80") << QByteArray("\xFF\x80") << true;
    }

    void bytesSurviveTheRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, raw);
        const QString name = decodeFileName(bytes);
        QCOMPARE(hasRawBytes(name), raw);
        QCOMPARE(encodeFileName(name), bytes);
        // Names in valid UTF-8 must be the very string Qt gives, so that they mix with paths from
        // Qt. For raw names only the way back to the bytes counts.
        if (!raw)
            QCOMPARE(name, QFile::decodeName(bytes));
    }

    // A folder and a picture whose names are not UTF-8: listed, opened and written byte for byte.
    void namesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        // The folder is made with mkdir on bytes, so it exists under exactly this name before any
        // of the tested code runs.
        const QByteArray folder = QFile::encodeName(dir.path()) + "/Fotos \xE9t\xE9";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        const QByteArray picture = folder + "/\x8E\xCA\x90\x5E.png";
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));

        AtomicFile file(decodeFileName(picture));
        QVERIFY(file.write(png));
        // A successful write does not tell under which name the file was made; stat on the
        // original bytes does.
        QVERIFY(existsAsBytes(picture));

        const std::optional<QStringList> folders = listFolder(dir.path(), EntryKind::Folders);
        QVERIFY(folders);
        // The listing holds bare names without the folder, hence the comparison with the decoded
        // last part alone.
        QCOMPARE(*folders, QStringList {decodeFileName("Fotos \xE9t\xE9")});
        const QString folderName = decodeFileName(folder);
        QVERIFY(canEnterFolder(folderName));
        const std::optional<QStringList> files = listFolder(folderName, EntryKind::Files);
        QVERIFY(files);
        QCOMPARE(*files, QStringList {decodeFileName("\x8E\xCA\x90\x5E.png")});

        const QtPictureDecoder decoder;
        QCOMPARE(decoder.full(decodeFileName(picture)).size(), QSize(20, 10));
        // 20 x 10 in a 5 x 5 box is a quarter: 5 wide, and the height of 2.5 comes out as 2.
        QCOMPARE(
            decoder.thumbnail(decodeFileName(picture), QSize(5, 5)).size(), QSize(5, 2)); // proportions kept
    }

    void atomicFileKeepsTheModeAndLeavesNoTemporary()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.bmp");
        QVERIFY(AtomicFile(path).write("one"));
        // The mode is set after the first write, so the second has to carry it over: a new file
        // put in place of the old one would otherwise get the default mode.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QVERIFY(AtomicFile(path).write("two"));
        struct stat info {
        };
        QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
        QCOMPARE(int(info.st_mode & 0777), 0640);
        // Hidden files are listed too, since a temporary file left behind may have a name that
        // begins with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"out.bmp"});

        AtomicFile missing(dir.filePath("no/such/folder/out.bmp"));
        QVERIFY(!missing.write("x"));
        // The missing folders are not created: the write fails, and the object keeps the error
        // code for the caller to read afterwards.
        QCOMPARE(missing.errorCode(), ENOENT);
        QCOMPARE(missing.reason(), QStringLiteral("ファイルまたはフォルダーがありません"));
    }

    void reasonsAreJapanese_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ENOSPC") << ENOSPC << "ディスクがいっぱいです";
        QTest::newRow("EDQUOT") << EDQUOT << "ディスクの使用量の上限（クォータ）を超えました";
        QTest::newRow("EACCES") << EACCES << "書き込む（または開く）権限がありません";
        QTest::newRow("EROFS") << EROFS << "読み込み専用のディスクです";
        // A code without a sentence of its own falls back to a general one that shows the number.
        QTest::newRow("unnamed code") << 12345 << "システムのエラーです（番号 12345）";
    }

    void reasonsAreJapanese()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        QCOMPARE(japaneseSystemReason(code), reason);
    }
};

QTEST_GUILESS_MAIN(TstFileNames)
#include "tst_filenames.moc"
