// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picturedecoder.h"
#include "tools/picturegen/testpictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

using namespace solnea;

namespace {

// A 118-byte BMP of 24-bit pixels that claims width x height.
bool writeTinyBmp(const QString &path, int width, int height)
{
    // 118 bytes are 14 of file header, 40 of info header and 64 of pixel data. BMP numbers are
    // little-endian, whatever the machine uses.
    QByteArray bmp(118, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(118, bmp.data() + 2);
    // Where the pixels begin: right behind the two headers, 14 + 40 = 54.
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    // Signed, because a BMP with a negative height is valid and stores its rows from the top down.
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);
    bmp.replace(54, 64, QByteArray(64, '\x80')); // 64 bytes of rows where 675 MB are claimed
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bmp) == bmp.size();
}

} // namespace

// Most tests write a generated picture to a temporary folder, read it back through
// QtPictureDecoder and hold the result against the source, against Qt's own reader or against
// known sizes. A null image is how the decoder reports refusal or failure, so the tests with bad
// files look for that. Files in the shared m_dir stay until the end of the run, so each test, and
// each row where it matters, uses a name of its own.
class TstPictureDecoder : public QObject
{
    Q_OBJECT

private slots:
    // All later files go into this folder; if it could not be made, the run stops here with a
    // clear cause.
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
        // Qt reads GIF but has no writer for it, so QImage::save would fail for this row.
        if (name.endsWith("gif"))
            QVERIFY(picturegen::writeGif(source, path));
        else
            QVERIFY(source.save(path));

        const QtPictureDecoder decoder;
        const QImage full = decoder.full(path);
        QCOMPARE(full.size(), QSize(320, 200));
        const QImage thumb = decoder.thumbnail(path, QSize(50, 50));
        // 50 wide gives a height of 50 * 200 / 320 = 31.25, hence 31.
        QCOMPARE(thumb.size(), QSize(50, 31)); // proportions kept inside the cell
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
        // Steps of 37 and 41 give 14 rows of 18 samples, 252 in all, spread over the whole
        // picture. One wrong code in a GIF spoils what follows it, so samples down to the end are
        // needed.
        for (int y = 0; y < source.height(); y += 37) {
            for (int x = 0; x < source.width(); x += 41) {
                const QColor s = source.pixelColor(x, y), r = back.pixelColor(x, y);
                // A GIF colour table holds at most 256 colours, so each channel may be off by a
                // bounded amount; beyond that the pixel itself is wrong.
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
        // The single dash is a marker: for this row no file is written and the decoder meets a
        // path that does not exist.
        QTest::newRow("missing") << QByteArray("-");
    }

    void refusesWhatIsNoPicture()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("bad%1.jpg").arg(QTest::currentDataTag()));
        // The file object lives only inside this block. Leaving it closes the file and flushes its
        // bytes before the decoder opens it.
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
        // The decoder must give nothing at all here, rather than the part of the picture it could
        // still read.
        QVERIFY(decoder.full(path).isNull());
        QVERIFY(decoder.thumbnail(path, QSize(50, 50)).isNull());
    }

    void hugeDeclaredSizeIsRefusedWithoutAllocating()
    {
        // A 58-byte BMP that claims 60000 x 60000 pixels (14 GB as 32-bit pixels).
        QByteArray bmp(58, '\0');
        // Writes a 32-bit little-endian number at a byte offset in the header.
        auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bmp.data() + at); };
        bmp[0] = 'B';
        bmp[1] = 'M';
        put32(2, 58);
        // The pixels start at 54, which leaves 58 - 54 = 4 bytes of them in the file.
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
        // Closed here because f lives to the end of the function and its buffered bytes must be on
        // disk before the decoder reads the file.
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
        // Releases about 403 MB (12000 * 8400 * 4 bytes) before the decoder needs as much again.
        big = QImage();
        const QtPictureDecoder decoder;
        const QImage loaded = decoder.full(path);
        QCOMPARE(loaded.size(), QSize(12000, 8400));
        // 50 * 8400 / 12000 = 35.
        QCOMPARE(decoder.thumbnail(path, QSize(50, 50)).size(), QSize(50, 35));
    }

    // Large photos are read into memory of the decoder's own: the pixels and the turn the camera
    // asks for must be what Qt's reader gives by itself.
    void largeJpegDecodesAsQtReadsIt_data()
    {
        QTest::addColumn<bool>("grey");
        QTest::addColumn<int>("orientation");
        // coverSize is the least size asked for, coveringSize the size that must come back. Both
        // are meant as the picture is shown, after the camera's turn.
        QTest::addColumn<QSize>("coverSize");
        QTest::addColumn<QSize>("coveringSize");
        // Half of the photo is 1500 x 1000, less than the 2000 x 1500 asked for, so it is decoded
        // whole.
        QTest::newRow("colour") << false << 1 << QSize(2000, 1500) << QSize(3000, 2000);
        QTest::newRow("grey") << true << 1 << QSize(2000, 1500) << QSize(3000, 2000);
        // 1500 x 1000 still covers 1400 x 900, while the next halving, 750 x 500, would not.
        QTest::newRow("colour, a half") << false << 1 << QSize(1400, 900) << QSize(1500, 1000);
        // Three halvings: 3000 x 2000 becomes 375 x 250, which still covers 300 x 100.
        QTest::newRow("colour, a small part") << false << 1 << QSize(300, 100) << QSize(375, 250);
        // Shown, the photo is 2000 x 3000, and its half is exactly the size asked for: equal
        // counts as covering.
        QTest::newRow("colour turned right") << false << 6 << QSize(1000, 1500) << QSize(1000, 1500);
        QTest::newRow("colour turned right, all") << false << 6 << QSize(2000, 3000) << QSize(2000, 3000);
    }

    void largeJpegDecodesAsQtReadsIt()
    {
        QFETCH(bool, grey);
        QFETCH(int, orientation);
        QFETCH(QSize, coverSize);
        QFETCH(QSize, coveringSize);
        QImage photo = picturegen::photoLike(3000, 2000, 7, 20);
        if (grey)
            photo = photo.convertToFormat(QImage::Format_Grayscale8);
        const QString path = m_dir.filePath(QStringLiteral("large-%1.jpg").arg(QTest::currentDataTag()));
        // Orientation 1 needs no note in the file, so a plain save will do. The other rows need
        // the EXIF entry that writeCameraJpeg adds along with a small picture.
        if (orientation == 1)
            QVERIFY(photo.save(path, "JPEG", 90));
        else
            QVERIFY(picturegen::writeCameraJpeg(path, photo, photo.scaled(160, 107), orientation));
        QImageReader reader(path);
        // QImageReader leaves the camera's turn out unless told otherwise, and it has to be told
        // before read().
        reader.setAutoTransform(true);
        const QImage expected = reader.read();
        QVERIFY(!expected.isNull());
        const QtPictureDecoder decoder;
        const QImage full = decoder.full(path);
        QCOMPARE(full.size(), expected.size());
        // Brought to one format first: images of different formats do not compare equal even where
        // they look the same, as a grey photo may.
        QCOMPARE(full.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(QtPictureDecoder::shownJpegSize(path), expected.size());

        // Covering decodes at the strongest halving that still covers the size asked for as shown:
        // the same picture, turned the same way, only smaller, and to the pixel what Qt's reader
        // gives at that size, so that a calendar over it keeps its pixels.
        QSize ownSize;
        const QImage covering = decoder.covering(path, coverSize, &ownSize);
        // ownSize reports the whole photo as shown, not the reduced picture that is returned.
        QCOMPARE(ownSize, expected.size());
        QCOMPARE(covering.size(), coveringSize);
        QImageReader halved(path);
        halved.setAutoTransform(true);
        // The reader scales before it turns, so it needs the size as stored. Orientations 5 to 8
        // swap the sides: 1000 x 1500 as shown is 1500 x 1000 in the file.
        const QSize stored = orientation >= 5 ? coveringSize.transposed() : coveringSize;
        if (stored != photo.size())
            halved.setScaledSize(stored);
        QCOMPARE(covering.convertToFormat(QImage::Format_RGB32),
            halved.read().convertToFormat(QImage::Format_RGB32));
        // A second measure, made from the whole photo: it would catch a reduced picture that is
        // shifted or wrong in the same way in both readers.
        const QImage reference
            = expected.scaled(coveringSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32);
        const QImage got = covering.convertToFormat(QImage::Format_RGB32);
        qint64 difference = 0;
        for (int y = 0; y < got.height(); y += 7)
            for (int x = 0; x < got.width(); x += 7)
                difference += qAbs(qGray(got.pixel(x, y)) - qGray(reference.pixel(x, y)));
        // Adding 6 before dividing by 7 rounds up to the number of samples the loop takes: 2000
        // rows give 2006 / 7 = 286, from row 0 to row 1995.
        const double mean = double(difference) / ((got.height() + 6) / 7 * ((got.width() + 6) / 7));
        QVERIFY2(mean < 4, qPrintable(QString::number(mean)));
    }

    // For a print any eighth will do: the smallest libjpeg gives that still covers the size asked
    // for as shown (a 12 MP photo for an A4 frame at 300 ppi at 5/8, not whole), the same picture
    // as the whole one scaled, and the whole photo where no eighth covers.
    void printDecodesAtTheEighthThatCovers_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("coverSize");
        QTest::addColumn<QSize>("coveringSize");
        // Of 4000 x 3000, four eighths are 2000 x 1500 and too small; five eighths are 2500 x 1875
        // and cover.
        QTest::newRow("12 MP for an A4 frame") << 1 << QSize(2480, 1748) << QSize(2500, 1875);
        // One side is enough to rule an eighth out: at a half the height of 1500 is ample, but the
        // width of 2000 falls short of 2100.
        QTest::newRow("a little more than half") << 1 << QSize(2100, 1000) << QSize(2500, 1875);
        // The sides are compared as shown: the turned photo is 3000 x 4000, and five eighths of it
        // are 1875 x 2500.
        QTest::newRow("turned right") << 6 << QSize(1748, 2480) << QSize(1875, 2500);
        // 4100 is wider than the photo. It comes back at its own size and is not enlarged.
        QTest::newRow("more than it has") << 1 << QSize(4100, 3000) << QSize(4000, 3000);
        QTest::newRow("an eighth") << 1 << QSize(300, 200) << QSize(500, 375);
    }

    void printDecodesAtTheEighthThatCovers()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, coverSize);
        QFETCH(QSize, coveringSize);
        const QImage photo = picturegen::photoLike(4000, 3000, 11, 20);
        const QString path = m_dir.filePath(QStringLiteral("print-%1.jpg").arg(QTest::currentDataTag()));
        if (orientation == 1)
            QVERIFY(photo.save(path, "JPEG", 90));
        else
            QVERIFY(picturegen::writeCameraJpeg(path, photo, photo.scaled(160, 120), orientation));
        const QtPictureDecoder decoder;
        QSize ownSize;
        const QImage printed = decoder.coveringForPrint(path, coverSize, &ownSize);
        // Orientations from 5 on swap width and height, and the size reported follows what is
        // shown.
        QCOMPARE(ownSize, orientation >= 5 ? QSize(3000, 4000) : QSize(4000, 3000));
        QCOMPARE(printed.size(), coveringSize);
        // The calendars' own covering keeps its halvings.
        QVERIFY(decoder.covering(path, coverSize, &ownSize).width() >= printed.width());
        // The decoder's own full picture serves as reference, since largeJpegDecodesAsQtReadsIt
        // already holds it against Qt's reader.
        const QImage reference = decoder.full(path)
                                     .scaled(coveringSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB32);
        const QImage got = printed.convertToFormat(QImage::Format_RGB32);
        qint64 difference = 0;
        for (int y = 0; y < got.height(); y += 7)
            for (int x = 0; x < got.width(); x += 7)
                difference += qAbs(qGray(got.pixel(x, y)) - qGray(reference.pixel(x, y)));
        const double mean = double(difference) / ((got.height() + 6) / 7 * ((got.width() + 6) / 7));
        QVERIFY2(mean < 4, qPrintable(QString::number(mean)));
    }

    void pictureBombsAreRefusedForThumbnails_data()
    {
        // Files of a few hundred bytes whose decoding would hold hundreds of MiB.
        QTest::addColumn<QByteArray>("content");
        // Whether a thumbnail is expected: true for files that can be decoded within bounded
        // memory despite the size they claim.
        QTest::addColumn<bool>("readable");
        // Writes a real 16 x 16 JPEG and then changes only the size it declares, so the file stays
        // tiny and its header stays well formed.
        const auto jpeg = [](int side, bool progressive) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setProgressiveScanWrite(progressive);
            writer.write(picturegen::photoLike(16, 16, 4, 0));
            // The frame header starts with FF C0 in a baseline file and FF C2 in a progressive
            // one. After the marker come two bytes of length and one of precision, which puts the
            // height at 5 and the width at 7, both big-endian.
            const qsizetype frame = bytes.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
            qToBigEndian<quint16>(quint16(side), bytes.data() + frame + 5);
            qToBigEndian<quint16>(quint16(side), bytes.data() + frame + 7);
            return bytes;
        };
        // A progressive picture spreads each block over several scans, so its coefficients must be
        // held for the whole area, here 15800 * 15800 or about 250 million pixels. A baseline one
        // can be read row by row at a reduced size, which is why the same claim is readable in the
        // third row.
        QTest::newRow("progressive JPEG 15800 square") << jpeg(15800, true) << false;
        QTest::newRow("progressive JPEG 2000 square") << jpeg(2000, true) << true;
        QTest::newRow("baseline JPEG 15800 square decodes scaled") << jpeg(15800, false) << true;

        QTemporaryDir dir;
        QVERIFY(picturegen::writeGif(picturegen::photoLike(1, 1, 2, 0), dir.filePath("g.gif")));
        QFile gifFile(dir.filePath("g.gif"));
        QVERIFY(gifFile.open(QIODevice::ReadOnly));
        QByteArray gif = gifFile.readAll();
        // The width and height of the screen stand at bytes 6 and 8. The frame inside stays 1 x 1;
        // at four bytes a pixel the screen alone would take 900 MB.
        qToLittleEndian<quint16>(15000, gif.data() + 6); // the logical screen
        qToLittleEndian<quint16>(15000, gif.data() + 8);
        QTest::newRow("GIF screen 15000 square") << gif << false;

        // 54 bytes of headers, a colour table of 256 entries of 4 bytes, and 2 bytes of pixel
        // data: 1080 in all.
        QByteArray bmp(54 + 1024 + 2, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        qToLittleEndian<quint32>(quint32(bmp.size()), bmp.data() + 2);
        qToLittleEndian<quint32>(54 + 1024, bmp.data() + 10);
        qToLittleEndian<quint32>(40, bmp.data() + 14);
        qToLittleEndian<qint32>(15000, bmp.data() + 18);
        qToLittleEndian<qint32>(15000, bmp.data() + 22);
        qToLittleEndian<quint16>(1, bmp.data() + 26);
        qToLittleEndian<quint16>(8, bmp.data() + 28);
        qToLittleEndian<quint32>(1, bmp.data() + 30); // run-length coded: one end-of-picture code
        qToLittleEndian<quint32>(256, bmp.data() + 46);
        // The last two bytes are now 0 and 1, the code that ends the picture. The file is thus
        // complete without a single pixel, and its length says nothing about the area it claims.
        bmp[54 + 1024 + 1] = 1;
        QTest::newRow("RLE BMP 15000 square") << bmp << false;
    }

    void pictureBombsAreRefusedForThumbnails()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        // The name has no suffix, so the format has to be found from the content.
        const QString path = m_dir.filePath(QStringLiteral("bomb-%1").arg(QTest::currentDataTag()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const QtPictureDecoder decoder;
        QCOMPARE(!decoder.thumbnail(path, QSize(50, 50)).isNull(), readable);
        // The grid takes a route of its own for JPEG, so it must reach the same verdict as
        // thumbnail() on each file.
        QCOMPARE(!decoder.cellThumbnail(path, QSize(50, 50), 128).isNull(), readable);
    }

    // The grid's own JPEG route (libjpeg in eighths, EXIF from the head) shows what Qt's reader
    // shows: the camera's turn, the colour profile, progressive files.
    void cellThumbnailIsThePictureAsShown_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<bool>("displayP3");
        QTest::newRow("upright") << 1 << false << false;
        QTest::newRow("mirrored") << 2 << false << false;
        QTest::newRow("upside down") << 3 << false << false;
        QTest::newRow("turned right") << 6 << false << false;
        QTest::newRow("turned left") << 8 << false << false;
        QTest::newRow("transposed") << 5 << false << false;
        QTest::newRow("progressive") << 1 << true << false;
        QTest::newRow("Display P3 profile") << 1 << false << true;
    }

    void cellThumbnailIsThePictureAsShown()
    {
        QFETCH(int, orientation);
        QFETCH(bool, progressive);
        QFETCH(bool, displayP3);
        // Quadrants of four colours, so that any turn or mirror shows.
        QImage photo(800, 600, QImage::Format_RGB32);
        const QRgb quadrants[]
            = {qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(30, 40, 210), qRgb(230, 220, 40)};
        // The index is 0 and 1 for the upper half, 2 and 3 for the lower. Pixel 500,100 gives 0 +
        // 1 and is green; pixel 100,400 gives 2 + 0 and is blue.
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, quadrants[(y >= 300 ? 2 : 0) + (x >= 400 ? 1 : 0)]);
        const QString path = m_dir.filePath(QStringLiteral("cell-%1.jpg").arg(QTest::currentDataTag()));
        if (orientation != 1) {
            // The camera's small picture is too small for the cell, so the photo itself is decoded.
            QVERIFY(picturegen::writeCameraJpeg(path, photo, photo.scaled(16, 12), orientation));
        } else {
            // This only labels the pixels and leaves their numbers as they are. The same numbers
            // then stand for other colours, so a route that ignored the profile would differ from
            // one that applies it.
            if (displayP3)
                photo.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
            QImageWriter writer(path, "jpeg");
            writer.setProgressiveScanWrite(progressive);
            QVERIFY(writer.write(photo));
        }
        const QtPictureDecoder decoder;
        PictureFacts viaQt;
        PictureFacts viaCell;
        // The general route gives the expected picture: 800 x 600 in a box of 128 is 128 x 96, or
        // 96 x 128 when turned on its side.
        const QImage expected = decoder.thumbnail(path, QSize(128, 128), &viaQt);
        // Though the cell is 50 x 50, the picture is expected as large as the one fitted into 128
        // x 128 above.
        const QImage got = decoder.cellThumbnail(path, QSize(50, 50), 128, &viaCell);
        QCOMPARE(got.size(), expected.size());
        // The facts describe the file and not the thumbnail, so both routes must report the same
        // ones.
        QCOMPARE(viaCell.size, viaQt.size);
        QCOMPARE(viaCell.mimeType, viaQt.mimeType);
        QCOMPARE(viaCell.bytes, viaQt.bytes);
        double difference = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                const QColor a = got.pixelColor(x, y);
                const QColor b = expected.pixelColor(x, y);
                difference
                    += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
            }
        // The mean is per channel and pixel. A picture mirrored left to right would differ by 370
        // summed over the channels in the upper half and by 550 in the lower, a mean of about 153,
        // so a limit of 6 leaves room only for losses in coding and scaling.
        const double mean = difference / (3.0 * got.width() * got.height());
        QVERIFY2(mean < 6, qPrintable(QString::number(mean)));
    }

    void embeddedThumbnailTurnsAsTheCameraSays_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QPoint>("redAt"); // where the small picture's left half ends up
        QTest::newRow("upright") << 1 << QSize(640, 480) << QSize(160, 120) << QPoint(10, 60);
        // A turn to the right brings the left edge to the top, so red is looked for near the upper
        // edge of a picture now 120 wide and 160 high.
        QTest::newRow("turned right") << 6 << QSize(640, 480) << QSize(120, 160) << QPoint(60, 10);
        QTest::newRow("turned left") << 8 << QSize(640, 480) << QSize(120, 160) << QPoint(60, 150);
        QTest::newRow("upside down") << 3 << QSize(640, 480) << QSize(160, 120) << QPoint(150, 60);
        // The small picture is 4:3 and the photo 16:9, so the small one cannot show the same view
        // and is not used. A null image has the size 0 x 0, not the invalid size of a default
        // QSize.
        QTest::newRow("banded: other proportions") << 1 << QSize(640, 360) << QSize(0, 0) << QPoint();
    }

    void embeddedThumbnailTurnsAsTheCameraSays()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, photo);
        QFETCH(QSize, expected);
        QFETCH(QPoint, redAt);
        QImage small(160, 120, QImage::Format_RGB32);
        small.fill(Qt::blue);
        // The left 80 columns become red and the rest stays blue, so the place of the red half
        // tells which way the picture was turned.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 80; ++x)
                small.setPixel(x, y, qRgb(255, 0, 0));
        const QString path = m_dir.filePath(QStringLiteral("camera%1.jpg").arg(QTest::currentDataTag()));
        QVERIFY(picturegen::writeCameraJpeg(
            path, picturegen::photoLike(photo.width(), photo.height(), 1), small, orientation));
        const QtPictureDecoder decoder;
        const QImage got = decoder.embeddedThumbnail(path);
        QCOMPARE(got.size(), expected);
        // The row without a picture has no pixel to look at. The limits are loose because JPEG
        // does not keep pure red exactly.
        if (!expected.isEmpty())
            QVERIFY(got.pixelColor(redAt).red() > 200 && got.pixelColor(redAt).blue() < 60);
    }

    void withoutExifThereIsNoEmbeddedThumbnail()
    {
        const QString path = m_dir.filePath("plain.jpg");
        QVERIFY(picturegen::photoLike(640, 480, 2).save(path));
        // No small picture means a null image: this call does not fall back to decoding the photo
        // itself.
        QVERIFY(QtPictureDecoder().embeddedThumbnail(path).isNull());
    }

    // Every way in reads exactly the file named: Qt's reader, given a name, would try the name
    // with each picture suffix added, and '' as './.png'.
    void readsExactlyTheNamedFile_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::newRow("name without its suffix") << "sample-landscape";
        QTest::newRow("empty name") << "";
    }

    void readsExactlyTheNamedFile()
    {
        QFETCH(QString, asked);
        QTemporaryDir dir;
        // The two files are bait: one is found if a suffix is added to the name asked for, the
        // other if a suffix is added to the empty name.
        QVERIFY(picturegen::photoLike(64, 48, 1).save(dir.filePath("sample-landscape.jpg")));
        QVERIFY(picturegen::photoLike(64, 48, 1).save(dir.filePath(".png"), "PNG"));
        const QString before = QDir::currentPath();
        // The names asked for are relative, so the folder with the bait must be the current one
        // for a wrong guess to find it.
        QVERIFY(QDir::setCurrent(dir.path()));
        const QtPictureDecoder decoder;
        QSize own;
        const bool anyRead = !decoder.full(asked).isNull()
            || !decoder.thumbnail(asked, QSize(50, 50)).isNull()
            || !decoder.covering(asked, QSize(10, 10), &own).isNull()
            || QtPictureDecoder::shownJpegSize(asked).isValid();
        // The current folder belongs to the whole process. It is put back before the result is
        // checked, because a failing QVERIFY leaves the function at once.
        QDir::setCurrent(before);
        QVERIFY(!anyRead);
        QVERIFY(QtPictureDecoder::unreadableReason(dir.filePath(asked)).contains("ありません"));
    }

    // What is not a regular file, or is past the size cap, is refused before any read: a FIFO
    // would otherwise wait for a writer for ever, a sparse file be read for many seconds.
    void refusesWhatIsNoRegularPictureFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo"
                              << "名前付きパイプ";
        QTest::newRow("folder") << "folder"
                                << "フォルダー";
        QTest::newRow("device") << "device"
                                << "デバイス";
        QTest::newRow("sparse 2 GiB starting as a JPEG") << "sparse"
                                                         << "大きすぎます";
    }

    void refusesWhatIsNoRegularPictureFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath("picture.jpg");
        if (kind == "fifo") {
            // Nobody ever opens the other end, so an ordinary open for reading would hang the test
            // rather than fail it.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "device") {
            // A device that delivers zeros without end: reading until the end of the file would
            // not finish.
            path = "/dev/zero";
        } else {
            QVERIFY(picturegen::photoLike(64, 48, 1).save(path));
            QFile file(path);
            // Growing the file leaves a hole, so it takes hardly any disk space, while the true
            // JPEG at its start would satisfy a look at the content. The ll matters: 2 << 30 is
            // 2147483648, one more than a 32-bit int can hold.
            QVERIFY(file.open(QIODevice::ReadWrite) && file.resize(2ll << 30));
        }
        const QtPictureDecoder decoder;
        QSize own;
        // Each way into the decoder is tried, since one that opened the file without the check
        // would be enough to hang or to read for long.
        QVERIFY(decoder.full(path).isNull());
        QVERIFY(decoder.thumbnail(path, QSize(50, 50)).isNull());
        QVERIFY(decoder.covering(path, QSize(10, 10), &own).isNull());
        QVERIFY(decoder.embeddedThumbnail(path).isNull());
        QVERIFY(!QtPictureDecoder::shownJpegSize(path).isValid());
        QVERIFY2(QtPictureDecoder::unreadableReason(path).contains(reason),
            qPrintable(QtPictureDecoder::unreadableReason(path)));
    }

    // Files of some hundred bytes that claim pictures of hundreds of megabytes: refused, or
    // decoded under no more memory than was counted for them.
    void tinyBombsAreRefused_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // A negative height is allowed and means rows from the top down, so this row has to be
        // refused for its 225 million pixels and not for its sign.
        QTest::newRow("top down 15000 x -15000") << 15000 << -15000;
        QTest::newRow("bottom up 15000 x 15000") << 15000 << 15000;
        QTest::newRow("negative width") << -15000 << 15000;
        // Only 2 million pixels, so a limit on the area alone might let it pass, yet its one row
        // would need 6000000 bytes where the file has 64.
        QTest::newRow("absurd 2000000 x 1") << 2000000 << 1;
    }

    void tinyBombsAreRefused()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QTemporaryDir dir;
        const QString path = dir.filePath("bomb.bmp");
        QVERIFY(writeTinyBmp(path, width, height));
        // Makes sure the file is as small as meant, so that the refusals below concern the claimed
        // size.
        QCOMPARE(QFileInfo(path).size(), 118);
        const QtPictureDecoder decoder;
        QSize own;
        QVERIFY(decoder.thumbnail(path, QSize(128, 128)).isNull());
        QVERIFY(decoder.full(path).isNull());
        QVERIFY(decoder.covering(path, QSize(100, 100), &own).isNull());
    }

    // A two-colour picture of fine lines is grey when made small, not black and white noise.
    void oneBitPicturesScaleSmoothly()
    {
        QImage lines(400, 300, QImage::Format_Mono);
        lines.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // In a one-bit image setPixel takes an index into the colour table, so columns alternate
        // between 0, black, and 1, white.
        for (int y = 0; y < lines.height(); ++y)
            for (int x = 0; x < lines.width(); ++x)
                lines.setPixel(x, y, x % 2);
        const QString path = m_dir.filePath("lines.bmp");
        QVERIFY(lines.save(path, "BMP"));
        // Checks that the file does come back as one-bit; otherwise the rest would pass without
        // touching the case it is for.
        QCOMPARE(QImageReader(path).imageFormat(), QImage::Format_Mono);
        const QImage thumb = QtPictureDecoder().thumbnail(path, QSize(100, 100));
        QCOMPARE(thumb.size(), QSize(100, 75));
        for (int y = 5; y < 70; y += 13) {
            for (int x = 5; x < 95; x += 11) {
                // Each small pixel stands for four columns, two black and two white, with a mean
                // near 128. Picking single pixels instead of averaging would give 0 or 255, both
                // outside the range.
                const int grey = qGray(thumb.pixel(x, y));
                QVERIFY2(
                    grey > 80 && grey < 180, qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(grey)));
            }
        }
    }

    void cancelledThumbnailGivesUp()
    {
        const QString path = m_dir.filePath("cancel.jpg");
        QVERIFY(picturegen::photoLike(2000, 1500, 3).save(path));
        // Set before the call, so the outcome does not hang on timing: the decoder has to give up
        // as soon as it looks at the flag.
        const std::atomic<bool> cancelled = true;
        const QtPictureDecoder decoder;
        QVERIFY(decoder.thumbnail(path, QSize(100, 100), nullptr, &cancelled).isNull());
        PictureFacts facts;
        // The same file without the flag gives a picture, which proves that the null image above
        // came from the cancelling and not from the file.
        QCOMPARE(decoder.thumbnail(path, QSize(100, 100), &facts).size(), QSize(100, 75));
        // The facts tell the photo's own size, not the 100 x 75 of the thumbnail.
        QCOMPARE(facts.size, QSize(2000, 1500));
        QCOMPARE(facts.mimeType, QByteArray("image/jpeg"));
        QCOMPARE(facts.bytes, QFileInfo(path).size());
    }

private:
    // Shared by the tests and removed with its content when the test object is destroyed.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TstPictureDecoder)
#include "tst_picturedecoder.moc"
