#include "calendarrules.h"
#include "pictureholder.h"
#include "printcommand.h"
#include "programstate.h"
#include "recordingprinter.h"

#include <QtTest>

#include <cmath>

using namespace solnea;

namespace {

struct Page {
    explicit Page(QSize picture = QSize(400, 300))
    {
        QImage img(picture, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        holder.setPicture(img);
    }
    PictureHolder holder;
    ProgramState state;
    MonthTable table;
    RecordingPrinterSurface printer;
    PrintCommand command() { return PrintCommand(printer, holder, state, table); }

    const RecordingPrinterSurface::Text *text(const QString &t, int nth = 1) const
    {
        for (const auto &x : printer.texts) {
            if (x.text == t && --nth == 0)
                return &x;
        }
        return nullptr;
    }
    bool circleAt(double x, double y, double r) const
    {
        for (const auto &c : printer.circles) {
            if (c.x == x && c.y == y && c.radius == r && c.colour == QColor(128, 0, 0) && c.drawWidth == 10)
                return true;
        }
        return false;
    }
};

// The recording printer's A4 sheet, less its quarter-inch margins, in points.
constexpr double kLandscapeWidth = (16838 - 720) / 20.0; // 805.9
constexpr double kLandscapeHeight = (11906 - 720) / 20.0; // 559.3
constexpr double kPortraitWidth = (11906 - 720) / 20.0;

const QColor kCyan(0, 128, 128), kRed(128, 0, 0), kBlue(0, 0, 128), kBlack(0, 0, 0);

} // namespace

class TstPrintCommand : public QObject
{
    Q_OBJECT

private slots:
    void pageSetUp_data()
    {
        QTest::addColumn<bool>("year");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QStringList>("firstSteps");
        QTest::newRow("month, tall") << false << QSize(300, 301) << 1
                                     << QStringList {"setScaleMode", "setOrientation", "sheetWidth",
                                            "sheetHeight", "paintPicture"};
        QTest::newRow("month, square")
            << false << QSize(300, 300) << 2
            << QStringList {"setScaleMode", "setOrientation", "sheetWidth", "sheetHeight", "paintPicture"};
        QTest::newRow("month, wide") << false << QSize(800, 300) << 2
                                     << QStringList {"setScaleMode", "setOrientation", "sheetWidth",
                                            "sheetHeight", "paintPicture"};
        QTest::newRow("year, tall") << true << QSize(300, 900) << 2
                                    << QStringList {"setOrientation", "setScaleMode", "sheetWidth",
                                           "sheetHeight", "paintPicture"};
    }

    void pageSetUp()
    {
        QFETCH(bool, year);
        QFETCH(QSize, picture);
        QFETCH(int, orientation);
        QFETCH(QStringList, firstSteps);
        Page page(picture);
        QVERIFY(page.command().run(year ? CalendarKind::Year : CalendarKind::Month, 2026, 5));
        QCOMPARE(page.printer.operations.mid(0, 5), firstSteps);
        QCOMPARE(page.printer.orientation, orientation);
        QCOMPARE(int(page.state.orientation), orientation);
        // The picture over the whole sheet from the printable area's origin, in twips.
        QCOMPARE(page.printer.pictures.size(), std::size_t(1));
        const auto &p = page.printer.pictures[0];
        QCOMPARE(p.size, picture);
        QCOMPARE(QRectF(p.x, p.y, p.width, p.height),
            orientation == 1 ? QRectF(0, 0, 11906, 16838) : QRectF(0, 0, 16838, 11906));
        QCOMPARE(page.printer.operations.last(), QStringLiteral("endDocument"));
        QCOMPARE(page.printer.pagesEnded, 1);
    }

    void monthSheet()
    {
        Page page(QSize(800, 600));
        QVERIFY(page.command().run(CalendarKind::Month, 2011, 12));
        const auto &texts = page.printer.texts;
        QCOMPARE(texts.front().fontSize, 30.0);
        QVERIFY(texts.front().bold);
        QCOMPARE(texts.front().font, QStringLiteral("ＭＳ ゴシック"));

        // The title centred by its measured width: six digits of 15 and two kanji of 30 points.
        const auto *title = page.text("2011年12月");
        QVERIFY(title);
        QCOMPARE(title->x, std::floor((kLandscapeWidth - (150 + 0.015)) / 2));
        QCOMPARE(title->y, 330.0);
        QCOMPARE(title->colour, kCyan);

        // charW 30, charH 37 (the floors of 30.015 and 37.52); columns at the odd fifteenths. At
        // 37 points the five weeks would end at 589, past the sheet's 559.3: the lines close up
        // to floor((559.3 - 37 - 330) / 6) = 32.
        const double step = (kLandscapeWidth - 30) / 15;
        const double line = 32;
        const QStringList days = {"日", "月", "火", "水", "木", "金", "土"};
        for (int i = 1; i <= 7; ++i) {
            const auto *h = page.text(days[i - 1]);
            QVERIFY(h);
            QCOMPARE(h->x, std::floor(step * (2 * i - 1)));
            QCOMPARE(h->y, 330.0 + line);
            QCOMPARE(h->colour, i == 1 ? kRed : i == 7 ? kBlue : kBlack);
        }
        // 1 December 2011 is a Thursday: the first week line, shifted by floor(30 / 4) = 7.
        const auto *one = page.text("1");
        QCOMPARE(one->x, std::floor(step * 9) + 7);
        QCOMPARE(one->y, 330.0 + 2 * line);
        QCOMPARE(one->colour, kBlack);
        // Sunday 4th: next line, red, circled 8 right of the shifted position.
        const auto *four = page.text("4");
        QCOMPARE(four->y, 330.0 + 3 * line);
        QCOMPARE(four->colour, kRed);
        QVERIFY(page.circleAt(std::floor(step) + 7 + 8, 330 + 3 * line + 14, 15));
        // Saturday 10th: blue, no circle; Sunday 11th: two digits, no shift, circle 8 + 7 right.
        QCOMPARE(page.text("10")->colour, kBlue);
        QCOMPARE(page.text("11")->x, std::floor(step));
        QVERIFY(page.circleAt(std::floor(step) + 15, 330 + 4 * line + 14, 15));
        // 23 December 2011, 天皇誕生日 on a Friday.
        QCOMPARE(page.text("23")->colour, kRed);
        QVERIFY(page.circleAt(std::floor(step * 11) + 15, 330 + 5 * line + 14, 15));
        QCOMPARE(int(page.printer.circles.size()), 5); // four Sundays and the 23rd
        QCOMPARE(page.table.dayCount, 31);
    }

    void monthSheetRows_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<double>("titleY");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("step"); // 37, or less where 37 would pass the printable area
        QTest::newRow("January 2012, Sunday 1st, portrait")
            << QSize(300, 400) << 2012 << 1 << 570.0 << 5 << 33.0;
        QTest::newRow("February 2015, four lines") << QSize(400, 300) << 2015 << 2 << 330.0 << 4 << 37.0;
        QTest::newRow("January 2011, six lines") << QSize(400, 300) << 2011 << 1 << 330.0 << 6 << 27.0;
        QTest::newRow("September 2012, six lines") << QSize(300, 400) << 2012 << 9 << 570.0 << 6 << 28.0;
    }

    void monthSheetRows()
    {
        QFETCH(QSize, picture);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(double, titleY);
        QFETCH(int, lines);
        QFETCH(double, step);
        Page page(picture);
        QVERIFY(page.command().run(CalendarKind::Month, year, month));
        QCOMPARE(page.text(QStringLiteral("%1年%2月").arg(year).arg(month))->y, titleY);
        QCOMPARE(page.text("1")->y, titleY + 2 * step); // right below the weekday line
        double last = 0;
        for (int d = 1; d <= page.table.dayCount; ++d)
            last = qMax(last, page.text(QString::number(d))->y);
        QCOMPARE((last - titleY) / step - 1, double(lines));
        const double inner = picture.width() > picture.height() ? kLandscapeHeight : (16838 - 720) / 20.0;
        QVERIFY(last + 37 <= inner); // the last line's text ends inside the printable area
    }

    void saturdayHolidayIsRedAndCircled()
    {
        Page page;
        QVERIFY(page.command().run(CalendarKind::Month, 2012, 2));
        const auto *eleven = page.text("11");
        QCOMPARE(eleven->colour, kRed);
        QVERIFY(page.circleAt(eleven->x + 15, eleven->y + 14, 15));
        QCOMPARE(page.text("4")->colour, kBlue); // a plain Saturday
    }

    void yearSheet()
    {
        Page page(QSize(300, 900)); // the picture's shape plays no part
        page.state.orientation = Orientation(1);
        QVERIFY(page.command().run(CalendarKind::Year, 2026, 5));
        const int blockW = int(std::floor(kLandscapeWidth / 4)); // 201
        const int blockH = int(std::floor(kLandscapeHeight / 3)); // 186
        for (int m = 1; m <= 12; ++m) {
            const auto *t = page.text(QStringLiteral("2026年%1月").arg(m));
            QVERIFY(t);
            QCOMPARE(t->x, double((m - 1) % 4 * blockW + 10 + 30));
            QCOMPARE(t->y, double((m - 1) / 4 * blockH));
            QCOMPARE(t->colour, kCyan);
            QCOMPARE(t->fontSize, 23.0);
        }
        // May at (10, blockH), December at (3 blockW + 10, 2 blockH): their weekday lines.
        const auto *mayHeader = page.text("日", 5);
        QCOMPARE(mayHeader->x, 10.0);
        QCOMPARE(mayHeader->y, double(blockH + 28));
        const auto *decSaturday = page.text("土", 12);
        QCOMPARE(decSaturday->x, double(3 * blockW + 10 + 6 * 23));
        QCOMPARE(decSaturday->y, double(2 * blockH + 28));
        QCOMPARE(decSaturday->colour, kBlue);

        // Days of January 2026 (Thursday the 1st, 元日): two lines below the title, shifted 4.
        const auto *one = page.text("1");
        QCOMPARE(one->x, 10.0 + 4 * 23 + 4);
        QCOMPARE(one->y, 2.0 * 28);
        QVERIFY(page.circleAt(one->x + 6, one->y + 10, 11));
        // February 2026 starts on a Sunday: also two lines below its title.
        const auto *feb1 = page.text("1", 2);
        QCOMPARE(feb1->x, double(blockW + 10 + 4));
        QCOMPARE(feb1->y, 2.0 * 28);
        // 11 January, a Sunday with two digits: circle 11 and 11 from its position.
        const auto *jan11 = page.text("11");
        QCOMPARE(jan11->x, 10.0);
        QVERIFY(page.circleAt(jan11->x + 11, jan11->y + 11, 11));
        QCOMPARE(int(page.state.orientation), 2);
        QCOMPARE(page.table.dayCount, 31); // December last
    }

    void failedStepsAreSkipped()
    {
        { // The picture fails: the calendar is still drawn and the document ended.
            Page page(QSize(300, 400));
            page.printer.failOn("paintPicture");
            QVERIFY(page.command().run(CalendarKind::Month, 2026, 5));
            QCOMPARE(int(page.state.orientation), 1);
            QVERIFY(page.text("2026年5月"));
            QCOMPARE(page.printer.pagesEnded, 1);
        }
        { // The year set-up fails before its end: orientation keeps its value, the sheet is drawn.
            Page page;
            page.state.orientation = Orientation(1);
            page.printer.failOn("sheetWidth");
            QVERIFY(page.command().run(CalendarKind::Year, 2026, 5));
            QCOMPARE(int(page.state.orientation), 1);
            QVERIFY(page.text("2026年12月"));
        }
        { // The month drawing stops at its failing step; what it drew stays, the page still ends.
            Page page;
            page.printer.failOn("printLine", 5);
            QVERIFY(page.command().run(CalendarKind::Month, 2026, 5));
            QCOMPARE(int(page.printer.texts.size()), 4);
            QCOMPARE(page.printer.pagesEnded, 1);
        }
        { // The year drawing goes on past each failing step.
            Page whole;
            QVERIFY(whole.command().run(CalendarKind::Year, 2026, 5));
            Page page;
            page.printer.failOn("printLine", 3);
            QVERIFY(page.command().run(CalendarKind::Year, 2026, 5));
            QCOMPARE(page.printer.texts.size(), whole.printer.texts.size() - 1);
            QVERIFY(!page.text("2026年3月"));
        }
        { // A failed measurement leaves the character width at 0.
            Page page;
            page.printer.failOn("textWidth");
            QVERIFY(page.command().run(CalendarKind::Year, 2026, 5));
            QCOMPARE(page.text("土")->x, 10.0);
        }
        { // The printer refuses the job.
            Page page;
            page.printer.failOn("endDocument");
            QVERIFY(!page.command().run(CalendarKind::Month, 2026, 5));
        }
    }

    void engineLimitDrawsNoDays()
    {
        Page page;
        page.command().run(CalendarKind::Month, 5879610, 7);
        QVERIFY(page.text("5879610年7月"));
        QVERIFY(!page.text("1"));
        QCOMPARE(page.printer.pagesEnded, 1);
    }
};

QTEST_GUILESS_MAIN(TstPrintCommand)
#include "tst_printcommand.moc"
