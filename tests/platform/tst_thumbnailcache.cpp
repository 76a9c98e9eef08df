#include "freedesktopthumbnailcache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace solnea;

namespace {

QImage filled(int w, int h, Qt::GlobalColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The permission bits as the file system holds them.
int mode(const QString &path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QString md5Name(const QString &path)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png";
}

} // namespace

class TstThumbnailCache : public QObject
{
    Q_OBJECT

private slots:
    void entriesFollowTheStandard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "photo.jpg";
        QTest::newRow("space and non-ASCII") << "夏 の 海.jpg";
    }

    void entriesFollowTheStandard()
    {
        QFETCH(QString, name);
        QTemporaryDir home;
        const QString root = home.filePath("cache/thumbnails");
        const QString picture = home.filePath(name);
        FreedesktopThumbnailCache cache(root);
        cache.store(picture, 1700000000, filled(400, 300, Qt::red));

        const QString entry = root + "/normal/" + md5Name(picture);
        QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
        QImageReader reader(entry);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage stored = reader.read();
        QCOMPARE(stored.text("Thumb::URI"), QString::fromLatin1(QUrl::fromLocalFile(picture).toEncoded()));
        QVERIFY(stored.text("Thumb::URI").startsWith("file:///"));
        QCOMPARE(stored.text("Thumb::MTime"), QStringLiteral("1700000000"));
        QCOMPARE(stored.size(), QSize(128, 96)); // normal: 128 on the longer side
        QCOMPARE(mode(entry), 0600);
        QCOMPARE(mode(root), 0700);
        QCOMPARE(mode(root + "/normal"), 0700);
        QCOMPARE(
            QDir(root + "/normal").entryList(QDir::Files | QDir::Hidden), QStringList {md5Name(picture)});

        QImage back;
        QCOMPARE(cache.find(picture, 1700000000, 50, &back), ThumbnailCache::Lookup::Found);
        QCOMPARE(back.size(), QSize(128, 96));
        QCOMPARE(back.pixelColor(64, 48), QColor(Qt::red));
        QCOMPARE(cache.find(picture, 1700000000, 200, &back), ThumbnailCache::Lookup::Missing); // needs large
    }

    void staleEntryIsIgnoredAndReplaced()
    {
        QTemporaryDir home;
        const QString picture = home.filePath("p.jpg");
        FreedesktopThumbnailCache cache(home.filePath("thumbnails"));
        cache.store(picture, 100, filled(128, 128, Qt::red));
        QImage back;
        QCOMPARE(cache.find(picture, 101, 50, &back), ThumbnailCache::Lookup::Missing);
        cache.store(picture, 101, filled(128, 128, Qt::blue));
        QCOMPARE(cache.find(picture, 101, 50, &back), ThumbnailCache::Lookup::Found);
        QCOMPARE(back.pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(cache.find(picture, 100, 50, &back), ThumbnailCache::Lookup::Missing);
    }

    void unreadableFilesAreRemembered()
    {
        QTemporaryDir home;
        const QString picture = home.filePath("broken.jpg");
        FreedesktopThumbnailCache cache(home.filePath("thumbnails"));
        cache.storeUnreadable(picture, 42);
        const QString entry
            = home.filePath("thumbnails/") + FreedesktopThumbnailCache::failFolder() + "/" + md5Name(picture);
        QVERIFY(QFileInfo::exists(entry));
        QImage back;
        QCOMPARE(cache.find(picture, 42, 50, &back), ThumbnailCache::Lookup::Unreadable);
        QCOMPARE(cache.find(picture, 43, 50, &back), ThumbnailCache::Lookup::Missing); // changed since
    }

    void otherProgramsEntriesAreRead_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("found");
        QTest::newRow("large") << "large"
                               << "" << 256 << true;
        QTest::newRow("normal") << "normal"
                                << "" << 128 << true;
        QTest::newRow("another file's URI") << "normal"
                                            << "file:///elsewhere.jpg" << 128 << false;
        QTest::newRow("too small to use") << "normal"
                                          << "" << 32 << false;
    }

    void otherProgramsEntriesAreRead()
    {
        QFETCH(QString, folder);
        QFETCH(QString, uri);
        QFETCH(int, side);
        QFETCH(bool, found);
        QTemporaryDir home;
        const QString root = home.filePath("thumbnails");
        const QString picture = home.filePath("shot.jpg");
        QDir().mkpath(root + "/" + folder);
        QImage entry = filled(side, side * 3 / 4, Qt::green);
        entry.setText("Thumb::URI",
            uri.isEmpty() ? QString::fromLatin1(QUrl::fromLocalFile(picture).toEncoded()) : uri);
        entry.setText("Thumb::MTime", "77");
        QVERIFY(entry.save(root + "/" + folder + "/" + md5Name(picture), "PNG"));
        FreedesktopThumbnailCache cache(root);
        QImage back;
        QCOMPARE(cache.find(picture, 77, 100, &back) == ThumbnailCache::Lookup::Found, found);
        if (found)
            QCOMPARE(back.width(), side);
    }

    void existingFoldersKeepTheirMode()
    {
        QTemporaryDir home;
        const QString root = home.filePath("thumbnails");
        QVERIFY(QDir().mkpath(root));
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);
        FreedesktopThumbnailCache(root).store(home.filePath("x.jpg"), 1, filled(10, 10, Qt::red));
        QCOMPARE(mode(root), 0755);
        QCOMPARE(mode(root + "/normal"), 0700);
    }
};

QTEST_GUILESS_MAIN(TstThumbnailCache)
#include "tst_thumbnailcache.moc"
