// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page as Qt's PDF writer makes it, with the real calendar font: bold text prints
// heavier than regular text, and the month's lines stay inside the printable area.
#include "drawing/calendarrequest.h"
#include "drawing/pagelayout.h"
#include "drawing/pagerenderer.h"
#include "drawing/printedpage.h"
#include "platform/qtprinter.h"
#include "print/printcommand.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace solnea;

namespace {

struct Ink {
    int darkPixels = 0;
    QRect box;
};

// The text printed alone on a PDF page, as the classic sheet prints it, rendered back at 150
// dots per inch.
Ink printedInk(const QString &folder, const QString &text, double size, bool bold)
{
    const QString pdf = folder + QStringLiteral("/%1-%2.pdf").arg(size).arg(bold);
    {
        QtPrinterSurface page(pdf);
        const double perPoint = page.device().logicalDpiY() / 72.0;
        PageLayout layout;
        layout.size = QSizeF(page.device().width(), page.device().height());
        TextRun run;
        run.box = QRectF(40 * perPoint, 40 * perPoint, 0, 0);
        run.text = text;
        run.family = classicPrintFamily();
        run.size = size * perPoint;
        run.bold = bold;
        run.placement = TextPlacement::Line;
        layout.texts.push_back(run);
        renderPage(page.painter(), layout, QRectF(QPointF(0, 0), layout.size));
        page.endDocument();
    }
    const QString png = pdf + QStringLiteral("-page");
    if (QProcess::execute("pdftoppm", {"-r", "150", "-gray", "-png", "-singlefile", pdf, png}) != 0)
        return {};
    const QImage image(png + ".png");
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++ink.darkPixels;
                ink.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

} // namespace

class TstPdfPage : public QObject
{
    Q_OBJECT

private slots:
    // Each row: a month, the picture's shape (and so the sheet's), and how many week lines.
    void monthLinesInsideThePrintableArea_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("weeks");
        QTest::newRow("August 2026, landscape") << 2026 << 8 << true << 6;
        QTest::newRow("May 2026, portrait") << 2026 << 5 << false << 6;
        QTest::newRow("July 2026, landscape") << 2026 << 7 << true << 5;
        QTest::newRow("February 2026, portrait") << 2026 << 2 << false << 4;
    }

    void monthLinesInsideThePrintableArea()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, landscape);
        QFETCH(int, weeks);
        QTemporaryDir dir;
        QtPrinterSurface page(dir.filePath("page.pdf"));
        QImage picture(landscape ? QSize(40, 30) : QSize(30, 40), QImage::Format_RGB32);
        picture.fill(Qt::white);
        MonthTable table;
        PrintCommand command(
            page, {QString(), picture, QSize(), CalendarKind::Month, year, month, {}}, table);
        QVERIFY(command.run().accepted);
        // The page just printed, in the device's dots, read back in points.
        const PageLayout layout = command.layoutPage();
        const double perPoint = page.device().logicalDpiY() / 72.0;
        const double innerHeight = layout.size.height() / perPoint;
        const double charH = std::floor(
            QFontMetricsF(textRunFont(layout.texts.front()), &page.device()).height() / perPoint);
        const double titleY = landscape ? 330 : 570;
        std::vector<double> tops;
        for (const TextRun &line : layout.texts) {
            const double y = line.box.y() / perPoint;
            if (tops.empty() || y > tops.back() + 0.001)
                tops.push_back(y);
        }
        double lowestCircle = 0;
        for (const RingItem &ring : layout.rings)
            lowestCircle = std::max(lowestCircle, (ring.centre.y() + ring.radius) / perPoint);
        QCOMPARE(int(tops.size()), 2 + weeks); // title, weekdays, weeks
        QCOMPARE(tops.front(), titleY);
        QVERIFY2(tops.back() + charH <= innerHeight && lowestCircle <= innerHeight,
            qPrintable(QStringLiteral("last line at %1, circles to %2, printable to %3")
                           .arg(tops.back())
                           .arg(lowestCircle)
                           .arg(innerHeight)));
        // A month that fits keeps the line height of the font; one that would not closes up evenly.
        const bool fits = titleY + (1 + weeks) * charH + charH <= innerHeight;
        for (std::size_t i = 1; i < tops.size(); ++i) {
            if (fits)
                QCOMPARE(tops[i] - tops[i - 1], charH);
            else
                QCOMPARE(tops[i] - tops[i - 1], tops[1] - tops[0]);
        }
    }

    // The sizes of the month and the year sheets.
    void boldPrintsHeavier_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("month sheet") << 30.0 << QStringLiteral("2026年8月 日月火水木金土 12345");
        QTest::newRow("year sheet") << 23.0 << QStringLiteral("2026年12月 日月火水木金土 67890");
    }

    void boldPrintsHeavier()
    {
        QFETCH(double, size);
        QFETCH(QString, text);
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("pdftoppm (poppler-utils) is missing");
        QTemporaryDir dir;
        const Ink regular = printedInk(dir.path(), text, size, false);
        const Ink bold = printedInk(dir.path(), text, size, true);
        QVERIFY(regular.darkPixels > 0);
        // Visibly heavier strokes...
        QVERIFY2(bold.darkPixels > regular.darkPixels * 1.25,
            qPrintable(QStringLiteral("%1 dark pixels bold, %2 regular")
                           .arg(bold.darkPixels)
                           .arg(regular.darkPixels)));
        // ...on the same glyph places: the text keeps its measured extent, up to the thickening.
        const int grown = qCeil(size / 24 * 150 / 72) + 1;
        QVERIFY(qAbs(bold.box.left() - regular.box.left()) <= grown);
        QVERIFY(qAbs(bold.box.right() - regular.box.right()) <= grown);
        QVERIFY(qAbs(bold.box.top() - regular.box.top()) <= grown);
    }
};

QTEST_MAIN(TstPdfPage)
#include "tst_pdfpage.moc"
