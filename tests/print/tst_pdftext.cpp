// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of PDF the print command writes, read back with poppler's pdftotext as a search, a
// copy or a screen reader reads it: the ideographs as drawn, never the radicals sharing their glyphs.
#include "app/commandline.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

using namespace solnea;

// Each row runs the print command inside this process, turns the PDF it wrote into plain text with
// pdftotext and searches that text. The photo and the PDF live in one temporary directory shared
// by the rows, and each row writes to the same out.pdf, so the rows have to run one after another.
class TstPdfText : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // A skip or a failed check here keeps Qt Test from running the rows at all.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is missing");
        QVERIFY(m_dir.isValid());
        // Set before the first command runs, so whatever is looked up through these variables
        // comes from the temporary directory and not from the home of whoever runs the tests.
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        QImage photo(600, 400, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(m_dir.filePath("photo.jpg"), "JPEG"));
    }

    // The words column holds only the options that vary; textReadsAsDrawn appends the photo and
    // the output path.
    void textReadsAsDrawn_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("expected");
        // September 2026: 国民の休日 (⺠) between 敬老の日 and 秋分の日, 長月 (⻑) its old name.
        const QStringList month {"--layout", "month", "--year", "2026", "--koyomi", "--era"};
        const QStringList year {"--layout", "year", "--year", "2026"};
        const QStringList twelve {"--layout", "twelve", "--year", "2026"};
        // Each of the seven has a twin among the Kangxi radicals, such as 日 U+65E5 and U+2F47, so
        // these rows notice a mix-up even without a holiday name.
        const QStringList weekdays {"日", "月", "火", "水", "木", "金", "土"};
        QTest::newRow("month, classic") << month + QStringList {"--month", "5", "--style", "classic"}
                                        << weekdays + QStringList {"大安", "仏滅", "立夏", "令和"};
        QTest::newRow("month, legible") << month + QStringList {"--month", "9", "--style", "legible"}
                                        << weekdays + QStringList {"国民の休日", "敬老の日", "大安"};
        QTest::newRow("month, wall") << month + QStringList {"--month", "9", "--style", "wall"}
                                     << weekdays + QStringList {"長月", "国民の休日", "大安"};
        QTest::newRow("year, classic") << year + QStringList {"--style", "classic"} << weekdays;
        QTest::newRow("year, legible") << year + QStringList {"--style", "legible"} << weekdays;
        QTest::newRow("year, wall") << year + QStringList {"--style", "wall"} << weekdays;
        QTest::newRow("twelve-month, wall") << twelve + QStringList {"--style", "wall"}
                                            << weekdays + QStringList {"睦月", "長月", "国民の休日", "元日"};
        QTest::newRow("twelve-month, wall, bleed") << twelve + QStringList {"--style", "wall", "--bleed", "3"}
                                                   << weekdays + QStringList {"長月", "国民の休日"};
        QTest::newRow("twelve-month, legible") << twelve + QStringList {"--style", "legible"}
                                               << weekdays + QStringList {"国民の休日", "建国記念の日"};
        QTest::newRow("twelve-month, classic") << twelve + QStringList {"--style", "classic"} << weekdays;
    }

    void textReadsAsDrawn()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, expected);
        const QString pdf = m_dir.filePath("out.pdf");
        std::vector<std::string> args {"print"};
        for (const QString &w : words + QStringList {m_dir.filePath("photo.jpg"), "--pdf", pdf})
            args.push_back(w.toStdString());
        std::ostringstream out, err;
        // A call that returns no exit code counts as -1 and so fails like an error.
        QCOMPARE(runCommandLine(args, out, err, false).value_or(-1), 0);

        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        // Separately placed characters can come back with spaces or line breaks between them; with
        // these removed, "国民の 休日" still matches 国民の休日.
        const QString text
            = QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString &word : expected)
            QVERIFY2(text.contains(word), qPrintable(word));
        // Kangxi radicals, the radicals supplement, the strokes.
        const auto radical
            = QRegularExpression(QStringLiteral("[\\x{2E80}-\\x{2FDF}\\x{31C0}-\\x{31EF}]")).match(text);
        // Searches the whole text, so a radical outside the expected words, such as U+2ED1 for 長,
        // fails too.
        QVERIFY2(!radical.hasMatch(), qPrintable(radical.captured()));
    }
};

QTEST_MAIN(TstPdfText)
#include "tst_pdftext.moc"
