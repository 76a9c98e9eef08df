// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/japanesefont.h"
#include "platform/pdffinishing.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;

namespace {

// Qt's own PDF of text, as every page of the program is written.
QByteArray qtPdf(const QString &text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.setFont(QFont(wallFontFamily(), 24));
        painter.drawText(QPointF(200, 800), text);
    }
    return buffer.data();
}

QString textOf(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("t.pdf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
}

// Kangxi radicals, the radicals supplement and the strokes: never what the calendar says.
bool hasRadicals(const QString &text)
{
    static const QRegularExpression radical(QStringLiteral("[\\x{2E80}-\\x{2FDF}\\x{31C0}-\\x{31EF}]"));
    return text.contains(radical);
}

} // namespace

class TstPdfFinishing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is missing");
    }

    void textReadsAsDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("weekdays (Kangxi radicals)") << QStringLiteral("日月火水木金土");
        QTest::newRow("六曜") << QStringLiteral("大安赤口先勝友引先負仏滅");
        // ⺠ and ⻑ have no compatibility decomposition: only Unicode's equivalence table names them.
        QTest::newRow("radicals supplement") << QStringLiteral("国民の休日長月");
        // Glyphs in a row whose radicals are in a row too: one range of the map.
        QTest::newRow("consecutive radicals") << QStringLiteral("一丨丶丿");
        QTest::newRow("nothing to mend") << QStringLiteral("2026年（令和8年）5月こどもの日Sun");
    }

    void textReadsAsDrawn()
    {
        QFETCH(QString, text);
        QString problem;
        const QByteArray finished = finishedPdf(qtPdf(text), std::nullopt, &problem);
        QVERIFY2(!finished.isEmpty(), qPrintable(problem));
        const QString read = textOf(finished);
        QCOMPARE(read, text);
        QVERIFY(!hasRadicals(read));
    }

    // Qt's writer as it stands names 日 by its radical: without this the test above proves nothing.
    void qtAloneMisreadsTheWeekdays()
    {
        if (!wallFontFamily().contains(QStringLiteral("Noto Sans CJK")))
            QSKIP("Noto Sans CJK is not installed");
        QVERIFY(hasRadicals(textOf(qtPdf(QStringLiteral("日月")))));
    }

    // A PDF cut short (a full disk) is refused rather than mended into fewer pages.
    void cutShortIsRefused()
    {
        const QByteArray whole = qtPdf(QStringLiteral("日"));
        QString problem;
        QVERIFY(finishedPdf(whole.left(whole.size() * 2 / 3), std::nullopt, &problem).isEmpty());
        QVERIFY2(problem.startsWith(QStringLiteral("PDF を仕上げられません")), qPrintable(problem));
    }

    // In place, the way the PDF printer finishes its file: text mended, boxes on the page.
    void fileInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray original = qtPdf(QStringLiteral("大安"));
        file.write(original);
        file.close();
        QString problem;
        const PdfPageBoxes boxes {QRectF(30, 30, 500, 700), QRectF(20, 20, 520, 720)};
        QVERIFY2(finishPdfFile(path, boxes, &problem), qPrintable(problem));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray finished = file.readAll();
        // Rewritten in place: nothing of the longer original may stay behind its end.
        QCOMPARE(finished.size(), finishedPdf(original, boxes, &problem).size());
        QVERIFY(finished.endsWith("%%EOF\n"));
        QCOMPARE(textOf(finished), QStringLiteral("大安"));
        QVERIFY(finished.contains("/TrimBox [ 30 30 530 730 ]"));
        QVERIFY(finished.contains("/BleedBox [ 20 20 540 740 ]"));

        QVERIFY(!finishPdfFile(dir.filePath("missing.pdf"), std::nullopt, &problem));
    }
};

QTEST_MAIN(TstPdfFinishing)
#include "tst_pdffinishing.moc"
