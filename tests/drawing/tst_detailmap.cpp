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

    // The crop keeps faces before detail: every one whole with its hair when they fit together,
    // the largest and most central whole (the others left out whole) when they do not, and the
    // focus before them all. Photos of 1000 x 1000; faces in fractions.
    void keepsFaces_data()
    {
        QTest::addColumn<QSizeF>("target");
        QTest::addColumn<QList<QRectF>>("faces");
        QTest::addColumn<QList<int>>("kept");
        QTest::addColumn<QPointF>("focus"); // (-1, -1): none
        const QPointF none(-1, -1);
        // A face low in the photo, busy detail at the top: a wide frame goes down to it.
        QTest::newRow("one low face, wide frame")
            << QSizeF(2, 1) << QList<QRectF> {{0.45, 0.7, 0.1, 0.1}} << QList<int> {0} << none;
        QTest::newRow("one face at the left, tall frame")
            << QSizeF(1, 2) << QList<QRectF> {{0.05, 0.4, 0.1, 0.1}} << QList<int> {0} << none;
        QTest::newRow("two faces apart, tall frame: the larger")
            << QSizeF(1, 2) << QList<QRectF> {{0.05, 0.4, 0.08, 0.08}, {0.75, 0.4, 0.15, 0.15}}
            << QList<int> {1} << none;
        QTest::newRow("two faces near, tall frame: both")
            << QSizeF(1, 2) << QList<QRectF> {{0.3, 0.4, 0.1, 0.1}, {0.6, 0.4, 0.1, 0.1}} << QList<int> {0, 1}
            << none;
        QTest::newRow("three in a row, square photo on a wide screen")
            << QSizeF(16, 9)
            << QList<QRectF> {{0.1, 0.05, 0.1, 0.1}, {0.45, 0.1, 0.1, 0.1}, {0.8, 0.05, 0.1, 0.1}}
            << QList<int> {0, 1, 2} << none;
        QTest::newRow("three faces, room for two: the third left out whole")
            << QSizeF(1, 2)
            << QList<QRectF> {{0.4, 0.4, 0.15, 0.15}, {0.62, 0.4, 0.1, 0.1}, {0.22, 0.4, 0.1, 0.1}}
            << QList<int> {0, 1} << none;
        QTest::newRow("the focus before the face")
            << QSizeF(2, 1) << QList<QRectF> {{0.45, 0.1, 0.1, 0.1}} << QList<int> {} << QPointF(0.5, 0.9);
    }
    void keepsFaces()
    {
        QFETCH(QSizeF, target);
        QFETCH(QList<QRectF>, faces);
        QFETCH(QList<int>, kept);
        QFETCH(QPointF, focus);
        // The detail all in the top left corner, away from every face.
        QImage photo(1000, 1000, QImage::Format_RGB32);
        photo.fill(QColor(120, 140, 160));
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                photo.setPixel(x, y, ((x / 4 + y / 4) % 2) ? qRgb(250, 250, 250) : qRgb(10, 10, 10));
        DetailMap map = DetailMap::of(photo);
        map.setFaces(std::vector<QRectF>(faces.begin(), faces.end()));
        if (focus.x() >= 0)
            map.setFocus(focus);
        const QRectF c = map.coveringCrop(QSizeF(1000, 1000), target);
        const QRectF crop(c.x() / 1000, c.y() / 1000, c.width() / 1000, c.height() / 1000);
        for (int i = 0; i < faces.size(); ++i) {
            const QRectF head = DetailMap::headOf(faces[i]).intersected(QRectF(0, 0, 1, 1));
            const bool inside = crop.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(head);
            QVERIFY2(inside == kept.contains(i) && (inside || !crop.intersects(faces[i])),
                qPrintable(QStringLiteral("face %1, crop %2,%3 %4x%5")
                               .arg(i)
                               .arg(crop.x())
                               .arg(crop.y())
                               .arg(crop.width())
                               .arg(crop.height())));
        }
        if (focus.x() >= 0)
            QVERIFY(crop.contains(focus));
    }
};

QTEST_GUILESS_MAIN(TstDetailMap)
#include "tst_detailmap.moc"
