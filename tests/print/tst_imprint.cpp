// SPDX-License-Identifier: GPL-3.0-or-later
// Company calendars: the band's lines and logo in the PDF, one PDF for each row of a CSV, the CSV
// read as RFC 4180 says and as Excel writes it, and the logo files a shop sends.
#include "print/imprintcsv.h"
#include "print/imprintlogo.h"
#include "tests/support/printrun.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;
using solnea::testing::PrintRun;
using solnea::testing::runPrint;

namespace {

// Page 0 leaves out -f and -l and so reads the whole document; page 3 passes "-f 3 -l 3" and reads
// that page alone. The final "-" sends the text to standard output. If pdftotext cannot run, the
// result is an empty string, so a check that a word is absent needs another beside it that some
// word is present.
QString pdfText(const QString &pdf, int page = 0)
{
    QProcess p;
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    p.start(QStringLiteral("pdftotext"), args << pdf << "-");
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from pdfinfo's "Pages:" line; mid(6) drops those six characters and the trim
// drops the padding before the number. 0 stands for no such line or no output, which matches no
// expected count, as each is at least 1.
int pageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

// Has to stay a void function, because a failed QVERIFY expands to a plain return. That return
// leaves this helper only, not the test that called it. The file is closed, and its bytes flushed,
// when f goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The viewBox of 200 by 80 gives the 2.5 shape that logos() measures, and nothing is drawn near
// the bottom right corner, where it looks for a clear pixel. A change to this drawing must keep
// both or change that test too.
const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 80\">"
                        "<rect x=\"4\" y=\"4\" width=\"72\" height=\"72\" rx=\"12\" fill=\"#c8161e\"/>"
                        "<text x=\"90\" y=\"56\" font-size=\"40\" fill=\"#1c4fa8\">SOL</text></svg>\n";

} // namespace

// Qt Test runs initTestCase() first, and the other tests read the photo, logos and text file it
// leaves in m_dir. They all share that one folder, so each test writes its output under names of
// its own. The folder goes with the object.
class TstImprint : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Only joins the name to the temporary folder; nothing is created, so it serves equally for
    // files that must not exist.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before any test prints, so that whatever looks up the home, data or config folder
        // lands in the temporary one and not in the user's own.
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        QImage photo(2400, 1600, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QVERIFY(photo.save(path("photo.jpg"), "JPEG", 85));
        writeFile(path("logo.svg"), kSvg);
        QImage png(300, 120, QImage::Format_ARGB32);
        png.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is saved. The square covers pixels
            // 10 to 109 of a 300 by 120 image, so the bottom right corner stays transparent for
            // logos().
            QPainter p(&png);
            p.fillRect(QRect(10, 10, 100, 100), QColor(0x0f, 0x6b, 0x45));
        }
        QVERIFY(png.save(path("logo.png")));
        writeFile(
            path("empty.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"></svg>");
        writeFile(path("notalogo.txt"), "株式会社\n");
    }

    // RFC 4180's records: quoted commas, quotes and line breaks, CRLF or LF, a UTF-8 BOM; a stray
    // quote marks its record, a quote left open ends the table.
    void csvRecords_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("expected"); // records as "line:field|field", ! before a marked one
        QTest::newRow("plain, CRLF") << QByteArray("name,tel\r\nA社,03\r\n")
                                     << QStringList {"1:name|tel", "2:A社|03"};
        // Were the BOM not dropped, it would stick to the first field and "name" would not match.
        // In the literal, the escape \xbf ends because n is no hex digit; a header beginning with
        // a to f would be swallowed by it.
        QTest::newRow("BOM, no last line break")
            << QByteArray("\xef\xbb\xbfname,tel\nA社,03") << QStringList {"1:name|tel", "2:A社|03"};
        QTest::newRow("quoted comma, quote and line break")
            << QByteArray("name,address\n\"山田商店, 本店\",\"東京都\n\"\"渋谷\"\"\"\nB,b\n")
            << QStringList {"1:name|address", "2:山田商店, 本店|東京都\n\"渋谷\"", "4:B|b"};
        QTest::newRow("empty fields and blank lines")
            << QByteArray("a,b,c\n\n,,\n\"\",x,\n") << QStringList {"1:a|b|c", "3:||", "4:|x|"};
        QTest::newRow("stray quote") << QByteArray("a,b\nA\"x,1\nB,2\n")
                                     << QStringList {"1:a|b", "!2:A\"x|1", "3:B|2"};
        // Everything after the open quote, commas and line breaks too, becomes one field of record
        // 2, so B gets no record of its own.
        QTest::newRow("quote left open")
            << QByteArray("a,b\n\"A,1\nB,2\n") << QStringList {"1:a|b", "!2:A,1\nB,2\n"};
    }
    void csvRecords()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, expected);
        const CsvTable table = readCsv(data);
        // The table's error is for input that cannot be read at all; a bad quote is reported in
        // its record's problem and leaves this empty.
        QVERIFY(table.error.isEmpty());
        QStringList got;
        for (const CsvRecord &r : table.records)
            got << (r.problem.isEmpty() ? QString() : QStringLiteral("!")) + QString::number(r.line)
                    + QLatin1Char(':') + r.fields.join(QLatin1Char('|'));
        QCOMPARE(got, expected);
    }

    // Excel in Japan saves CSV in Shift_JIS: read, and said; bytes that are neither are refused
    // with what to do.
    void csvEncodings()
    {
        QStringEncoder sjis("Shift_JIS");
        // Which encodings QStringEncoder knows beyond the Unicode ones and Latin-1 depends on how
        // Qt was built, so this is checked before the encoded bytes are used.
        QVERIFY(sjis.isValid());
        const QByteArray excel = sjis(QStringLiteral("name,tel\r\n株式会社ソルネア,03-1234-5678\r\n"));
        const CsvTable read = readCsv(excel);
        QVERIFY(read.error.isEmpty());
        // The header row counts as a record, so the company is at index 1.
        QCOMPARE(read.records.size(), std::size_t(2));
        QCOMPARE(read.records[1].fields.front(), QStringLiteral("株式会社ソルネア"));
        QVERIFY(read.note.contains(QStringLiteral("Shift_JIS")));
        // Plain ASCII letters are the same bytes in both encodings; they must be taken as UTF-8,
        // without the note.
        QVERIFY(readCsv(QByteArray("name\nA\n")).note.isEmpty());
        // 0x82 cannot begin a UTF-8 character, and in Shift_JIS it opens a two-byte one that
        // neither 0xff nor a line break can complete.
        const CsvTable bad = readCsv(QByteArray("name\n\x82\xff\x82\n"));
        QVERIFY(bad.error.contains(QStringLiteral("UTF-8")));
    }

    // SVG drawn by Qt Svg with its transparency, PNG as it is; anything else refused by name.
    void logos_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("problem"); // empty: read
        QTest::newRow("svg") << "logo.svg" << QString();
        QTest::newRow("png") << "logo.png" << QString();
        QTest::newRow("empty svg") << "empty.svg" << QStringLiteral("何も描かれていません");
        QTest::newRow("text") << "notalogo.txt" << QStringLiteral("SVG か PNG");
        QTest::newRow("missing") << "missing.svg" << QStringLiteral("missing.svg");
    }
    void logos()
    {
        QFETCH(QString, file);
        QFETCH(QString, problem);
        QString why;
        const QImage logo = readImprintLogo(path(file), &why);
        if (!problem.isEmpty()) {
            QVERIFY(logo.isNull());
            // The reason must name the file as well as the problem, so that it can be traced among
            // many rows. For the missing file the two are the same word.
            QVERIFY2(why.contains(problem) && why.contains(file), qPrintable(why));
            return;
        }
        QVERIFY2(!logo.isNull(), qPrintable(why));
        QVERIFY(logo.hasAlphaChannel());
        QCOMPARE(logo.pixelColor(logo.width() - 2, logo.height() - 2).alpha(), 0); // the corner is clear
        if (file.endsWith(QLatin1String(".svg"))) {
            // Drawn at print detail in the drawing's own shape.
            QVERIFY(std::max(logo.width(), logo.height()) >= 1000);
            // 200 / 80 is 2.5. The tolerance allows for rounding to whole pixels: 1000 by 401
            // gives 2.494 and passes, 1000 by 402 gives 2.488 and does not.
            QVERIFY(qAbs(double(logo.width()) / logo.height() - 2.5) < 0.01);
        }
    }

    // The band on every page: the twelve months' cover, months and back, and the one-page month
    // and year of the wall look.
    void bandOnEveryPage_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("pages");
        // One cover, twelve months and one back make 14 pages.
        QTest::newRow("twelve") << QStringList {"--layout", "twelve", "--cover"} << 14;
        QTest::newRow("month") << QStringList {"--layout", "month", "--month", "3", "--style", "wall"} << 1;
        QTest::newRow("year") << QStringList {"--layout", "year", "--style", "wall"} << 1;
    }
    void bandOnEveryPage()
    {
        QFETCH(QStringList, words);
        QFETCH(int, pages);
        const QString pdf = path(QStringLiteral("band-%1.pdf").arg(QTest::currentDataTag()));
        // The doubled backslash hands the program a backslash and an n, not a line break; both
        // halves of that word are then looked for on the page.
        const PrintRun r = runPrint(words
            + QStringList {"--year", "2027", "--imprint", "株式会社ソルネア写真館\\n東京都渋谷区神宮前1-2-3",
                "--imprint", "電話 03-1234-5678", "--imprint-logo", path("logo.svg"), path("photo.jpg"),
                "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(pageCount(pdf), pages);
        for (int page = 1; page <= pages; ++page) {
            // Read page by page, since the text of the whole document would hide one page without
            // its band.
            const QString text = pdfText(pdf, page);
            for (const char *line :
                {"株式会社ソルネア写真館", "東京都渋谷区神宮前1-2-3", "電話 03-1234-5678"})
                QVERIFY2(
                    text.contains(QString::fromUtf8(line)), qPrintable(QStringLiteral("page %1").arg(page)));
        }
    }

    // One PDF for each row, named by its file column, its own band; the rows that cannot be made
    // are named by their lines and left out, and the run says so and fails.
    void csvMakesOnePdfPerRow()
    {
        const QString folder = path("out");
        const QByteArray csv = "\xef\xbb\xbfname,address,tel,logo,file\r\n"
                               "株式会社ソルネア写真館,\"東京都渋谷区神宮前1-2-3, "
                               "4階\",03-1234-5678,logo.svg,ソルネア写真館\r\n"
                               "山田商店,\"大阪府大阪市北区\n梅田1-1\",06-0000-0000,logo.png,yamada.pdf\r\n"
                               "鈴木工務店,,,,suzuki\r\n"
                               "悪い会社,,,,../escape\r\n"
                               "短い行,,\r\n"
                               "ロゴのない会社,,,missing.svg,nologo\r\n"
                               "同じ名前,,,,suzuki\r\n"
                               "オプション,,,,-rf\r\n";
        writeFile(path("customers.csv"), csv);
        const PrintRun r = runPrint({"--layout", "twelve", "--year", "2027", "--imprint-csv",
            path("customers.csv"), path("photo.jpg"), "--pdf", folder});
        // 1 means that some rows were left out, even though three PDFs were made; words refused at
        // the start give 2 in badWordsAreRefused().
        QCOMPARE(r.code, 1);
        const QStringList made = QDir(folder).entryList(QDir::Files, QDir::Name);
        // The extension is added to suzuki but not doubled on yamada.pdf, and the second suzuki
        // must not replace the first.
        QCOMPARE(made, (QStringList {"suzuki.pdf", "yamada.pdf", "ソルネア写真館.pdf"}));
        // From the folder "out", "../escape" would land here, one level up.
        QVERIFY(!QFile::exists(path("escape.pdf")));
        const QString solnea = pdfText(QDir(folder).filePath("ソルネア写真館.pdf"), 1);
        QVERIFY(solnea.contains(QStringLiteral("東京都渋谷区神宮前1-2-3, 4階")));
        QVERIFY(!solnea.contains(QStringLiteral("山田商店")));
        const QString yamada = pdfText(QDir(folder).filePath("yamada.pdf"), 12);
        QVERIFY(yamada.contains(QStringLiteral("山田商店")) && yamada.contains(QStringLiteral("梅田1-1")));
        QVERIFY(pdfText(QDir(folder).filePath("suzuki.pdf"), 13).contains(QStringLiteral("鈴木工務店")));
        // The lines as the file counts them: 山田商店's address takes two.
        for (const char *said :
            {"6行目", "../escape", "7行目", "列の数", "8行目", "missing.svg", "9行目", "5行目と同じ名前",
                "10行目", "- や . で始める", "作れなかった行: 6行目、7行目、8行目、9行目、10行目"})
            QVERIFY2(
                r.err.contains(QString::fromUtf8(said)), qPrintable(QString::fromUtf8(said) + "\n" + r.err));
        for (const char *made : {"2行目:", "3行目:", "5行目:"})
            QVERIFY2(!r.err.contains(QString::fromUtf8(made)), qPrintable(r.err));
    }

    // The words refused before anything is drawn.
    void badWordsAreRefused_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("message");
        QTest::newRow("band in the classic look")
            << QStringList {"--style", "classic", "--imprint", "A社"} << QStringLiteral("wall の見た目");
        QTest::newRow("abroad with 六曜")
            << QStringList {"--no-koyomi-holidays", "--koyomi"} << QStringLiteral("--koyomi");
        QTest::newRow("abroad with 吉日")
            << QStringList {"--no-koyomi-holidays", "--notes", "kichijitsu"} << QStringLiteral("吉日");
        // No output is given here on purpose, and x.csv is never written by this test: the missing
        // folder has to be the complaint.
        QTest::newRow("csv without a folder")
            << QStringList {"--imprint-csv", "x.csv"} << QStringLiteral("フォルダー");
        QTest::newRow("csv beside a band") << QStringList {"--imprint-csv", "x.csv", "--imprint", "A",
            "--pdf", "o"} << QStringLiteral("一緒に使えません");
    }
    void badWordsAreRefused()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, message);
        // Adds an output path only to the rows that bring neither --pdf nor --imprint-csv, so that
        // a missing output is not what gets them refused.
        const PrintRun r = runPrint(QStringList {"--layout", "twelve", "--year", "2027"} + words
            + QStringList {path("photo.jpg")}
            + (words.contains("--pdf") || words.contains("--imprint-csv")
                    ? QStringList {}
                    : QStringList {"--pdf", path("never.pdf")}));
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(path("never.pdf")));
    }

    // Abroad: the holidays are red without their names, and no 暦注, 干支 or 和風月名 is printed.
    void abroadNamesNoHoliday()
    {
        const QString pdf = path("abroad.pdf");
        const PrintRun r = runPrint({"--layout", "twelve", "--year", "2027", "--no-koyomi-holidays",
            "--notes", "gyoji", path("photo.jpg"), "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString all = pdfText(pdf);
        for (const char *absent : {"元日", "成人の日", "丁未", "睦月", "振替休日", "の祝日", "大安"})
            QVERIFY2(!all.contains(QString::fromUtf8(absent)), absent);
        // These also prove that text was extracted at all; on an empty string every check for an
        // absent word above would pass.
        for (const char *present : {"January", "七夕", "2027年"})
            QVERIFY2(all.contains(QString::fromUtf8(present)), present);
    }
};

QTEST_MAIN(TstImprint)
#include "tst_imprint.moc"
