// SPDX-License-Identifier: GPL-3.0-or-later
// The photo cut and scaled for a screen once, read back on the next redraw, made anew when the
// picture or the screen changed, and still given when the cache cannot be written.
#include "platform/picturedecoder.h"
#include "platform/screenmetrics.h"
#include "tests/support/detailphotos.h"
#include "wallpaper/wallpaperphoto.h"
#include "wallpaper/wallpaperpicture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <utime.h>

using namespace solnea;
using solnea::testing::photoBusyIn;

class TstWallpaperPhoto : public QObject
{
    Q_OBJECT

private slots:
    void cachedUntilThePictureChanges()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.png");
        const QString cache = dir.filePath("cache");
        QVERIFY(photoBusyIn(QSize(1200, 400), QRectF(0, 0, 0.3, 1)).save(path));
        const QtPictureDecoder decoder;
        const WallpaperPhoto photos(decoder, cache);

        const QImage first = photos.forScreen(path, QSize(640, 360));
        QCOMPARE(first.size(), QSize(640, 360));
        QCOMPARE(first.format(), QImage::Format_RGB32);
        QVERIFY(QFile::exists(cache + "/wallpaper-640x360.pixels"));
        // The detail on the left stays in view: the left edge of the screen is busy, the right calm.
        const auto spread = [&](const QImage &img, int x) {
            int lo = 255, hi = 0;
            for (int y = 0; y < img.height(); y += 4) {
                lo = std::min(lo, qGray(img.pixel(x, y)));
                hi = std::max(hi, qGray(img.pixel(x, y)));
            }
            return hi - lo;
        };
        QVERIFY(spread(first, 10) > 100);
        QVERIFY(spread(first, 630) < 60);

        // Read back: the same pixels.
        QCOMPARE(photos.forScreen(path, QSize(640, 360)), first);
        const QString kept = cache + "/wallpaper-640x360.pixels";
        {
            // What is kept is what is read: a pixel changed there shows.
            QFile pixels(kept);
            QVERIFY(pixels.open(QIODevice::ReadWrite));
            const QRgb marked = qRgb(1, 2, 3);
            QCOMPARE(
                pixels.write(reinterpret_cast<const char *>(&marked), sizeof marked), qint64(sizeof marked));
        }
        QCOMPARE(photos.forScreen(path, QSize(640, 360)).pixel(0, 0), qRgb(1, 2, 3));
        // A kept picture cut short is never taken for a whole one: the photo is cut anew.
        QVERIFY(QFile::resize(kept, QFileInfo(kept).size() - 4));
        QCOMPARE(photos.forScreen(path, QSize(640, 360)), first);

        // A new picture under the same name is cut anew.
        QVERIFY(photoBusyIn(QSize(1200, 400), QRectF(0.7, 0, 0.3, 1)).save(path));
        const utimbuf later {2000000000, 2000000000};
        QCOMPARE(::utime(QFile::encodeName(path).constData(), &later), 0);
        const QImage second = photos.forScreen(path, QSize(640, 360));
        QVERIFY(spread(second, 630) > 100);
        QVERIFY(spread(second, 10) < 60);

        // A FIFO in the cached picture's place is not waited on: the photo is cut anew.
        const QString cached = cache + "/wallpaper-640x360.pixels";
        QVERIFY(QFile::remove(cached));
        QCOMPARE(::mkfifo(QFile::encodeName(cached).constData(), 0600), 0);
        QCOMPARE(photos.forScreen(path, QSize(640, 360)), second);

        // Another screen gets a picture of its own size.
        QCOMPARE(photos.forScreen(path, QSize(300, 400)).size(), QSize(300, 400));
    }

    // One picture across monitors for desktops that span it: each monitor's own in its place, a
    // monitor left of or above the primary included.
    void spannedAcrossMonitors_data()
    {
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("second");
        QTest::addColumn<QSize>("span");
        QTest::newRow("side by side")
            << QRect(0, 0, 1920, 1080) << QRect(1920, 0, 1280, 1024) << QSize(3200, 1080);
        QTest::newRow("left of the primary")
            << QRect(0, 0, 1920, 1080) << QRect(-1080, -400, 1080, 1920) << QSize(3000, 1920);
    }

    void spannedAcrossMonitors()
    {
        QFETCH(QRect, first);
        QFETCH(QRect, second);
        QFETCH(QSize, span);
        const std::vector<ScreenArea> areas {{"A", first, QRect({0, 0}, first.size()), 1, true},
            {"B", second, QRect({0, 0}, second.size()), 1, false}};
        QImage red(first.size(), QImage::Format_RGB32);
        red.fill(Qt::red);
        QImage blue(second.size(), QImage::Format_RGB32);
        blue.fill(Qt::blue);
        const QImage whole = spanPictures(areas, {red, blue});
        QCOMPARE(whole.size(), span);
        const QPoint origin = (first | second).topLeft();
        for (const QPoint corner : {first.topLeft(), first.bottomRight()})
            QCOMPARE(whole.pixel(corner - origin), qRgb(255, 0, 0));
        for (const QPoint corner : {second.topLeft(), second.bottomRight()})
            QCOMPARE(whole.pixel(corner - origin), qRgb(0, 0, 255));
    }

    void unwritableCacheStillGivesThePhoto()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.png");
        QVERIFY(photoBusyIn(QSize(800, 600), QRectF(0, 0, 1, 1)).save(path));
        QFile blocker(dir.filePath("cache"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder would be
        blocker.close();
        const QtPictureDecoder decoder;
        QCOMPARE(WallpaperPhoto(decoder, dir.filePath("cache")).forScreen(path, QSize(320, 200)).size(),
            QSize(320, 200));
        QVERIFY(WallpaperPhoto(decoder, dir.filePath("cache"))
                    .forScreen(dir.filePath("none.png"), QSize(320, 200))
                    .isNull());
    }
};

QTEST_GUILESS_MAIN(TstWallpaperPhoto)
#include "tst_wallpaperphoto.moc"
