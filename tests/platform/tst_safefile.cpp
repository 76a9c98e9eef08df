// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace solnea;

// Checks which names SafeFile::open accepts and which Failure it reports for the others.
// initTestCase fills one temporary folder with a regular file, links, a FIFO, a subfolder and a
// sparse file, and the table names these entries or a path outside the folder. Each row then opens
// its name under its own size cap and link policy, and compares the failure, the content and the
// reason text.
class TstSafeFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile plain(m_dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("twelve bytes");
        // Closing flushes the 12 bytes, the length that the cap rows and the size check count on.
        plain.close();
        QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath("fifo")).constData(), 0600) == 0);
        QVERIFY(QFile::link(m_dir.filePath("plain"), m_dir.filePath("link")));
        // A symbolic link can be made without its target, and "nowhere" is never created.
        QVERIFY(QFile::link(m_dir.filePath("nowhere"), m_dir.filePath("dangling")));
        QVERIFY(QDir().mkdir(m_dir.filePath("folder")));
        // 8 GiB that take no disk.
        QFile sparse(m_dir.filePath("sparse"));
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(8ll << 30));
    }

    // Each kind of name: opened or refused at once, for the right reason.
    void opensOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refuseLinks");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<SafeFile::Failure>("failure");
        QTest::addColumn<QString>("reason");
        using F = SafeFile::Failure;
        QTest::newRow("regular file") << "plain" << false << qint64(-1) << F::None << "";
        // The cap is inclusive: 12 bytes pass a cap of 12, while the later row with a cap of 11
        // gets TooLarge.
        QTest::newRow("regular file within the cap") << "plain" << true << qint64(12) << F::None << "";
        QTest::newRow("link followed") << "link" << false << qint64(-1) << F::None << "";
        QTest::newRow("link refused") << "link" << true << qint64(-1) << F::Link << "シンボリックリンク";
        QTest::newRow("dangling link") << "dangling" << false << qint64(-1) << F::System << "ありません";
        // With links refused, the link itself is reported, not the absent target as in the row
        // before.
        QTest::newRow("dangling link refused")
            << "dangling" << true << qint64(-1) << F::Link << "シンボリックリンク";
        QTest::newRow("missing") << "missing" << false << qint64(-1) << F::System << "ありません";
        QTest::newRow("empty name") << "" << false << qint64(-1) << F::System << "ありません";
        // A plain blocking open for reading would wait here until some process opened the FIFO for
        // writing.
        QTest::newRow("FIFO without a writer")
            << "fifo" << false << qint64(-1) << F::NotRegular << "名前付きパイプ";
        QTest::newRow("folder") << "folder" << false << qint64(-1) << F::NotRegular << "フォルダー";
        QTest::newRow("device") << "/dev/zero" << false << qint64(-1) << F::NotRegular << "デバイス";
        QTest::newRow("past the cap") << "plain" << false << qint64(11) << F::TooLarge << "大きすぎます";
        // The cap is 1 GiB, so the expected text is the file's own size, 8ll << 30 bytes.
        QTest::newRow("sparse 8 GiB") << "sparse" << false << (qint64(1) << 30) << F::TooLarge << "8.0 GiB";
    }

    void opensOnlyRegularFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, refuseLinks);
        QFETCH(qint64, maxBytes);
        QFETCH(SafeFile::Failure, failure);
        QFETCH(QString, reason);
        // An empty name stays empty, since filePath would turn it into the folder itself; filePath
        // also rejects absolute paths such as /dev/zero.
        const QString path = name.isEmpty() || name.startsWith('/') ? name : m_dir.filePath(name);
        const SafeFile file = SafeFile::open(
            path, {maxBytes, refuseLinks ? SafeFile::Links::Refuse : SafeFile::Links::Follow});
        QCOMPARE(file.failure(), failure);
        QCOMPARE(file.isOpen(), failure == SafeFile::Failure::None);
        if (failure == SafeFile::Failure::None) {
            QCOMPARE(file.device()->readAll(), QByteArray("twelve bytes"));
            QCOMPARE(file.size(), 12);
            QVERIFY(file.reason().isEmpty());
        } else {
            QVERIFY2(file.reason().contains(reason), qPrintable(file.reason()));
        }
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TstSafeFile)
#include "tst_safefile.moc"
