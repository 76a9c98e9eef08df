// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/thumbnailmaker.h"
#include "platform/picturedecoder.h"
#include "tests/support/memorythumbnailcache.h"
#include "tools/picturegen/testpictures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;

// Writes small test pictures, runs ThumbnailMaker on them with the real Qt decoder, and checks
// both the image returned and what is left in the cache. A null image is the maker's answer to a
// damaged, missing or cancelled file alike; only the cache tells these apart. Each test makes its
// own folder and cache, so stored() counts from nothing and the tests do not lean on one another.
class TstThumbnailMaker : public QObject
{
    Q_OBJECT

private slots:
    // Both pictures are 4:3, so the size alone cannot tell which was used; the colour does. The
    // small one is 160 wide: enough for cells of 50 and 100, too little for 200, where the photo
    // has to be decoded. A cell of 50 gives a height of 37.5, kept as 37.
    void embeddedThumbnailWhenLargeEnough_data()
    {
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QSize>("size");
        // The camera's small picture is red, the photo itself green.
        QTest::newRow("cell at scale 1") << QSize(50, 50) << QColor(Qt::red) << QSize(50, 37);
        QTest::newRow("cell at scale 2") << QSize(100, 100) << QColor(Qt::red) << QSize(100, 75);
        QTest::newRow("cell larger than the small picture")
            << QSize(200, 200) << QColor(Qt::green) << QSize(200, 150);
    }

    void embeddedThumbnailWhenLargeEnough()
    {
        QFETCH(QSize, cell);
        QFETCH(QColor, colour);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("camera.jpg");
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(Qt::green);
        QImage small(160, 120, QImage::Format_RGB32);
        small.fill(Qt::red);
        QVERIFY(picturegen::writeCameraJpeg(path, photo, small, 1));
        const QtPictureDecoder decoder;
        MemoryThumbnailCache cache;
        const QImage made = ThumbnailMaker(decoder, cache).make(path, cell);
        QCOMPARE(made.size(), size);
        const QColor centre = made.pixelColor(made.width() / 2, made.height() / 2);
        // JPEG does not keep colours exactly, hence the margin of 40. Red and green taken for each
        // other would differ by about 255 in both channels; blue is 0 in either and needs no
        // check.
        QVERIFY2(qAbs(centre.red() - colour.red()) < 40 && qAbs(centre.green() - colour.green()) < 40,
            qPrintable(centre.name()));
    }

    void resultsAreKeptForTheNextTime()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.bmp");
        const QString bad = dir.filePath("bad.jpg");
        QVERIFY(picturegen::photoLike(300, 150, 1).save(good));
        QVERIFY(picturegen::writeDamagedJpeg(bad));
        const QtPictureDecoder decoder;
        MemoryThumbnailCache cache;
        const ThumbnailMaker maker(decoder, cache);
        QCOMPARE(maker.make(good, QSize(50, 50)).size(), QSize(50, 25));
        QVERIFY(maker.make(bad, QSize(50, 50)).isNull());
        QVERIFY(maker.make(dir.filePath("missing.gif"), QSize(50, 50)).isNull());
        // One entry for the good picture and one for the damaged, which is remembered as
        // unreadable.
        QCOMPARE(cache.stored(), 2); // a missing file is no entry

        // An entry is looked up by path and modification time, so the time must be taken from the
        // file itself, in whole seconds.
        const qint64 modified = QFileInfo(good).lastModified().toSecsSinceEpoch();
        QImage entry;
        QCOMPARE(cache.find(good, modified, 128, &entry), ThumbnailCache::Lookup::Found);
        // Larger than the 50x25 handed out above: the 300x150 picture is kept at 128 wide, and so
        // 64 high.
        QCOMPARE(entry.size(), QSize(128, 64)); // the shared cache's normal size
        QCOMPARE(cache.find(bad, QFileInfo(bad).lastModified().toSecsSinceEpoch(), 50, &entry),
            ThumbnailCache::Lookup::Unreadable);
    }

    // A list dropped while its thumbnails are made: what was cut short is neither shown nor
    // remembered as unreadable.
    void cancelledFilesAreNotRemembered()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.jpg");
        QVERIFY(picturegen::photoLike(800, 600, 2).save(good));
        const QtPictureDecoder decoder;
        MemoryThumbnailCache cache;
        // Already true when make() begins, so the cut comes at the same point in every run and no
        // second thread is needed.
        const std::atomic<bool> cancelled = true;
        QVERIFY(ThumbnailMaker(decoder, cache).make(good, QSize(50, 50), &cancelled).isNull());
        QCOMPARE(cache.stored(), 0);
        // The same file and cache without the flag: had the cancelled run left an unreadable
        // entry, this one could not give a picture.
        QCOMPARE(ThumbnailMaker(decoder, cache).make(good, QSize(50, 50)).size(), QSize(50, 37));
        QCOMPARE(cache.stored(), 1);
    }
};

QTEST_GUILESS_MAIN(TstThumbnailMaker)
#include "tst_thumbnailmaker.moc"
