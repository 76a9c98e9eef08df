// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/printrun.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;

// Desk calendars in the PDF itself, read back with poppler's tools: the card's size and boxes,
// the months and holidays as text, and the cards set on a home printer's sheets.
using solnea::testing::PrintRun;
using solnea::testing::runPrint;

namespace {

// PDF lengths are in points, 72 to the inch, so a length in millimetres times this gives points:
// 148 mm becomes about 419.5.
constexpr double kMmPt = 72 / 25.4;

// Blocks until the program ends, or for a minute at most, and hands back what it wrote to standard
// output. The exit status is not looked at: a program that cannot start yields an empty string,
// which the callers notice as a wrong page count or a missing word.
QString tool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each page's boxes as pdfinfo gives them: "MediaBox", "TrimBox", "BleedBox" -> one per page.
QMap<QString, QList<QRectF>> pageBoxes(const QString &pdf)
{
    QMap<QString, QList<QRectF>> boxes;
    // Without a page range pdfinfo describes the first page only. 999 lies well past the 13 pages
    // of the longest PDF expected here.
    const QString text = tool(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "999", "-box", pdf});
    // Takes the box name and its four numbers from each line. The "Page 1 size: 420 x 283 pts"
    // lines are passed over, because an "x" stands where the second number would have to be.
    static const QRegularExpression line(
        QStringLiteral(R"(Page\s+\d+\s+(\w+):\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+))"));
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // The numbers are two opposite corners, not a corner and a size. PDF measures upwards, so
        // top() of the resulting rectangle is the lower edge on paper; widths and heights are
        // unaffected. Lines arrive in page order, so index 0 is page 1.
        boxes[m.captured(1)] << QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
            QPointF(m.captured(4).toDouble(), m.captured(5).toDouble()));
    }
    return boxes;
}

// Pages count from 1, as in pdftotext itself. Naming the same page as first and last limits the
// output to it, and "-" sends the text to standard output, where tool() picks it up.
QString pageText(const QString &pdf, int page)
{
    return tool(
        QStringLiteral("pdftotext"), {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// For sizes in points. One point is about 0.35 mm, so this tells the paper sizes apart but is too
// coarse for checking a bleed.
bool near(double a, double b)
{
    return qAbs(a - b) < 1.0; // a PDF page is sized in whole points
}

} // namespace

// Each test runs the print command through runPrint() into a PDF of its own in the temporary
// folder, checks the exit code, and then questions the finished file through pageBoxes() and
// pageText(). The _data functions supply the rows: the extra words for the command line and what
// must come of them.
class TstDeskPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips every test of the class, so a machine without the two
        // tools reports no failures.
        for (const char *program : {"pdfinfo", "pdftotext"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP("needs poppler-utils (tools/test-packages.txt)");
        }
        QVERIFY(m_dir.isValid());
        // Set before the first runPrint(), so that settings and data looked up through these
        // variables come from the empty temporary folder and not from the account running the
        // tests.
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        QImage image(2400, 1600, QImage::Format_RGB32);
        image.fill(QColor(0x30, 0x70, 0xa0));
        QVERIFY(image.save(path("photo.jpg"), "JPEG", 85));
    }

    // Shared rows, forwarded by cardsInOrder_data(). Qt Test does not run a slot ending in _data
    // as a test. Sizes are width by height with the card lying on its long side, and pages counts
    // the cover: 1 + 12 cards, or 1 + 6 with two months on each.
    void cards_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QSizeF>("cardMm");
        QTest::addColumn<int>("pages");
        QTest::newRow("hagaki, the default") << QStringList {} << QSizeF(148, 100) << 13;
        QTest::newRow("cd") << QStringList {"--paper", "cd"} << QSizeF(126, 110) << 13;
        QTest::newRow("a5") << QStringList {"--paper", "a5"} << QSizeF(210, 148) << 13;
        // Upper case here and lower case in sheets_data(), so both spellings of the name are
        // covered.
        QTest::newRow("b6") << QStringList {"--paper", "B6"} << QSizeF(182, 128) << 13;
        QTest::newRow("own size") << QStringList {"--paper", "160x120mm"} << QSizeF(160, 120) << 13;
        QTest::newRow("two months a card") << QStringList {"--months-per-card", "2"} << QSizeF(148, 100) << 7;
    }

    // One card a page, 表紙 first, then the months in order: the card's size, each month's names,
    // every holiday of the year by name.
    void cardsInOrder_data() { cards_data(); }
    void cardsInOrder()
    {
        QFETCH(QStringList, words);
        QFETCH(QSizeF, cardMm);
        QFETCH(int, pages);
        const QString pdf = path(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        const PrintRun r = runPrint(QStringList {"--layout", "desk", "--year", "2027", "--cover"} + words
            + QStringList {path("photo.jpg"), "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QList<QRectF> media = pageBoxes(pdf)["MediaBox"];
        QCOMPARE(media.size(), pages);
        for (const QRectF &m : media)
            QVERIFY2(near(m.width(), cardMm.width() * kMmPt) && near(m.height(), cardMm.height() * kMmPt),
                qPrintable(QStringLiteral("%1 x %2").arg(m.width()).arg(m.height())));
        QVERIFY(pageText(pdf, 1).contains(QStringLiteral("2027年 カレンダー")));
        const QStringList wafu {"睦月", "如月", "弥生", "卯月", "皐月", "水無月", "文月", "葉月", "長月",
            "神無月", "霜月", "師走"};
        // Cover left out, 13 pages give 12 / 12 = 1 month a card and 7 pages give 12 / 6 = 2.
        const int perCard = 12 / (pages - 1);
        QString all;
        for (int month = 0; month < 12; ++month) {
            // Page 1 is the cover, so months start on page 2. With two a card, December (month 11)
            // is on page 2 + 11 / 2 = 7. Each card's text is then collected twice, which does not
            // matter to a search for names.
            const QString text = pageText(pdf, 2 + month / perCard);
            all += text;
            QVERIFY2(text.contains(wafu[month]) && text.contains(QStringLiteral("2027年")),
                qPrintable(QStringLiteral("%1: %2").arg(month + 1).arg(text.left(200))));
        }
        // 振替休日 belongs in the list because 春分の日 falls on Sunday, 21 March in 2027, which makes the
        // Monday a holiday too.
        for (const char *holiday : {"元日", "成人の日", "建国記念の日", "天皇誕生日", "春分の日", "昭和の日",
                 "憲法記念日", "みどりの日", "こどもの日", "海の日", "山の日", "敬老の日", "秋分の日",
                 "スポーツの日", "文化の日", "勤労感謝の日", "振替休日"}) {
            // A name wrapped in a narrow cell reads back over two lines.
            QVERIFY2(QString(all).remove(u'\n').contains(QString::fromUtf8(holiday)), holiday);
        }
    }

    // perSheet is written out by hand, not computed, and it expects more room than the bare cards
    // take. Two a5 cards would cover 210 x 296 mm of an upright A4, leaving 1 mm, yet the row
    // expects one card on a turned sheet. Sheet sizes are given upright; landscape says whether
    // the page comes out turned.
    void sheets_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("perSheet");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("sheetMm");
        const QSizeF a4(210, 297);
        // 表紙 and twelve months: 13 cards, or 7 of two months.
        QTest::newRow("hagaki on A4") << QStringList {} << 2 << false << a4;
        QTest::newRow("cd on A4") << QStringList {"--paper", "cd"} << 2 << false << a4;
        QTest::newRow("a5 on A4") << QStringList {"--paper", "a5"} << 1 << true << a4;
        QTest::newRow("b6 on A4") << QStringList {"--paper", "b6"} << 2 << false << a4;
        QTest::newRow("two months on A4") << QStringList {"--months-per-card", "2"} << 2 << false << a4;
        QTest::newRow("hagaki on A3") << QStringList {} << 4 << true << QSizeF(297, 420);
    }

    // As many cards as fit on each sheet, ceil(cards / N) sheets, the last one partly filled;
    // a home printer's sheets have no print shop's boxes.
    void cardsOnHomeSheets_data() { sheets_data(); }
    void cardsOnHomeSheets()
    {
        QFETCH(QStringList, words);
        QFETCH(int, perSheet);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, sheetMm);
        const QString pdf = path(QStringLiteral("sheet %1.pdf").arg(QTest::currentDataTag()));
        // Only A3, 420 mm high, passes 400; A4 is 297.
        const QString sheet = sheetMm.height() > 400 ? QStringLiteral("A3") : QStringLiteral("A4");
        const PrintRun r
            = runPrint(QStringList {"--layout", "desk", "--year", "2027", "--cover", "--imposition", sheet}
                + words + QStringList {path("photo.jpg"), "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const int cards = words.contains(QStringLiteral("--months-per-card")) ? 7 : 13;
        const QMap<QString, QList<QRectF>> boxes = pageBoxes(pdf);
        const QList<QRectF> media = boxes["MediaBox"];
        // Integer division rounded up: 13 cards at 2 a sheet give 14 / 2 = 7 sheets, at 4 a sheet
        // 16 / 4 = 4.
        QCOMPARE(media.size(), (cards + perSheet - 1) / perSheet);
        const QSizeF expected = landscape ? sheetMm.transposed() : sheetMm;
        for (const QRectF &m : media)
            QVERIFY(near(m.width(), expected.width() * kMmPt) && near(m.height(), expected.height() * kMmPt));
        // A page that sets no trim box has its media box reported in that place, so equal lists
        // mean no separate trim was written.
        QCOMPARE(boxes["TrimBox"], media);
        // The cards in order: 表紙 first, then January, February…
        const QString first = pageText(pdf, 1);
        QVERIFY(first.contains(QStringLiteral("カレンダー")));
        // The page count is also the number of the last page, so this finds December on the final
        // sheet even when that sheet is partly empty.
        QVERIFY(pageText(pdf, media.size()).contains(QStringLiteral("師走")));
    }

    // A print shop's desk calendar: one card a page, each with its trim inside its bleed.
    void printShopBoxesOnEveryCard()
    {
        const QString pdf = path("shop.pdf");
        const PrintRun r = runPrint({"--layout", "desk", "--year", "2027", "--cover", "--paper", "cd",
            "--print-shop", "--marks", "japanese", path("photo.jpg"), "--pdf", pdf});
        QCOMPARE(r.code, 0);
        const QMap<QString, QList<QRectF>> boxes = pageBoxes(pdf);
        QCOMPARE(boxes["TrimBox"].size(), 13);
        for (int i = 0; i < 13; ++i) {
            const QRectF trim = boxes["TrimBox"][i];
            const QRectF bleed = boxes["BleedBox"][i];
            QVERIFY(near(trim.width(), 126 * kMmPt) && near(trim.height(), 110 * kMmPt));
            // The bleed starts 3 mm, about 8.5 points, left of the trim, without --bleed being
            // given. The tolerance is far tighter than near(), which would let an error of a third
            // of a millimetre through.
            QVERIFY(qAbs(trim.left() - bleed.left() - 3 * kMmPt) < 0.05);
            QVERIFY(boxes["MediaBox"][i].contains(bleed));
        }
    }

    // A fiscal year of cards: April 2027 to March 2028, the cover titled by it.
    void fiscalYear()
    {
        const QString pdf = path("fiscal.pdf");
        const PrintRun r = runPrint({"--layout", "desk", "--year", "2027", "--cover", "--fiscal-year",
            path("photo.jpg"), "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(pageText(pdf, 1).contains(QStringLiteral("2027年度")));
        QVERIFY(pageText(pdf, 2).contains(QStringLiteral("卯月")));
        // After the cover, April is page 2 and December page 10, so March of the following year is
        // page 13.
        QVERIFY(pageText(pdf, 13).contains(QStringLiteral("2028年"))
            && pageText(pdf, 13).contains(QStringLiteral("弥生")));
    }

    // Words a desk calendar cannot use say why and make nothing.
    void refusals_data()
    {
        // The reason is a fragment the error message must contain, so the rest of the wording may
        // change without breaking a row.
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("reason");
        const QStringList desk {"--layout", "desk"};
        QTest::newRow("classic look") << desk + QStringList {"--style", "classic"} << "wall";
        QTest::newRow("orientation") << desk + QStringList {"--orientation", "portrait"} << "幅x高さ";
        QTest::newRow("hanging") << desk + QStringList {"--hanging"} << "--hanging";
        QTest::newRow("unknown card") << desk + QStringList {"--paper", "A4"} << "hagaki";
        QTest::newRow("card too small") << desk + QStringList {"--paper", "80x60mm"} << "100 から 420";
        QTest::newRow("two months, narrow")
            << desk + QStringList {"--paper", "cd", "--months-per-card", "2"} << "140";
        // Eleven "@", each replaced by the photo's path in refusals(), plus the photo that every
        // run adds: twelve pictures for six cards.
        QTest::newRow("two months, twelve pictures") << desk
                + QStringList {"--months-per-card", "2", "@", "@", "@", "@", "@", "@", "@", "@", "@", "@",
                    "@"} << "6つ";
        QTest::newRow("imposition for a print shop")
            << desk + QStringList {"--imposition", "A4", "--print-shop"} << "--imposition";
        QTest::newRow("imposition with a bleed")
            << desk + QStringList {"--imposition", "A4", "--bleed", "3"} << "--imposition";
        // 300 mm is within the 100 to 420 allowed for a card but longer than A4's 297 either way
        // round, so it is the sheet that refuses it.
        QTest::newRow("a card larger than the sheet")
            << desk + QStringList {"--imposition", "A4", "--paper", "300x200mm"} << "載りません";
        QTest::newRow("months per card on the wall")
            << QStringList {"--layout", "twelve", "--months-per-card", "2"} << "--layout desk";
        QTest::newRow("imposition on the wall")
            << QStringList {"--layout", "twelve", "--imposition", "A4"} << "--layout desk";
        QTest::newRow("wall paper name on the wall")
            << QStringList {"--layout", "twelve", "--paper", "hagaki"} << "A4、A3";
    }
    void refusals()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, reason);
        const QString out = path(QStringLiteral("refused-%1.pdf").arg(QTest::currentDataTag()));
        // The anchors match only a word that is exactly "@", leaving the options untouched.
        words.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), path("photo.jpg"));
        const PrintRun r = runPrint(words + QStringList {"--year", "2027", path("photo.jpg"), "--pdf", out});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
        // Each row has its own file name, so a PDF found here can only come from this run.
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_MAIN(TstDeskPdf)
#include "tst_deskpdf.moc"
