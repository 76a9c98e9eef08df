// The photo cut and scaled for a screen once, read back on the next redraw, made anew when the
// picture or the screen changed, and still given when the cache cannot be written.
#include "detailphotos.h"
#include "picturedecoder.h"
#include "wallpaperphoto.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
        QVERIFY(QFile::exists(cache + "/wallpaper-640x360.bmp"));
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

        // A new picture under the same name is cut anew.
        QVERIFY(photoBusyIn(QSize(1200, 400), QRectF(0.7, 0, 0.3, 1)).save(path));
        const utimbuf later {2000000000, 2000000000};
        QCOMPARE(::utime(QFile::encodeName(path).constData(), &later), 0);
        const QImage second = photos.forScreen(path, QSize(640, 360));
        QVERIFY(spread(second, 630) > 100);
        QVERIFY(spread(second, 10) < 60);

        // Another screen gets a picture of its own size.
        QCOMPARE(photos.forScreen(path, QSize(300, 400)).size(), QSize(300, 400));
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
