// SPDX-License-Identifier: GPL-3.0-or-later
// The wallpaper's BMP made inside the picture's own memory reads back as the picture, at widths
// with and without row padding and too narrow to turn in place; written a few rows at a time it is
// the same file, byte for byte.
#include "atomicfile.h"
#include "bmpinplace.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;

class TstBmpInPlace : public QObject
{
    Q_OBJECT

private slots:
    void readsBackAsThePicture_data() { sizes(); }
    void writtenRowByRowIsTheSameFile_data() { sizes(); }

    void readsBackAsThePicture()
    {
        QFETCH(QSize, size);
        const QImage picture = noise(size);
        const QImage kept = picture.copy();
        const BmpInPlace bmp(picture);
        QCOMPARE(picture, kept); // the caller's copy is untouched
        QByteArray bytes = bmp.bytes();
        QCOMPARE(bytes.size(), 54 + (size.width() * 3 + 3) / 4 * 4 * size.height());
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "BMP");
        const QImage read = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(read, kept);
    }

    void writtenRowByRowIsTheSameFile()
    {
        QFETCH(QSize, size);
        const QImage picture = noise(size);
        QTemporaryDir dir;
        AtomicFile file(dir.filePath("temp.bmp"));
        QVERIFY(writeBmp(file, picture));
        QFile written(dir.filePath("temp.bmp"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() == BmpInPlace(picture).bytes());
    }

    void nullPictureGivesNoBytes()
    {
        QVERIFY(BmpInPlace(QImage()).bytes().isEmpty());
        QTemporaryDir dir;
        AtomicFile file(dir.filePath("temp.bmp"));
        QVERIFY(!writeBmp(file, QImage()));
        QVERIFY(!QFile::exists(dir.filePath("temp.bmp")));
    }

private:
    static void sizes()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("4K") << QSize(3840, 2160);
        QTest::newRow("padded rows") << QSize(1366, 768);
        QTest::newRow("portrait, odd") << QSize(1081, 1921);
        QTest::newRow("narrow") << QSize(10, 7);
        QTest::newRow("one row") << QSize(300, 1);
    }

    static QImage noise(QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        QRandomGenerator random(3);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, 0xff000000 | random.generate());
        return picture;
    }
};

QTEST_GUILESS_MAIN(TstBmpInPlace)
#include "tst_bmpinplace.moc"
