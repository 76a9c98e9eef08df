// SPDX-License-Identifier: GPL-3.0-or-later
// Images on memory of their own must behave as any QImage: right layout, writable, and alive as
// long as any copy of them is.
#include "platform/largeimage.h"

#include <QtTest>

using namespace solnea;

class TstLargeImage : public QObject
{
    Q_OBJECT

private slots:
    void behavesAsAnOrdinaryImage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("small: an ordinary image") << QSize(100, 80) << QImage::Format_RGB32;
        QTest::newRow("screenful at 4K") << QSize(3840, 2114) << QImage::Format_RGB32;
        QTest::newRow("grey photo, odd width") << QSize(4001, 3000) << QImage::Format_Grayscale8;
        QTest::newRow("with alpha") << QSize(3000, 2000) << QImage::Format_ARGB32;
    }

    void behavesAsAnOrdinaryImage()
    {
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);
        QImage image = allocateLargeImage(size, format);
        const QImage reference(size, format);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), format);
        QCOMPARE(image.bytesPerLine(), reference.bytesPerLine());
        image.fill(Qt::white);
        image.setPixelColor(size.width() - 1, size.height() - 1, QColor(Qt::black));
        // A copy taken before the original goes keeps its pixels, and is not changed by a later
        // change of the original.
        QImage copy = image;
        image.setPixelColor(0, 0, QColor(Qt::black));
        image = QImage();
        QCOMPARE(copy.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(copy.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::black));
        QCOMPARE(copy.convertToFormat(QImage::Format_RGB888).pixelColor(1, 1), QColor(Qt::white));
    }

    void emptyOrNegativeSizesGiveNullImages()
    {
        QVERIFY(allocateLargeImage(QSize(0, 10), QImage::Format_RGB32).isNull());
        QVERIFY(allocateLargeImage(QSize(-5, 10), QImage::Format_RGB32).isNull());
    }
};

QTEST_MAIN(TstLargeImage)
#include "tst_largeimage.moc"
