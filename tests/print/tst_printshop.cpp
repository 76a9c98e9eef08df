// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/calendardocument.h"
#include "tests/support/neutralcolours.h"
#include "tests/support/printrun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#define POINTERHOLDER_TRANSITION 4

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <sstream>

using namespace solnea;

// The twelve months for a print shop, checked as a preflight would: qpdf's JSON of the PDF/X keys,
// the output intent, the boxes, colour spaces and fonts; Ghostscript's ink of the black type.
using solnea::testing::PrintRun;
using solnea::testing::runPrint;

namespace {

QByteArray tool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}

void writePicture(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x30, 0x70, 0xa0));
    for (int y = 0; y < size.height(); y += 7)
        for (int x = (y / 7) % 5; x < size.width(); x += 5)
            image.setPixelColor(x, y, QColor(0xe0, 0xa0, 0x40));
    QVERIFY(image.save(path, "JPEG", 85));
}

// qpdf's JSON of a PDF, streams decoded: objects by "N 0 R".
class PdfJson
{
public:
    explicit PdfJson(const QString &pdf)
    {
        const QByteArray text = tool(QStringLiteral("qpdf"),
            {"--json=2", "--json-stream-data=inline", "--decode-level=generalized", pdf});
        m_root = QJsonDocument::fromJson(text).object();
        m_objects = m_root["qpdf"].toArray().at(1).toObject();
    }
    const QJsonObject &root() const { return m_root; }
    QJsonValue object(const QJsonValue &reference) const
    {
        const QJsonObject o = m_objects["obj:" + reference.toString()].toObject();
        return o.contains("value") ? o["value"] : o["stream"];
    }
    // A value, or the object a reference names.
    QJsonValue resolved(const QJsonValue &v) const
    {
        static const QRegularExpression reference(QStringLiteral("^\\d+ \\d+ R$"));
        return v.isString() && reference.match(v.toString()).hasMatch() ? object(v) : v;
    }
    QJsonObject dict(const QJsonValue &v) const
    {
        const QJsonObject o = resolved(v).toObject();
        return o.contains("dict") ? o["dict"].toObject() : o;
    }
    QByteArray data(const QJsonValue &stream) const
    {
        return QByteArray::fromBase64(resolved(stream).toObject()["data"].toString().toLatin1());
    }
    QJsonObject trailer() const { return m_objects["trailer"].toObject()["value"].toObject(); }
    QJsonObject catalog() const { return dict(trailer()["/Root"]); }
    QJsonObject info() const { return dict(trailer()["/Info"]); }
    const QJsonObject &objects() const { return m_objects; }

private:
    QJsonObject m_root;
    QJsonObject m_objects;
};

QRectF boxOf(const QJsonArray &a)
{
    return QRectF(QPointF(a[0].toDouble(), a[1].toDouble()), QPointF(a[2].toDouble(), a[3].toDouble()));
}

// Where on page (from 1) pdftotext finds the month's own title: the largest "1" beside its year,
// in points from the page's bottom left.
QRectF titleArea(const QString &pdf, int page)
{
    const QString html = QString::fromUtf8(tool(QStringLiteral("pdftotext"),
        {"-f", QString::number(page), "-l", QString::number(page), "-bbox", pdf, "-"}));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    static const QRegularExpression pageSize(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    const double height = pageSize.match(html).captured(2).toDouble();
    QRectF month, year;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        if (m.captured(5) == QLatin1String("1") && box.height() > month.height())
            month = box;
        else if (m.captured(5) == QStringLiteral("2027年") && year.isNull())
            year = box;
    }
    if (month.isNull() || year.isNull())
        return {};
    // The year's height only: the number's box reaches up into the photo.
    const QRectF area(QPointF(month.left(), year.top()), year.bottomRight());
    return QRectF(area.left(), height - area.bottom(), area.width(), area.height());
}

// Ghostscript's ink (C M Y K) of one page cut to area: the page's CropBox set, read by its box.
QList<double> inkIn(const QString &pdf, int page, const QRectF &area, const QString &out)
{
    // qpdf keeps the names it is given as pointers: they must outlive the writer.
    const QByteArray source = QFile::encodeName(pdf);
    const QByteArray target = QFile::encodeName(out);
    QPDF document;
    document.processFile(source.constData());
    QPDFObjectHandle dict
        = QPDFPageDocumentHelper(document).getAllPages().at(std::size_t(page - 1)).getObjectHandle();
    dict.replaceKey("/CropBox",
        QPDFObjectHandle::newArray(
            QPDFObjectHandle::Rectangle(area.left(), area.top(), area.right(), area.bottom())));
    QPDFWriter writer(document, target.constData());
    writer.write();
    const QStringList f = QString::fromLatin1(
        tool(QStringLiteral("gs"),
            {"-q", "-o", "-", "-sDEVICE=inkcov", "-dUseCropBox", "-dFirstPage=" + QString::number(page),
                "-dLastPage=" + QString::number(page), out}))
                              .simplified()
                              .split(' ');
    if (f.size() < 4)
        return {};
    return {f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble()};
}

} // namespace

class TstPrintShop : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_pdf;
    QString m_desk; // the desk cards for a print shop: the same press, one card a page

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        for (const char *program : {"gs", "qpdf", "pdftotext"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP("needs Ghostscript, qpdf and poppler-utils (tools/test-packages.txt)");
        }
        QVERIFY(m_dir.isValid());
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        writePicture(path("large.jpg"), QSize(4200, 2800)); // > 300 ppi across A4 and its bleed
        writePicture(path("medium.jpg"), QSize(2400, 1600)); // about 280 ppi there
        m_pdf = path("shop.pdf");
        const PrintRun r = runPrint({"--layout", "twelve", "--year", "2027", "--cover", "--koyomi",
            "--print-shop", "--marks", "japanese", path("large.jpg"), "--pdf", m_pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        m_desk = path("desk.pdf");
        const PrintRun desk = runPrint({"--layout", "desk", "--year", "2027", "--cover", "--koyomi",
            "--print-shop", "--marks", "japanese", path("large.jpg"), "--pdf", m_desk});
        QVERIFY2(desk.code == 0 && desk.err.isEmpty(), qPrintable(desk.err));
    }

    void products_data()
    {
        QTest::addColumn<bool>("desk");
        QTest::addColumn<int>("pages");
        QTest::newRow("wall") << false << 14;
        QTest::newRow("desk") << true << 13;
    }

    // The keys of PDF/X-4: version, no encryption, the information dictionary and the metadata
    // saying the same, the output intent with the press's CMYK profile embedded.
    void pdfxKeysAndOutputIntent_data() { products_data(); }
    void pdfxKeysAndOutputIntent()
    {
        QFETCH(bool, desk);
        const PdfJson pdf(desk ? m_desk : m_pdf);
        QVERIFY(
            pdf.root()["qpdf"].toArray().at(0).toObject()["pdfversion"].toString() >= QLatin1String("1.6"));
        QCOMPARE(pdf.root()["encrypt"].toObject()["encrypted"].toBool(true), false);
        const QJsonObject info = pdf.info();
        QCOMPARE(info["/GTS_PDFXVersion"].toString(), QStringLiteral("u:PDF/X-4"));
        QCOMPARE(info["/Trapped"].toString(), QStringLiteral("/False"));
        QVERIFY(info["/Title"].toString().size() > 2);
        QVERIFY(info["/CreationDate"].toString().startsWith(QLatin1String("u:D:20")));
        QCOMPARE(info["/ModDate"], info["/CreationDate"]);
        const QJsonObject catalog = pdf.catalog();
        const QByteArray xmp = pdf.data(catalog["/Metadata"]);
        QVERIFY2(xmp.contains("<pdfxid:GTS_PDFXVersion>PDF/X-4<") && xmp.contains("<pdf:Trapped>False<"),
            xmp.constData());
        const QJsonArray intents = pdf.resolved(catalog["/OutputIntents"]).toArray();
        QCOMPARE(intents.size(), 1);
        const QJsonObject intent = pdf.dict(intents[0]);
        QCOMPARE(intent["/S"].toString(), QStringLiteral("/GTS_PDFX"));
        QVERIFY(!intent["/OutputConditionIdentifier"].toString().isEmpty());
        QCOMPARE(pdf.dict(intent["/DestOutputProfile"])["/N"].toInt(), 4);
        const QByteArray profile = pdf.data(intent["/DestOutputProfile"]);
        QVERIFY(profile.size() > 1000);
        QCOMPARE(profile.mid(16, 4), QByteArray("CMYK")); // an ICC profile of a CMYK press
        QCOMPARE(profile.mid(36, 4), QByteArray("acsp"));
    }

    // Every page: trim inside the bleed (3 mm unless asked) inside the sheet; its colours set
    // in grey where neutral; its photos in sRGB's profile; its fonts tagged as subsets.
    void everyPageAsAPressTakesIt_data() { products_data(); }
    void everyPageAsAPressTakesIt()
    {
        QFETCH(bool, desk);
        QFETCH(int, pages);
        const PdfJson pdf(desk ? m_desk : m_pdf);
        const QJsonArray pageList = pdf.root()["pages"].toArray();
        QCOMPARE(pageList.size(), pages);
        const double bleed = 3 / 25.4 * 72;
        for (const QJsonValue &p : pageList) {
            const QString where = QStringLiteral("page %1").arg(p["pageposfrom1"].toInt());
            const QJsonObject page = pdf.dict(p["object"]);
            const QRectF trim = boxOf(pdf.resolved(page["/TrimBox"]).toArray());
            const QRectF bleedBox = boxOf(pdf.resolved(page["/BleedBox"]).toArray());
            const QRectF media = boxOf(pdf.resolved(page["/MediaBox"]).toArray());
            QVERIFY2(!trim.isEmpty() && media.contains(bleedBox), qPrintable(where));
            QVERIFY2(qAbs(trim.left() - bleedBox.left() - bleed) < 0.01
                    && qAbs(bleedBox.bottom() - trim.bottom() - bleed) < 0.01,
                qPrintable(where));
            QString contents;
            for (const QJsonValue &c : p["contents"].toArray())
                contents += QString::fromLatin1(pdf.data(c));
            QVERIFY2(contents.contains(QLatin1String(" Tj")), qPrintable(where));
            QVERIFY2(!setsNeutralRgb(contents), qPrintable(where));
            // The months' black type at 100 % K (the cover's type is on its photo).
            QVERIFY2(p["pageposfrom1"].toInt() == 1
                    || QRegularExpression(QStringLiteral(R"((^|\s)0 g\s)")).match(contents).hasMatch(),
                qPrintable(where));
            for (const QJsonValue &image : p["images"].toArray()) {
                const QJsonValue space = pdf.resolved(image["colorspace"]);
                if (space.isString() && space.toString() == QLatin1String("/DeviceGray"))
                    continue; // a mask
                QVERIFY2(
                    space.isArray() && space[0].toString() == QLatin1String("/ICCBased"), qPrintable(where));
                QCOMPARE(pdf.dict(space[1])["/N"].toInt(), 3);
            }
        }
        int fonts = 0;
        for (const QJsonValue &o : pdf.objects()) {
            const QJsonObject value = o["value"].toObject();
            if (value["/Type"].toString() != QLatin1String("/Font") || !value.contains("/BaseFont"))
                continue;
            ++fonts;
            QVERIFY2(QRegularExpression(QStringLiteral("^/[A-Z]{6}\\+"))
                         .match(value["/BaseFont"].toString())
                         .hasMatch(),
                qPrintable(value["/BaseFont"].toString()));
        }
        QVERIFY(fonts >= 2);
        for (const QJsonValue &o : pdf.objects()) {
            const QJsonObject dict = o["stream"].toObject()["dict"].toObject();
            QVERIFY(dict["/ColorSpace"].toString() != QLatin1String("/DeviceRGB"));
        }
    }

    // The month's title, black and grey type alone, takes black ink and none of the others; the
    // same words without --print-shop would take all four.
    void blackTypeInkIsBlackOnly()
    {
        const QRectF area = titleArea(m_pdf, 2).adjusted(-1, -1, 1, 1);
        QVERIFY(!area.isEmpty());
        const QList<double> ink = inkIn(m_pdf, 2, area, path("title.pdf"));
        QCOMPARE(ink.size(), 4);
        QCOMPARE(ink[0], 0.0);
        QCOMPARE(ink[1], 0.0);
        QCOMPARE(ink[2], 0.0);
        QVERIFY(ink[3] > 0.01);

        const QString plain = path("plain.pdf");
        QCOMPARE(runPrint({"--layout", "twelve", "--year", "2027", "--cover", "--koyomi", "--bleed", "3",
                              path("large.jpg"), "--pdf", plain})
                     .code,
            0);
        const QList<double> rich
            = inkIn(plain, 2, titleArea(plain, 2).adjusted(-1, -1, 1, 1), path("rich.pdf"));
        QCOMPARE(rich.size(), 4);
        QVERIFY(rich[0] > 0.01 && rich[1] > 0.01 && rich[2] > 0.01);
    }

    // A picture with the detail is printed with it: 300 ppi on every month, however the photo
    // could be decoded smaller for a home printer.
    void photosAtPrintShopDetail()
    {
        const QStringList lines
            = QString::fromUtf8(tool(QStringLiteral("pdfimages"), {"-list", m_pdf})).split('\n').mid(2);
        int images = 0;
        for (const QString &line : lines) {
            const QStringList f = line.simplified().split(' ');
            if (f.size() < 14 || f[2] != QLatin1String("image") || f[0] == QLatin1String("1"))
                continue; // the cover shows the photo whole, smaller
            ++images;
            QVERIFY2(f[12].toInt() >= 299 && f[13].toInt() >= 299, qPrintable(line));
        }
        QCOMPARE(images, 12); // the twelve months; the cover left out, the overview has none
    }

    // A picture short of 300 ppi is named by each month it prints on, the others not at all;
    // below a print shop's needs but above a home printer's it costs no warning without it.
    void lowResolutionNamesItsMonths()
    {
        QStringList words {"--layout", "twelve", "--year", "2027", "--start-month", "4", "--print-shop"};
        for (int i = 0; i < 12; ++i)
            words << path(i % 4 == 1 ? "medium.jpg" : "large.jpg");
        const PrintRun r = runPrint(words + QStringList {"--pdf", path("low.pdf")});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        const QStringList months {"2027年5月", "2027年9月", "2028年1月"};
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(lines[i].contains(months[i]) && lines[i].contains(QLatin1String("300 ppi"))
                    && lines[i].contains(path("medium.jpg")),
                qPrintable(lines[i]));
        }
        words.removeAll(QStringLiteral("--print-shop"));
        QCOMPARE(runPrint(words + QStringList {"--pdf", path("home.pdf")}).err, QString());
    }

    // A calendar saved by the window goes to the print shop as it is, its bleed 3 mm when it had
    // none, with Japanese marks when asked.
    void savedCalendarForThePrintShop()
    {
        CalendarDocument doc;
        doc.plan.year = 2027;
        doc.plan.look.style = CalendarStyle::Wall;
        doc.pictures.fill(path("large.jpg"));
        QString problem;
        const QString file = path("saved.solnea-calendar");
        QVERIFY2(doc.write(file, &problem), qPrintable(problem));
        const QString pdf = path("saved.pdf");
        const PrintRun r
            = runPrint({"--calendar", file, "--print-shop", "--marks", "japanese", "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const PdfJson json(pdf);
        QCOMPARE(json.info()["/GTS_PDFXVersion"].toString(), QStringLiteral("u:PDF/X-4"));
        const QJsonObject page = json.dict(json.root()["pages"].toArray().at(0)["object"]);
        const QRectF trim = boxOf(json.resolved(page["/TrimBox"]).toArray());
        const QRectF bleed = boxOf(json.resolved(page["/BleedBox"]).toArray());
        QVERIFY(qAbs(trim.left() - bleed.left() - 3 / 25.4 * 72) < 0.01);
        // Without a PDF there is nothing to hand over.
        QCOMPARE(runPrint({"--calendar", file, "--print-shop"}).code, 2);
    }

    // A fiscal year: April to March of the next year, the cover and the overview titled by it.
    void fiscalYearTitles()
    {
        const QString pdf = path("fiscal.pdf");
        const PrintRun r = runPrint({"--layout", "twelve", "--year", "2027", "--cover", "--fiscal-year",
            path("large.jpg"), "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const auto text = [&pdf](int page) {
            return QString::fromUtf8(tool(QStringLiteral("pdftotext"),
                {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"}));
        };
        for (const int page : {1, 14}) {
            QVERIFY2(text(page).contains(QStringLiteral("2027年度"))
                    && text(page).contains(QStringLiteral("令和9年度")),
                qPrintable(text(page)));
        }
        QVERIFY(text(2).contains(QStringLiteral("2027年")) && text(2).contains(QStringLiteral("卯月")));
        QVERIFY(text(13).contains(QStringLiteral("2028年")) && text(13).contains(QStringLiteral("弥生")));
        QVERIFY(!text(2).contains(QStringLiteral("年度")));
    }

    // What cannot be made says why, and makes nothing.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no PDF") << QStringList {"--print-shop"} << "--pdf";
        QTest::newRow("classic look")
            << QStringList {"--print-shop", "--style", "classic", "--pdf", "@"} << "wall";
        QTest::newRow("no bleed") << QStringList {"--print-shop", "--bleed", "0", "--pdf", "@"} << "塗り足し";
        QTest::newRow("Japanese marks, no bleed")
            << QStringList {"--marks", "japanese", "--pdf", "@"} << "--marks japanese";
        QTest::newRow("Japanese marks, classic look") << QStringList {"--marks", "japanese", "--bleed", "3",
            "--style", "classic", "--pdf", "@"} << "wall";
        QTest::newRow("unknown marks") << QStringList {"--marks", "dotted", "--pdf", "@"} << "--marks";
        QTest::newRow("fiscal year from May")
            << QStringList {"--fiscal-year", "--start-month", "5", "--pdf", "@"} << "--fiscal-year";
        QTest::newRow("fiscal year, classic look")
            << QStringList {"--fiscal-year", "--style", "classic", "--pdf", "@"} << "wall";
    }
    void refusals()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, reason);
        const QString out = path(QStringLiteral("refused-%1.pdf").arg(QTest::currentDataTag()));
        words.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), out);
        const PrintRun r = runPrint(
            QStringList {"--layout", "twelve", "--year", "2027"} + words + QStringList {path("large.jpg")});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_MAIN(TstPrintShop)
#include "tst_printshop.moc"
