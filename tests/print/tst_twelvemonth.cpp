// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "print/twelvemonthcommand.h"
#include "tests/support/picturefolder.h"
#include "tests/support/recordingprinter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

using namespace solnea;

namespace {

// Gives the text of one page, counted from 1: -f and -l name the same page, and the final "-"
// sends the text to standard output instead of a file. The tool's exit status is not looked at; if
// it cannot run, the text is empty and a caller's search for a title fails.
QString pdfText(const QString &pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
            QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the number after "Pages:" in pdfinfo's report. Without such a line the result is -1, which
// no expected page count equals.
int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Runs the print command inside the test process, with string streams in place of standard output
// and error. What went to the error stream is copied to error, when given, on success as well as
// on failure.
int runPrint(const QStringList &words, std::string *error = nullptr)
{
    std::vector<std::string> args {"print"};
    for (const QString &w : words)
        args.push_back(w.toStdString());
    std::ostringstream out, err;
    const auto code = runCommandLine(args, out, err, false);
    if (error)
        *error = err.str();
    // The tests expect 0, 1 or 2, so -1 for "no exit code" matches none of them.
    return code.value_or(-1);
}

// A flat picture; the tests that use it care only about its shape, or that it is not null.
QImage plain(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

// Checks the twelve-month print in two ways: through the command line, reading the finished PDF
// back with poppler's tools, and through TwelveMonthCommand on a recording printer, where the
// order of page calls can be seen. The slots share one temporary folder, whose pictures
// initTestCase() writes before any other slot runs. A slot ending in _data supplies the rows for
// the slot of the same name.
class TstTwelveMonth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Never the real home: the wall look would read the user's events from it.
        qputenv("HOME", m_dir.path().toUtf8());
        // Set along with HOME, because these variables take precedence over the folders derived
        // from it.
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        testing::writePictures(m_dir.path(), testing::numberedNames(12), 64, 48);
    }

    void pagesNameTheirMonthsInOrder_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("pictures");
        // The length of this list is also the page count expected of the PDF.
        QTest::addColumn<QStringList>("titles"); // one per page, in order
        QStringList calendarYear, fiscal, fiscalEra, october;
        for (int m = 1; m <= 12; ++m)
            calendarYear << QStringLiteral("2026年%1月").arg(m);
        // The cover comes first and carries the year alone, so this list has 13 entries where the
        // others have 12.
        fiscalEra << QStringLiteral("2026年（令和8年）");
        for (int i = 0; i < 12; ++i) {
            // Months counted from April: i = 0 gives month 4 of 2026, and i = 9 gives 12 % 12 + 1
            // = 1 with 12 / 12 = 1 year added, January 2027.
            const int m = (3 + i) % 12 + 1;
            const int y = 2026 + (3 + i) / 12;
            fiscal << QStringLiteral("%1年%2月").arg(y).arg(m);
            // 令和 1 is 2019, hence y - 2018: 8 for 2026, and 9 from January 2027.
            fiscalEra << QStringLiteral("%1年（令和%2年）%3月").arg(y).arg(y - 2018).arg(m);
            october << QStringLiteral("%1年%2月").arg(2026 + (9 + i) / 12).arg((9 + i) % 12 + 1);
        }
        QTest::newRow("classic, twelve pictures") << QStringList {"--style", "classic"} << 12 << calendarYear;
        QTest::newRow("legible fiscal year, one picture")
            << QStringList {"--style", "legible", "--start-month", "4"} << 1 << fiscal;
        QTest::newRow("legible with era and cover")
            << QStringList {"--style", "legible", "--start-month", "4", "--era", "--cover", "--paper", "A3"}
            << 12 << fiscalEra;
        QTest::newRow("classic from October")
            << QStringList {"--style", "classic", "--start-month", "10", "--paper", "B5"} << 1 << october;
    }

    void pagesNameTheirMonthsInOrder()
    {
        QFETCH(QStringList, options);
        QFETCH(int, pictures);
        QFETCH(QStringList, titles);
        // Named by the row, so that no row reads a PDF left by another.
        const QString pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        QStringList words {"--layout", "twelve", "--year", "2026"};
        words << options;
        for (int i = 1; i <= pictures; ++i)
            words << m_dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        words << "--pdf" << pdf;
        std::string error;
        QVERIFY2(runPrint(words, &error) == 0, error.c_str());
        QCOMPARE(pdfPages(pdf), titles.size());
        // Pages count from 1 and titles from 0, so titles[page] is the next page's title; the last
        // page has none to look for. Only the next title is ruled out, since the cover's title is
        // also the beginning of the month titles that follow in its year.
        for (int page = 1; page <= titles.size(); ++page) {
            // pdftotext may break a line anywhere between characters of other texts.
            const QString text = pdfText(pdf, page).remove(QRegularExpression(QStringLiteral("\\s")));
            QVERIFY2(text.contains(titles[page - 1]),
                qPrintable(QStringLiteral("page %1: %2").arg(page).arg(text)));
            if (page < titles.size())
                QVERIFY2(!text.contains(titles[page]), qPrintable(QStringLiteral("page %1").arg(page)));
        }
    }

    void classicMonthPageNamesTheEraOfItsFirstDay_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("title");
        // 平成 ended on 30 April 2019 and 令和 began the next day, its first year written 元年 rather
        // than 1年.
        QTest::newRow("last month of 平成") << 2019 << 4 << "2019年（平成31年）4月";
        QTest::newRow("first month of 令和") << 2019 << 5 << "2019年（令和元年）5月";
        // 明治 ended on 30 July 1912, so the month began in 明治 45 although it ended in 大正.
        QTest::newRow("明治 on its 1st of July 1912") << 1912 << 7 << "1912年（明治45年）7月";
        QTest::newRow("first Gregorian year") << 1873 << 1 << "1873年（明治6年）1月";
        QTest::newRow("before it, no era") << 1872 << 12 << "1872年12月";
    }

    void classicMonthPageNamesTheEraOfItsFirstDay()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, title);
        const QString pdf = m_dir.filePath(QStringLiteral("era-%1-%2.pdf").arg(year).arg(month));
        const QStringList words {"--layout", "month", "--year", QString::number(year), "--month",
            QString::number(month), "--era", m_dir.filePath(QStringLiteral("photo1.jpg")), "--pdf", pdf};
        std::string error;
        QVERIFY2(runPrint(words, &error) == 0, error.c_str());
        const QString text = pdfText(pdf, 1).remove(QRegularExpression(QStringLiteral("\\s")));
        QVERIFY2(text.contains(title), qPrintable(text));
        // The full-width bracket appears on the page exactly when the title has one, so the 1872
        // row also fails if an era is printed elsewhere on the page.
        QCOMPARE(text.contains(QStringLiteral("（")), title.contains(QStringLiteral("（")));
    }

    // Each month page turns to its own picture; the year page lies landscape.
    void pagesTurnWithTheirPictures()
    {
        RecordingPrinterSurface printer;
        TwelveMonthPlan plan;
        plan.year = 2026;
        plan.cover = true;
        plan.look.style = CalendarStyle::Legible;
        QList<int> asked;
        const bool done = TwelveMonthCommand(printer, plan)
                              .run([&](int month) {
                                  asked << month;
                                  // Months 0, 3, 6 and 9 get an upright picture; these are the P
                                  // entries in the orientations below, one place later because the
                                  // year page comes first.
                                  return plain(month % 3 == 0 ? QSize(30, 40) : QSize(40, 30));
                              })
                              .accepted;
        QVERIFY(done);
        // Each picture is asked for once, in order, counting from 0; the year page asks for none.
        QCOMPARE(asked, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(printer.pageOrientations.size(), 13u);
        // Thirteen pages need twelve breaks, as the first page is there from the start.
        QCOMPARE(printer.newPages, 12);
        QCOMPARE(printer.pagesEnded, 1);
        const int P = PrinterSurface::Portrait, L = PrinterSurface::Landscape;
        QCOMPARE(printer.pageOrientations, std::vector<int>({L, P, L, L, P, L, L, P, L, L, P, L, L}));
        // Turning always comes before the page it turns.
        const qsizetype firstTurn = printer.operations.indexOf(QStringLiteral("setOrientation"), 1);
        // The search above begins at index 1 to leave out a turn made ahead of the first page.
        QVERIFY(firstTurn < printer.operations.indexOf(QStringLiteral("newPage")));
    }

    void missingPictureStopsTheJob()
    {
        RecordingPrinterSurface printer;
        TwelveMonthPlan plan;
        plan.year = 2026;
        const bool done = TwelveMonthCommand(printer, plan)
                              .run([](int month) { return month == 5 ? QImage() : plain(QSize(40, 30)); })
                              .accepted;
        QVERIFY(!done);
        // Months 0 to 4 make five pages with four breaks between them. The null picture for month
        // 5 stops the job before a fifth break, so no empty page is begun.
        QCOMPARE(printer.newPages, 4);
        QVERIFY(printer.cancelled); // nothing of it printed
        QCOMPARE(printer.pagesEnded, 0);
    }

    void badWordsPrintNothing_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code"); // 2 words that cannot be used, 1 a picture that cannot be read
        const QString pic = QStringLiteral("photo1.jpg");
        QTest::newRow("two pictures")
            << QStringList {"--year", "2026", pic, pic} << "1つ（全部の月に使う）か12" << 2;
        QTest::newRow("no year") << QStringList {pic} << "--year を指定" << 2;
        QTest::newRow("start month 13")
            << QStringList {"--year", "2026", "--start-month", "13", pic} << "1から12" << 2;
        QTest::newRow("unknown paper")
            << QStringList {"--year", "2026", "--paper", "A5", pic} << "A4、A3、B4、B5" << 2;
        QTest::newRow("unknown style")
            << QStringList {"--year", "2026", "--style", "bold", pic} << "classic、legible か wall" << 2;
        QTest::newRow("unreadable picture")
            << QStringList {"--year", "2026", "missing.jpg"} << "画像を読み込めません" << 1;
        // The start month is itself in range, but twelve months from August 5879609 end in July
        // 5879610, the first month the message excludes.
        QTest::newRow("past the engine")
            << QStringList {"--year", "5879609", "--start-month", "8", pic} << "5879610年7月以降" << 2;
    }

    void badWordsPrintNothing()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, message);
        QFETCH(int, code);
        const QString pdf = m_dir.filePath(QStringLiteral("bad.pdf"));
        QStringList all {"--layout", "twelve"};
        // Picture names are placed in the test's folder, missing.jpg too; the other words pass
        // unchanged.
        for (const QString &w : words)
            all << (w.endsWith(QStringLiteral(".jpg")) ? m_dir.filePath(w) : w);
        all << "--pdf" << pdf;
        std::string error;
        QCOMPARE(runPrint(all, &error), code);
        QVERIFY2(QString::fromStdString(error).contains(message), error.c_str());
        // The rows share this one name, so a PDF left by any of them would also fail the rows
        // after it.
        QVERIFY(!QFile::exists(pdf));
    }

private:
    // The folder and everything written to it are deleted when the test object is destroyed.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstTwelveMonth)
#include "tst_twelvemonth.moc"
