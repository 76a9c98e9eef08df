// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/japanesefont.h"
#include "platform/pdffinishing.h"

#include "tests/support/neutralcolours.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#define POINTERHOLDER_TRANSITION 4

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

using namespace solnea;

// A PDF for a print shop: the neutral colours in DeviceGray (black ink alone), every other colour
// and the photos tied to sRGB, fonts named as subsets, read back with qpdf and Ghostscript.
namespace {

const PdfPageBoxes kBoxes {QRectF(20, 20, 500, 700), QRectF(11.5, 11.5, 517, 717)};

PdfPageBoxes printShopBoxes(PdfPrintShop shop = {})
{
    PdfPageBoxes boxes = kBoxes;
    boxes.printShop = shop;
    return boxes;
}

// Qt's own PDF: page 1 black and grey type and rules only, page 2 red type and a photo.
QByteArray qtPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.setFont(QFont(wallFontFamily(), 24));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(200, 800), QStringLiteral("2027年 睦月 大安"));
        painter.setPen(QColor(0x55, 0x55, 0x55));
        painter.drawText(QPointF(200, 1600), QStringLiteral("先勝 友引 旧1月1日"));
        painter.setPen(QPen(QColor(0x88, 0x88, 0x88), 4));
        painter.drawLine(QPointF(200, 2000), QPointF(5000, 2000));
        painter.fillRect(QRectF(200, 2400, 3000, 40), QColor(0x22, 0x22, 0x22));
        writer.newPage();
        painter.setPen(QColor(0xc8, 0x16, 0x1e));
        painter.drawText(QPointF(200, 800), QStringLiteral("元日"));
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(QColor(0x20, 0x80, 0x40));
        painter.drawImage(QRectF(200, 1200, 2000, 1500), photo);
    }
    return buffer.data();
}

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &pdf)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    return file.fileName();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Ghostscript's ink of each page, C M Y K as fractions of the page.
QList<QList<double>> inkOf(const QString &pdf)
{
    QList<QList<double>> pages;
    const QString out = run(QStringLiteral("gs"), {"-q", "-o", "-", "-sDEVICE=inkcov", pdf});
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() >= 4)
            pages << QList<double> {f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble()};
    }
    return pages;
}

std::string contentsOf(QPDF &document, int page)
{
    QPDFPageObjectHelper helper = QPDFPageDocumentHelper(document).getAllPages().at(std::size_t(page));
    const std::shared_ptr<Buffer> data = helper.getObjectHandle().getKey("/Contents").getStreamData();
    return std::string(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
}

// One page whose resources name DeviceRGB /CSp and an RGB pattern space, as Qt's do.
QByteArray pdfWithContents(const std::string &contents)
{
    QPDF document;
    document.emptyPDF();
    QPDFObjectHandle spaces = QPDFObjectHandle::parse("<< /CSp /DeviceRGB /PCSp [/Pattern /DeviceRGB] >>");
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/ColorSpace", spaces);
    QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 100 100] >>");
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&document, contents));
    QPDFPageDocumentHelper(document).addPage(QPDFPageObjectHelper(document.makeIndirectObject(page)), false);
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
}

QString simplified(const std::string &text)
{
    return QString::fromStdString(text).simplified();
}

} // namespace

class TstPrintShopPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        for (const char *tool : {"gs", "qpdf"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("needs Ghostscript and qpdf (tools/test-packages.txt)");
        }
        QVERIFY(m_dir.isValid());
    }

    // Black and grey type and rules print with black ink alone; as Qt writes them (RGB) a press
    // would lay them down in all four inks, rich black that blurs at small sizes.
    void neutralTypeIsBlackInkOnly()
    {
        const QByteArray qt = qtPdf();
        QString problem;
        const QByteArray plain = finishedPdf(qt, kBoxes, &problem);
        const QByteArray shop = finishedPdf(qt, printShopBoxes(), &problem);
        QVERIFY2(!shop.isEmpty(), qPrintable(problem));
        const auto plainInk = inkOf(write(m_dir, "plain.pdf", plain));
        const auto shopInk = inkOf(write(m_dir, "shop.pdf", shop));
        QCOMPARE(shopInk.size(), 2);
        QVERIFY2(plainInk.at(0).at(0) > 0 && plainInk.at(0).at(2) > 0, "RGB black reads as rich black");
        for (int ink = 0; ink < 3; ++ink)
            QCOMPARE(shopInk.at(0).at(ink), 0.0);
        QVERIFY(shopInk.at(0).at(3) > 0.001);
        // The red type and the green photo keep their colours.
        QVERIFY(shopInk.at(1).at(1) > 0.001 && shopInk.at(1).at(0) > 0.001);

        QPDF document;
        document.processMemoryFile("shop", shop.constData(), std::size_t(shop.size()));
        const QString first = QString::fromStdString(contentsOf(document, 0));
        QVERIFY2(!setsNeutralRgb(first), qPrintable(first.left(2000)));
        QVERIFY(QRegularExpression(QStringLiteral(R"((^|\s)0 g\s)")).match(first).hasMatch()); // 100 % K
        QVERIFY(QRegularExpression(QStringLiteral(R"(\s0\.53333 G\s)")).match(first).hasMatch()); // the rule
        QVERIFY(setsNeutralRgb(QString::fromStdString([&] {
            QPDF before;
            before.processMemoryFile("plain", plain.constData(), std::size_t(plain.size()));
            return contentsOf(before, 0);
        }())));
    }

    // Nothing is left in bare DeviceRGB: the photo and the page's RGB space are the sRGB
    // profile's; the press's profile is the output intent; the fonts carry a subset tag.
    void colourSpacesIntentAndFonts()
    {
        QString problem;
        const QByteArray shop = finishedPdf(qtPdf(), printShopBoxes(), &problem);
        QVERIFY2(!shop.isEmpty(), qPrintable(problem));
        QVERIFY(!shop.contains("/DeviceRGB"));
        QPDF document;
        document.processMemoryFile("shop", shop.constData(), std::size_t(shop.size()));
        QCOMPARE(QString::fromStdString(document.getPDFVersion()), QStringLiteral("1.6"));
        QPDFObjectHandle intent = document.getRoot().getKey("/OutputIntents").getArrayItem(0);
        QCOMPARE(intent.getKey("/S").getName(), std::string("/GTS_PDFX"));
        QCOMPARE(intent.getKey("/DestOutputProfile").getDict().getKey("/N").getIntValue(), 4);
        int images = 0;
        for (QPDFObjectHandle &object : document.getAllObjects()) {
            if (!object.isStream() || !object.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
                continue;
            QPDFObjectHandle space = object.getDict().getKey("/ColorSpace");
            if (!space.isArray())
                continue; // a mask's DeviceGray
            QCOMPARE(space.getArrayItem(0).getName(), std::string("/ICCBased"));
            QCOMPARE(space.getArrayItem(1).getDict().getKey("/N").getIntValue(), 3);
            ++images;
        }
        QCOMPARE(images, 1);
        int fonts = 0;
        for (QPDFObjectHandle &object : document.getAllObjects()) {
            if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Font")
                && object.getKey("/Subtype").isNameAndEquals("/Type0")) {
                ++fonts;
                const QString name = QString::fromStdString(object.getKey("/BaseFont").getName());
                QVERIFY2(
                    QRegularExpression(QStringLiteral("^/[A-Z]{6}\\+NotoSansCJKjp-")).match(name).hasMatch(),
                    qPrintable(name));
            }
        }
        QVERIFY(fonts >= 1);
        // The text still reads as drawn.
        const QString text = run(QStringLiteral("pdftotext"), {write(m_dir, "text.pdf", shop), "-"});
        QVERIFY2(text.contains(QStringLiteral("睦月")), qPrintable(text));
    }

    // The greys as the stream sets them: selection held back, the state across q and Q, a colour
    // after a grey given its space again; patterns, tints and other operators as they stand.
    void contentStreamColours_data()
    {
        QTest::addColumn<QString>("contents");
        QTest::addColumn<QString>("expected");
        QTest::newRow("black fill") << "/CSp cs 0 0 0 scn 0 0 10 10 re f"
                                    << "0 g 0 0 10 10 re f";
        QTest::newRow("grey then colour stroke") << "/CSp CS 0.5 0.5 0.5 SCN 1 0 0 SCN"
                                                 << "0.5 G /CSp CS 1 0 0 SCN";
        QTest::newRow("grey inside q") << "/CSp CS q 0.2 0.2 0.2 SCN S Q 1 0 0 SCN S"
                                       << "/CSp CS q 0.2 G S Q 1 0 0 SCN S";
        QTest::newRow("colour inside q after grey") << "/CSp CS 0.2 0.2 0.2 SCN q 1 0 0 SCN S Q S"
                                                    << "0.2 G q /CSp CS 1 0 0 SCN S Q S";
        QTest::newRow("rg and RG") << "0.5 0.5 0.5 rg 1 0 0 rg 0 0 0 RG"
                                   << "0.5 g 1 0 0 rg 0 G";
        QTest::newRow("tint kept") << "/CSp cs 0.98 0.9 0.9 scn f"
                                   << "/CSp cs 0.98 0.9 0.9 scn f";
        QTest::newRow("pattern kept") << "/PCSp cs 0 0 0 /P0 scn f"
                                      << "/PCSp cs 0 0 0 /P0 scn f";
        QTest::newRow("selection alone") << "/CSp cs 0 0 10 10 re f"
                                         << "/CSp cs 0 0 10 10 re f";
        QTest::newRow("white, near and soft black")
            << "/CSp cs 1 1 1 scn /CSp cs 0.001 0.001 0.001 scn 0.133333 0.133333 0.133333 rg"
            << "1 g 0 g 0 g";
        QTest::newRow("text") << "BT /CSp cs 0.333 0.333 0.333 scn /F1 12 Tf (a) Tj ET"
                              << "BT 0.333 g /F1 12 Tf (a) Tj ET";
    }
    void contentStreamColours()
    {
        QFETCH(QString, contents);
        QFETCH(QString, expected);
        QString problem;
        const QByteArray shop
            = finishedPdf(pdfWithContents(contents.toStdString()), printShopBoxes(), &problem);
        QVERIFY2(!shop.isEmpty(), qPrintable(problem));
        QPDF document;
        document.processMemoryFile("shop", shop.constData(), std::size_t(shop.size()));
        QCOMPARE(simplified(contentsOf(document, 0)), expected);
        // The resources' RGB space is now sRGB's, with DefaultRGB beside it.
        QPDFObjectHandle spaces = QPDFPageDocumentHelper(document)
                                      .getAllPages()
                                      .at(0)
                                      .getObjectHandle()
                                      .getKey("/Resources")
                                      .getKey("/ColorSpace");
        QVERIFY(spaces.getKey("/CSp").isArray());
        QVERIFY(spaces.getKey("/DefaultRGB").isArray());
        QCOMPARE(spaces.getKey("/PCSp").getArrayItem(1).getArrayItem(0).getName(), std::string("/ICCBased"));
    }

    // Without its profile the PDF is refused, saying which file and package.
    void missingProfileIsNamed()
    {
        PdfPrintShop shop;
        shop.outputProfile = m_dir.filePath("none.icc");
        QString problem;
        QVERIFY(finishedPdf(qtPdf(), printShopBoxes(shop), &problem).isEmpty());
        QVERIFY2(
            problem.contains(QStringLiteral("none.icc")) && problem.contains(QStringLiteral("libgs-common")),
            qPrintable(problem));
    }
};

QTEST_MAIN(TstPrintShopPdf)
#include "tst_printshoppdf.moc"
