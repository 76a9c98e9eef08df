// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/detailmap.h"
#include "tests/support/detailphotos.h"

#include <QtTest>

using namespace solnea;
using solnea::testing::photoBusyIn;

class TstDetailMap : public QObject
{
    Q_OBJECT

private slots:
    // Where the detail is, the map says so; the crop to another aspect keeps it in view.
    void followsTheDetail_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRectF>("busy");
        QTest::addColumn<QSizeF>("target");
        QTest::addColumn<QRectF>("expectedCrop"); // of an even picture, in fractions, within 2 %

        // A wide photo on a 16:9 screen: only the width has room.
        QTest::newRow("detail left") << QSize(1200, 400) << QRectF(0, 0, 0.3, 1) << QSizeF(1920, 1080)
                                     << QRectF(0, 0, 0.5926, 1);
        QTest::newRow("detail right") << QSize(1200, 400) << QRectF(0.7, 0, 0.3, 1) << QSizeF(1920, 1080)
                                      << QRectF(0.4074, 0, 0.5926, 1);
        // A portrait photo on a landscape screen: the height has room, the face is at the top.
        QTest::newRow("detail top") << QSize(600, 900) << QRectF(0.2, 0.05, 0.6, 0.2) << QSizeF(1920, 1080)
                                    << QRectF(0, 0.05, 1, 0.375);
        // Detail everywhere or nowhere: the centre.
        QTest::newRow("evenly busy") << QSize(1200, 400) << QRectF(0, 0, 1, 1) << QSizeF(1920, 1080)
                                     << QRectF(0.2037, 0, 0.5926, 1);
        QTest::newRow("flat") << QSize(1200, 400) << QRectF() << QSizeF(1920, 1080)
                              << QRectF(0.2037, 0, 0.5926, 1);
        // The same aspect: nothing to choose.
        QTest::newRow("same aspect") << QSize(1600, 900) << QRectF(0, 0, 0.2, 1) << QSizeF(1920, 1080)
                                     << QRectF(0, 0, 1, 1);
    }

    void followsTheDetail()
    {
        QFETCH(QSize, picture);
        QFETCH(QRectF, busy);
        QFETCH(QSizeF, target);
        QFETCH(QRectF, expectedCrop);
        const DetailMap map = DetailMap::of(photoBusyIn(picture, busy));
        QVERIFY(!map.isNull());
        QCOMPARE(map.gridSize().width() >= map.gridSize().height(), picture.width() >= picture.height());
        // Most of the map where the busy part is (an even map would give it its area, 0.2 to 0.6);
        // the calm sky's own gradient of light keeps a little.
        if (!busy.isEmpty() && busy != QRectF(0, 0, 1, 1))
            QVERIFY2(map.share(busy) > 0.75, qPrintable(QString::number(map.share(busy))));
        QCOMPARE(map.share(QRectF(0, 0, 1, 1)) > 0.999, true);

        const QRectF crop = map.coveringCrop(picture, target);
        const QRectF fraction(crop.x() / picture.width(), crop.y() / picture.height(),
            crop.width() / picture.width(), crop.height() / picture.height());
        // Never stretched: the crop has the target's proportions.
        QVERIFY(qAbs(crop.width() / crop.height() - target.width() / target.height()) < 0.01);
        // A busy part stays whole in view (the centre would cut it); an even picture keeps the centre.
        const bool even = busy.isEmpty() || busy == QRectF(0, 0, 1, 1);
        const QString where = QStringLiteral("%1,%2").arg(fraction.x()).arg(fraction.y());
        if (even)
            QVERIFY2(
                qAbs(fraction.x() - expectedCrop.x()) < 0.02 && qAbs(fraction.y() - expectedCrop.y()) < 0.02,
                qPrintable(where));
        else
            QVERIFY2(fraction.adjusted(-0.005, -0.005, 0.005, 0.005).contains(busy), qPrintable(where));
    }

    void emptyPictureMapsNothing()
    {
        const DetailMap map = DetailMap::of(QImage());
        QVERIFY(map.isNull());
        QCOMPARE(map.share(QRectF(0, 0, 1, 1)), 0.0);
        QCOMPARE(map.coveringCrop(QSizeF(400, 100), QSizeF(100, 100)), QRectF(150, 0, 100, 100));
    }
};

QTEST_GUILESS_MAIN(TstDetailMap)
#include "tst_detailmap.moc"
