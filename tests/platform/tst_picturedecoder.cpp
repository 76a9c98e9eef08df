#include "picturedecoder.h"
#include "testpictures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace solnea;

class TstPictureDecoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void decodesEachFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("jpeg") << "a.jpg";
        QTest::newRow("bmp") << "b.bmp";
        QTest::newRow("gif") << "c.gif";
    }

    void decodesEachFormat()
    {
        QFETCH(QString, name);
        const QImage source = picturegen::photoLike(320, 200, 3, 0);
        const QString path = m_dir.filePath(name);
        if (name.endsWith("gif"))
            QVERIFY(picturegen::writeGif(source, path));
        else
            QVERIFY(source.save(path));

        const QtPictureDecoder decoder;
        const QImage full = decoder.full(path);
        QCOMPARE(full.size(), QSize(320, 200));
        const QImage thumb = decoder.thumbnail(path, QSize(50, 50));
        QCOMPARE(thumb.size(), QSize(50, 50));
        // Same picture: the corners keep their colours within the format's losses.
        const QColor a = source.pixelColor(2, 2), b = full.pixelColor(2, 2);
        QVERIFY2(qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40, qPrintable(name));
    }

    void gifWriterRoundTripsThroughQtsReader()
    {
        // A picture with many colours and runs long enough to fill the code table several times.
        const QImage source = picturegen::photoLike(700, 500, 11, 30);
        const QString path = m_dir.filePath("round.gif");
        QVERIFY(picturegen::writeGif(source, path));
        const QImage back(path);
        QCOMPARE(back.size(), source.size());
        for (int y = 0; y < source.height(); y += 37) {
            for (int x = 0; x < source.width(); x += 41) {
                const QColor s = source.pixelColor(x, y), r = back.pixelColor(x, y);
                QVERIFY2(qAbs(s.red() - r.red()) <= 26 && qAbs(s.green() - r.green()) <= 22
                        && qAbs(s.blue() - r.blue()) <= 26,
                    qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }

    void refusesWhatIsNoPicture_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture at all");
        QTest::newRow("missing") << QByteArray("-");
    }

    void refusesWhatIsNoPicture()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("bad%1.jpg").arg(QTest::currentDataTag()));
        if (content != "-") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QtPictureDecoder decoder;
        QVERIFY(decoder.full(path).isNull());
        QVERIFY(decoder.thumbnail(path, QSize(50, 50)).isNull());
    }

    void damagedJpegFails()
    {
        const QString path = m_dir.filePath("damaged.jpg");
        QVERIFY(picturegen::writeDamagedJpeg(path));
        const QtPictureDecoder decoder;
        QVERIFY(decoder.full(path).isNull());
        QVERIFY(decoder.thumbnail(path, QSize(50, 50)).isNull());
    }

    void hugeDeclaredSizeIsRefusedWithoutAllocating()
    {
        // A 58-byte BMP that claims 60000 x 60000 pixels (14 GB as 32-bit pixels).
        QByteArray bmp(58, '\0');
        auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bmp.data() + at); };
        bmp[0] = 'B';
        bmp[1] = 'M';
        put32(2, 58);
        put32(10, 54);
        put32(14, 40);
        put32(18, 60000);
        put32(22, 60000);
        qToLittleEndian<quint16>(1, bmp.data() + 26);
        qToLittleEndian<quint16>(24, bmp.data() + 28);
        const QString path = m_dir.filePath("huge.bmp");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bmp);
        f.close();
        const QtPictureDecoder decoder;
        QVERIFY(decoder.full(path).isNull());
        QVERIFY(decoder.thumbnail(path, QSize(50, 50)).isNull());
    }

    void largePhotoLoadsAtFullSize()
    {
        // 12000 x 8400 = 100.8 megapixels: past Qt's default allocation limit.
        QImage big(12000, 8400, QImage::Format_RGB32);
        big.fill(QColor(90, 140, 200));
        const QString path = m_dir.filePath("big.jpg");
        QVERIFY(big.save(path, "JPEG", 50));
        big = QImage();
        const QtPictureDecoder decoder;
        const QImage loaded = decoder.full(path);
        QCOMPARE(loaded.size(), QSize(12000, 8400));
        QCOMPARE(decoder.thumbnail(path, QSize(50, 50)).size(), QSize(50, 50));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TstPictureDecoder)
#include "tst_picturedecoder.moc"
