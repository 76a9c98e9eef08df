// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC/HEIF and AVIF photos through the program's own Qt plugin, and embedded colour profiles:
// read the way the grid, the preview, printing and the wallpaper read pictures.
#include "platform/picturedecoder.h"
#include "platform/picturenames.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kFixtures = QStringLiteral(SOLNEA_HEIF_FIXTURES);

QString fixture(const char *name)
{
    return kFixtures + u'/' + QString::fromLatin1(name);
}

// The colour every channel of which is within tolerance of the expected one.
bool near(QRgb actual, QRgb expected, int tolerance = 6)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance
        && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
        && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

QString describe(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

const QRgb kRed = qRgb(230, 20, 20);
const QRgb kBlue = qRgb(20, 20, 230);
const QRgb kP3Green = qRgb(40, 200, 60); // the values stored, meant as Display P3
const QRgb kPhotoGreen = qRgb(40, 200, 60); // the phone photo's, without a profile

} // namespace

class TstHeif : public QObject
{
    Q_OBJECT

private slots:
    // The stored picture is red on the left, blue on the right; "turned" carries a quarter turn
    // clockwise in its container, so the red half is shown on top.
    void orientationAndSize_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QRgb>("topRight");
        QTest::addColumn<QRgb>("bottomLeft");
        QTest::newRow("HEIC") << fixture("split.heic") << QSize(96, 64) << kBlue << kRed;
        QTest::newRow("AVIF") << fixture("split.avif") << QSize(96, 64) << kBlue << kRed;
        QTest::newRow("HEIC turned") << fixture("turned.heic") << QSize(64, 96) << kRed << kBlue;
    }

    void orientationAndSize()
    {
        QFETCH(QString, file);
        QFETCH(QSize, shown);
        QFETCH(QRgb, topRight);
        QFETCH(QRgb, bottomLeft);
        // The size is known before decoding, so the decoder's pixel and memory limits apply.
        QImageReader reader(file);
        QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
        QCOMPARE(reader.size(), shown);

        const solnea::QtPictureDecoder decoder;
        const QImage full = decoder.full(file);
        QCOMPARE(full.size(), shown);
        const QRgb tr = full.pixel(full.width() - 4, 3);
        const QRgb bl = full.pixel(3, full.height() - 4);
        QVERIFY2(near(tr, topRight), qPrintable(describe(tr)));
        QVERIFY2(near(bl, bottomLeft), qPrintable(describe(bl)));
        QVERIFY(near(full.pixel(3, 3), kRed));

        const QImage small = decoder.thumbnail(file, QSize(48, 48));
        QCOMPARE(small.size(), shown.scaled(48, 48, Qt::KeepAspectRatio));
        QSize own;
        QCOMPARE(decoder.covering(file, QSize(20, 20), &own).size(), shown);
        QCOMPARE(own, shown);

        // Under a pixel limit smaller than the picture nothing is decoded.
        QVERIFY(solnea::QtPictureDecoder(1000).full(file).isNull());
    }

    // A phone's photo (green) with its own thumbnail item (red, 160 x 120): a cell the thumbnail
    // covers is made from it, and costed by what it holds; a larger one from the photo.
    void phoneThumbnailItemServesSmallCells_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<bool>("underTightCap");
        const QRgb green = kPhotoGreen;
        QTest::newRow("grid cell") << QSize(50, 50) << QSize(50, 37) << kRed << true;
        QTest::newRow("normal entry") << QSize(128, 128) << QSize(128, 96) << kRed << true;
        QTest::newRow("thumbnail exactly") << QSize(160, 160) << QSize(160, 120) << kRed << true;
        QTest::newRow("larger than the thumbnail") << QSize(256, 256) << QSize(256, 192) << green << false;
    }

    void phoneThumbnailItemServesSmallCells()
    {
        QFETCH(QSize, box);
        QFETCH(QSize, size);
        QFETCH(QRgb, colour);
        QFETCH(bool, underTightCap);
        const QString file = fixture("phone.heic");
        const solnea::QtPictureDecoder decoder;
        const QImage made = decoder.thumbnail(file, box);
        QCOMPARE(made.size(), size);
        const QRgb centre = made.pixel(made.width() / 2, made.height() / 2);
        QVERIFY2(near(centre, colour, 12), qPrintable(describe(centre)));
        // A cap below what decoding the photo holds still lets the thumbnail through.
        const qint64 photoBytes = 640 * 480 * 4;
        const solnea::QtPictureDecoder tight(solnea::QtPictureDecoder::kDefaultMaxPixels,
            solnea::QtPictureDecoder::kDefaultBudgetBytes, photoBytes);
        QCOMPARE(!tight.thumbnail(file, box).isNull(), underTightCap);
        // The whole picture is the photo itself.
        QCOMPARE(decoder.full(file).size(), QSize(640, 480));
        QVERIFY(near(decoder.full(file).pixel(320, 240), kPhotoGreen, 12));
    }

    // A photo tagged Display P3 comes out in sRGB, as other viewers show it: not the stored values
    // taken for sRGB (washed out). The same for a JPEG, whose profile Qt reads itself.
    void displayP3BecomesSrgb_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("HEIC") << fixture("p3.heic");
        QTest::newRow("AVIF") << fixture("p3.avif");
        QTest::newRow("JPEG") << QString(); // written below
    }

    void displayP3BecomesSrgb()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        if (file.isEmpty()) {
            QImage jpeg(64, 64, QImage::Format_RGB32);
            jpeg.fill(kP3Green);
            jpeg.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
            file = dir.filePath("p3.jpg");
            QVERIFY(jpeg.save(file, "JPEG", 100));
        }
        const QRgb expected
            = QColorSpace(QColorSpace::DisplayP3).transformationToColorSpace(QColorSpace::SRgb).map(kP3Green);
        QVERIFY(!near(expected, kP3Green, 12)); // the case tells the two apart
        const QImage image = solnea::QtPictureDecoder().full(file);
        QVERIFY(!image.isNull());
        const QRgb centre = image.pixel(32, 32);
        QVERIFY2(near(centre, expected), qPrintable(describe(centre) + " for " + describe(expected)));
        QVERIFY(!image.colorSpace().isValid() || image.colorSpace() == QColorSpace(QColorSpace::SRgb));
        // Decoded smaller for a page or a screen, the same colours.
        QSize own;
        const QImage smaller = solnea::QtPictureDecoder().covering(file, QSize(16, 16), &own);
        QVERIFY(!smaller.isNull());
        const QRgb middle = smaller.pixel(smaller.width() / 2, smaller.height() / 2);
        QVERIFY2(near(middle, expected), qPrintable(describe(middle) + " for " + describe(expected)));
    }

    // The grid lists them, whatever the case of the name.
    void listedAsPictures()
    {
        for (const char *name : {"IMG_0001.HEIC", "photo.heic", "photo.heif", "photo.AVIF"})
            QVERIFY2(solnea::isPictureName(QString::fromLatin1(name)), name);
    }

    // A grid is decoded whole: one whose tiles cover the picture once is read; one whose tiles
    // far exceed the picture it declares (141 × 141 tiles of 64 × 64 for 256 × 256) is refused
    // before libheif decodes any, through the reader, the program's decoder and the program.
    void gridsCostTheirTiles()
    {
        QImageReader real(fixture("grid.heic"));
        QCOMPARE(real.size(), QSize(120, 100));
        const QImage shown = real.read();
        QVERIFY2(!shown.isNull(), qPrintable(real.errorString()));
        QVERIFY2(near(shown.pixel(110, 90), kP3Green), qPrintable(describe(shown.pixel(110, 90))));

        QImageReader bomb(fixture("grid-bomb.heic"));
        QVERIFY(bomb.read().isNull());
        QVERIFY(!bomb.size().isValid());
        const solnea::QtPictureDecoder decoder;
        QVERIFY(decoder.thumbnail(fixture("grid-bomb.heic"), QSize(64, 64)).isNull());
        QVERIFY(!decoder.thumbnail(fixture("grid.heic"), QSize(64, 64)).isNull());

        QTemporaryDir dir;
        QString errors;
        QCOMPARE(render(dir, fixture("grid-bomb.heic"), &errors), 1);
        QVERIFY2(errors.contains(QStringLiteral("画像")), qPrintable(errors));
        QVERIFY(!QFile::exists(dir.filePath("out.png")));
    }

    // The installed program finds its own plugin, without QT_PLUGIN_PATH.
    void theProgramDrawsOverAHeicPhoto()
    {
        QTemporaryDir dir;
        QCOMPARE(render(dir, fixture("turned.heic")), 0);
        const QString out = dir.filePath("out.png");
        // The preview of a portrait picture is upright: the turn was applied.
        const QImage drawn(out);
        QVERIFY(!drawn.isNull());
        QVERIFY2(drawn.height() > drawn.width(),
            qPrintable(QString::number(drawn.width()) + "x" + QString::number(drawn.height())));
    }

private:
    // The program's render of a month over picture into dir/out.png, with a home of dir's own and
    // no plugin path: its exit status (-1 when it did not end).
    static int render(const QTemporaryDir &dir, const QString &picture, QString *errors = nullptr)
    {
        QProcess solnea;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_PLUGIN_PATH");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        solnea.setProcessEnvironment(env);
        solnea.start(SOLNEA_EXECUTABLE,
            {"render", "--layout", "month", "--year", "2026", "--month", "5", "--screen", "320x240", picture,
                dir.filePath("out.png")});
        if (!solnea.waitForFinished(60000))
            return -1;
        if (errors)
            *errors = QString::fromUtf8(solnea.readAllStandardError());
        return solnea.exitStatus() == QProcess::NormalExit ? solnea.exitCode() : -1;
    }
};

QTEST_GUILESS_MAIN(TstHeif)
#include "tst_heif.moc"
