// The printed page as Qt's PDF writer makes it, with the real calendar font: bold text prints
// heavier than regular text, and the month's lines stay inside the printable area.
#include "pictureholder.h"
#include "printcommand.h"
#include "programstate.h"
#include "qtprinter.h"

#include <QImage>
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

// The text printed alone on a PDF page, rendered back at 150 dots per inch.
Ink printedInk(const QString &folder, const QString &text, double size, bool bold)
{
    const QString pdf = folder + QStringLiteral("/%1-%2.pdf").arg(size).arg(bold);
    {
        QtPrinterSurface page(pdf);
        page.setFontName(QStringLiteral("ＭＳ ゴシック"));
        page.setFontBold(bold);
        page.setFontSize(size);
        page.setScaleMode(PrinterSurface::Points);
        page.setCurrentX(40);
        page.setCurrentY(40);
        page.printLine(text);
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

// The real PDF page, with the place of every line and circle written down on the way.
class WatchedPage final : public PrinterSurface
{
public:
    explicit WatchedPage(const QString &pdf)
        : m_page(pdf)
    { }
    struct Line {
        QString text;
        double y;
    };
    std::vector<Line> lines;
    double lowestCircle = 0;

    void setScaleMode(int mode) override { m_page.setScaleMode(mode); }
    void setOrientation(int orientation) override { m_page.setOrientation(orientation); }
    double sheetWidth() override { return m_page.sheetWidth(); }
    double sheetHeight() override { return m_page.sheetHeight(); }
    double innerWidth() override { return m_page.innerWidth(); }
    double innerHeight() override { return m_page.innerHeight(); }
    void setFontName(const QString &name) override { m_page.setFontName(name); }
    void setFontBold(bool bold) override { m_page.setFontBold(bold); }
    void setFontSize(double points) override { m_page.setFontSize(points); }
    double textWidth(const QString &text) override { return m_page.textWidth(text); }
    double textHeight(const QString &text) override { return m_page.textHeight(text); }
    void setCurrentX(double x) override { m_page.setCurrentX(x); }
    void setCurrentY(double y) override { m_page.setCurrentY(y); }
    double currentX() override { return m_page.currentX(); }
    double currentY() override { return m_page.currentY(); }
    void setForeColor(const QColor &colour) override { m_page.setForeColor(colour); }
    void setDrawWidth(int devicePixels) override { m_page.setDrawWidth(devicePixels); }
    void printLine(const QString &text) override
    {
        lines.push_back({text, m_page.currentY()});
        m_page.printLine(text);
    }
    void drawCircle(double x, double y, double radius, const QColor &colour) override
    {
        lowestCircle = std::max(lowestCircle, y + radius);
        m_page.drawCircle(x, y, radius, colour);
    }
    void paintPicture(const QImage &picture, double x, double y, double width, double height) override
    {
        m_page.paintPicture(picture, x, y, width, height);
    }
    void endDocument() override { m_page.endDocument(); }
    void newPage() override { m_page.newPage(); }
    void paintPage(const PagePainting &paint) override { m_page.paintPage(paint); }
    void setPaper(const QPageSize &paper) override { m_page.setPaper(paper); }

private:
    QtPrinterSurface m_page;
};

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
        WatchedPage page(dir.filePath("page.pdf"));
        PictureHolder holder;
        QImage picture(landscape ? QSize(40, 30) : QSize(30, 40), QImage::Format_RGB32);
        picture.fill(Qt::white);
        holder.setPicture(picture);
        ProgramState state;
        MonthTable table;
        QVERIFY(PrintCommand(page, holder, state, table).run(CalendarKind::Month, year, month));

        const double charH = std::floor(page.textHeight(QStringLiteral("日")));
        const double titleY = landscape ? 330 : 570;
        std::vector<double> tops;
        for (const auto &line : page.lines) {
            if (tops.empty() || line.y > tops.back())
                tops.push_back(line.y);
        }
        QCOMPARE(int(tops.size()), 2 + weeks); // title, weekdays, weeks
        QCOMPARE(tops.front(), titleY);
        QVERIFY2(tops.back() + charH <= page.innerHeight() && page.lowestCircle <= page.innerHeight(),
            qPrintable(QStringLiteral("last line at %1, circles to %2, printable to %3")
                           .arg(tops.back())
                           .arg(page.lowestCircle)
                           .arg(page.innerHeight())));
        // A month that fits keeps the line height of the font; one that would not closes up evenly.
        const bool fits = titleY + (1 + weeks) * charH + charH <= page.innerHeight();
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
