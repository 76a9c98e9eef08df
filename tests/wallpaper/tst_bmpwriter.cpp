// SPDX-License-Identifier: GPL-3.0-or-later
// The wallpaper's BMP written a few rows at a time reads back as the picture, at widths
// with and without row padding, narrower than the header and taller than one chunk; the picture
// itself is left as it was.
#include "platform/atomicfile.h"
#include "wallpaper/bmpwriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace solnea;

class TstBmpWriter : public QObject
{
    Q_OBJECT

private slots:
    void readsBackAsThePicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::newRow("4K") << QSize(3840, 2160) << int(QImage::Format_RGB32);
        QTest::newRow("padded rows") << QSize(1366, 768) << int(QImage::Format_RGB32);
        QTest::newRow("portrait, odd") << QSize(1081, 1921) << int(QImage::Format_RGB32);
        QTest::newRow("narrow") << QSize(10, 7) << int(QImage::Format_RGB32);
        QTest::newRow("three pixels wide") << QSize(3, 5) << int(QImage::Format_RGB32);
        QTest::newRow("one row") << QSize(300, 1) << int(QImage::Format_RGB32);
        QTest::newRow("24-bit picture") << QSize(641, 99) << int(QImage::Format_RGB888);
    }

    void readsBackAsThePicture()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QImage picture(size, QImage::Format_RGB32);
        QRandomGenerator random(3);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, 0xff000000 | random.generate());
        picture = picture.convertToFormat(QImage::Format(format));
        const QImage kept = picture.copy();
        QTemporaryDir dir;
        AtomicFile file(dir.filePath("temp.bmp"));
        QVERIFY(writeBmp(file, picture));
        QCOMPARE(picture, kept);

        QFile written(dir.filePath("temp.bmp"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        const qsizetype row = (size.width() * 3 + 3) / 4 * 4;
        QCOMPARE(bytes.size(), 54 + row * size.height());
        const auto *head = reinterpret_cast<const uchar *>(bytes.constData());
        QCOMPARE(qFromLittleEndian<quint32>(head + 2), quint32(bytes.size()));
        QCOMPARE(qFromLittleEndian<qint32>(head + 22), qint32(size.height())); // bottom up
        QCOMPARE(qFromLittleEndian<quint16>(head + 28), quint16(24));
        // Every row's padding is zero, whatever the header or the picture held.
        for (int y = 0; y < size.height(); ++y)
            for (qsizetype i = size.width() * 3; i < row; ++i)
                QCOMPARE(bytes.at(54 + y * row + i), '\0');
        // The very file Qt's own writer makes of the picture.
        QBuffer qt;
        qt.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&qt, "BMP").write(kept));
        QVERIFY(bytes == qt.data());
        written.seek(0);
        QImageReader reader(&written, "BMP");
        QCOMPARE(
            reader.read().convertToFormat(QImage::Format_RGB32), kept.convertToFormat(QImage::Format_RGB32));
    }

    void nullPictureWritesNothing()
    {
        QTemporaryDir dir;
        AtomicFile file(dir.filePath("temp.bmp"));
        QVERIFY(!writeBmp(file, QImage()));
        QVERIFY(!QFile::exists(dir.filePath("temp.bmp")));
    }

    // A file that cannot be written says so and leaves nothing behind.
    void unwritablePlaceFails()
    {
        AtomicFile file(QStringLiteral("/proc/solnea-no-such-folder/temp.bmp"));
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(!writeBmp(file, picture));
        QVERIFY(file.errorCode() != 0);
    }
};

QTEST_GUILESS_MAIN(TstBmpWriter)
#include "tst_bmpwriter.moc"
