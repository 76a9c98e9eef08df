// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/calendarrequest.h"
#include "drawing/fontmeasure.h"
#include "drawing/pagelayout.h"
#include "drawing/pagerenderer.h"
#include "drawing/printedpage.h"
#include "engine/calendarrules.h"
#include "print/printcommand.h"
#include "tests/support/recordingprinter.h"

#include <QtTest>

#include <cmath>

using namespace solnea;

namespace {

// An A4 sheet less quarter-inch margins, laid out at 72 dots per inch: the page's units are
// points. Its font measures every character at the font size (half of it for ASCII) and lines at
// 1.25 times the size, each with a fraction, so the floors matter.
struct Page {
    explicit Page(QSize size = QSize(400, 300))
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        picture = img;
    }
    QImage picture;
    MonthTable table;
    CalendarLook look;
    PageLayout layout;

    CalendarRequest request(CalendarKind kind, int year, int month) const
    {
        return {QString(), picture, QSize(), kind, year, month, look};
    }

    void lay(CalendarKind kind, int year, int month, bool portrait = false)
    {
        const QSizeF sheet = portrait ? QSizeF(11906, 16838) : QSizeF(16838, 11906);
        const PrintedSheet printed {sheet, (sheet - QSizeF(720, 720)) / 20, 72};
        const FontMeasure measure = [](const QString &text, double size, bool) {
            double w = 0;
            for (QChar c : text)
                w += c.unicode() < 128 ? size / 2 : size;
            return QSizeF(w + 0.015, size * 1.25 + 0.02);
        };
        layout = layoutClassicPrintedPage(printed, kind, year, month, look, picture, measure, table);
    }

    const TextRun *text(const QString &t, int nth = 1) const
    {
        for (const TextRun &x : layout.texts) {
            if (x.text == t && --nth == 0)
                return &x;
        }
        return nullptr;
    }
    bool circleAt(double x, double y, double r) const
    {
        for (const RingItem &c : layout.rings) {
            if (c.centre == QPointF(x, y) && c.radius == r && c.colour == QColor(128, 0, 0)
                && c.penWidth == 10 && !c.filled)
                return true;
        }
        return false;
    }
};

// The sheet less its margins, in points.
constexpr double kLandscapeWidth = (16838 - 720) / 20.0; // 805.9
constexpr double kLandscapeHeight = (11906 - 720) / 20.0; // 559.3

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
        QTest::newRow("month, tall") << false << QSize(300, 301) << 1;
        QTest::newRow("month, square") << false << QSize(300, 300) << 2;
        QTest::newRow("month, wide") << false << QSize(800, 300) << 2;
        QTest::newRow("year, tall") << true << QSize(300, 900) << 2;
    }

    void pageSetUp()
    {
        QFETCH(bool, year);
        QFETCH(QSize, picture);
        QFETCH(int, orientation);
        Page page(picture);
        RecordingPrinterSurface printer;
        PrintCommand command(
            printer, page.request(year ? CalendarKind::Year : CalendarKind::Month, 2026, 5), page.table);
        QVERIFY(command.run().accepted);
        // The sheet is turned before the page begins, and the document ends once.
        QCOMPARE(printer.operations, QStringList({"setOrientation", "begin", "endDocument"}));
        QCOMPARE(printer.orientation, orientation);
        QCOMPARE(printer.pageOrientations, std::vector<int> {orientation});
        QCOMPARE(printer.pagesEnded, 1);
        QVERIFY(printer.document().startsWith("%PDF"));

        // The picture over the whole sheet from the printable area's origin, painted first.
        page.lay(year ? CalendarKind::Year : CalendarKind::Month, 2026, 5, orientation == 1);
        QCOMPARE(page.layout.photos.size(), std::size_t(1));
        const PhotoPlacement &p = page.layout.photos[0];
        QCOMPARE(p.picture.size(), picture);
        QCOMPARE(p.target,
            orientation == 1 ? QRectF(0, 0, 11906 / 20.0, 16838 / 20.0)
                             : QRectF(0, 0, 16838 / 20.0, 11906 / 20.0));
        QCOMPARE(int(page.layout.order.front().kind), int(ItemKind::Photo));
    }

    void monthSheet()
    {
        Page page(QSize(800, 600));
        page.lay(CalendarKind::Month, 2011, 12);
        const auto &texts = page.layout.texts;
        QCOMPARE(texts.front().size, 30.0);
        QVERIFY(texts.front().bold);
        QCOMPARE(texts.front().family, classicPrintFamily());
        QCOMPARE(int(texts.front().placement), int(TextPlacement::Line));

        // The title centred by its measured width: six digits of 15 and two kanji of 30 points.
        const auto *title = page.text("2011年12月");
        QVERIFY(title);
        QCOMPARE(title->box.x(), std::floor((kLandscapeWidth - (150 + 0.015)) / 2));
        QCOMPARE(title->box.y(), 330.0);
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
            QCOMPARE(h->box.x(), std::floor(step * (2 * i - 1)));
            QCOMPARE(h->box.y(), 330.0 + line);
            QCOMPARE(h->colour, i == 1 ? kRed : i == 7 ? kBlue : kBlack);
        }
        // 1 December 2011 is a Thursday: the first week line, shifted by floor(30 / 4) = 7.
        const auto *one = page.text("1");
        QCOMPARE(one->box.x(), std::floor(step * 9) + 7);
        QCOMPARE(one->box.y(), 330.0 + 2 * line);
        QCOMPARE(one->colour, kBlack);
        // Sunday 4th: next line, red, circled 8 right of the shifted position.
        const auto *four = page.text("4");
        QCOMPARE(four->box.y(), 330.0 + 3 * line);
        QCOMPARE(four->colour, kRed);
        QVERIFY(page.circleAt(std::floor(step) + 7 + 8, 330 + 3 * line + 14, 15));
        // Saturday 10th: blue, no circle; Sunday 11th: two digits, no shift, circle 8 + 7 right.
        QCOMPARE(page.text("10")->colour, kBlue);
        QCOMPARE(page.text("11")->box.x(), std::floor(step));
        QVERIFY(page.circleAt(std::floor(step) + 15, 330 + 4 * line + 14, 15));
        // 23 December 2011, 天皇誕生日 on a Friday.
        QCOMPARE(page.text("23")->colour, kRed);
        QVERIFY(page.circleAt(std::floor(step * 11) + 15, 330 + 5 * line + 14, 15));
        QCOMPARE(int(page.layout.rings.size()), 5); // four Sundays and the 23rd
        QCOMPARE(page.table.dayCount, 31);
    }

    void circlesComeRightAfterTheirDay()
    {
        // Each circle is painted over its own number and under the next day's, as it always was.
        Page page;
        page.lay(CalendarKind::Month, 2011, 12);
        const auto &order = page.layout.order;
        QCOMPARE(
            order.size(), page.layout.photos.size() + page.layout.rings.size() + page.layout.texts.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i].kind != ItemKind::Ring)
                continue;
            QVERIFY(i > 0 && order[i - 1].kind == ItemKind::Text);
            const TextRun &day = page.layout.texts[order[i - 1].index];
            QCOMPARE(day.colour, kRed);
            QVERIFY(
                QRectF(day.box.topLeft(), QSizeF(40, 40)).contains(page.layout.rings[order[i].index].centre));
        }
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
        page.lay(CalendarKind::Month, year, month, picture.height() > picture.width());
        QCOMPARE(page.text(QStringLiteral("%1年%2月").arg(year).arg(month))->box.y(), titleY);
        QCOMPARE(page.text("1")->box.y(), titleY + 2 * step); // right below the weekday line
        double last = 0;
        for (int d = 1; d <= page.table.dayCount; ++d)
            last = qMax(last, page.text(QString::number(d))->box.y());
        QCOMPARE((last - titleY) / step - 1, double(lines));
        const double inner = picture.width() > picture.height() ? kLandscapeHeight : (16838 - 720) / 20.0;
        QVERIFY(last + 37 <= inner); // the last line's text ends inside the printable area
    }

    void saturdayHolidayIsRedAndCircled()
    {
        Page page;
        page.lay(CalendarKind::Month, 2012, 2);
        const auto *eleven = page.text("11");
        QCOMPARE(eleven->colour, kRed);
        QVERIFY(page.circleAt(eleven->box.x() + 15, eleven->box.y() + 14, 15));
        QCOMPARE(page.text("4")->colour, kBlue); // a plain Saturday
    }

    void yearSheet()
    {
        Page page(QSize(300, 900)); // the picture's shape plays no part
        page.lay(CalendarKind::Year, 2026, 5);
        const int blockW = int(std::floor(kLandscapeWidth / 4)); // 201
        const int blockH = int(std::floor(kLandscapeHeight / 3)); // 186
        for (int m = 1; m <= 12; ++m) {
            const auto *t = page.text(QStringLiteral("2026年%1月").arg(m));
            QVERIFY(t);
            QCOMPARE(t->box.x(), double((m - 1) % 4 * blockW + 10 + 30));
            QCOMPARE(t->box.y(), double((m - 1) / 4 * blockH));
            QCOMPARE(t->colour, kCyan);
            QCOMPARE(t->size, 23.0);
        }
        // Lines of 28 would take six weeks past the next title: they close up to 23, as far as
        // the last circle (radius 11) needs to end inside the block of 186.
        const double step = 23;
        // May at (10, blockH), December at (3 blockW + 10, 2 blockH): their weekday lines.
        const auto *mayHeader = page.text("日", 5);
        QCOMPARE(mayHeader->box.x(), 10.0);
        QCOMPARE(mayHeader->box.y(), blockH + step);
        const auto *decSaturday = page.text("土", 12);
        QCOMPARE(decSaturday->box.x(), double(3 * blockW + 10 + 6 * 23));
        QCOMPARE(decSaturday->box.y(), 2 * blockH + step);
        QCOMPARE(decSaturday->colour, kBlue);

        // Days of January 2026 (Thursday the 1st, 元日): two lines below the title, shifted 4,
        // the circle where it has always been (the figures in them: yearFiguresNeverTouch).
        QVERIFY(page.circleAt(10.0 + 4 * 23 + 4 + 6, 2 * step + 10, 11));
        // 11 January, a Sunday with two digits: circle 11 and 11 from its place.
        QVERIFY(page.circleAt(10 + 11, 4 * step + 11, 11));
        // February 2026 starts on a Sunday: its 1st on the same line as January's.
        QVERIFY(page.text("1", 2)->box.center().y() == page.text("1")->box.center().y());
        QCOMPARE(page.table.dayCount, 31); // December last
    }

    // On the real font the printed year reads: no two figures touch, each circled one lies inside
    // its circle, no circle overlaps another and six weeks end above the next month's title.
    void yearFiguresNeverTouch_data()
    {
        QTest::addColumn<QSizeF>("sheet");
        QTest::addColumn<double>("margin"); // points, each side
        QTest::newRow("A4, no margins") << QSizeF(16838, 11906) << 0.0;
        QTest::newRow("A4, printer margins") << QSizeF(16838, 11906) << 18.0;
        QTest::newRow("Letter, printer margins") << QSizeF(15840, 12240) << 18.0;
    }
    void yearFiguresNeverTouch()
    {
        QFETCH(QSizeF, sheet);
        QFETCH(double, margin);
        const PrintedSheet printed {sheet, sheet / 20 - QSizeF(2 * margin, 2 * margin), 1200};
        const QString family = classicPrintFamily();
        const FontMeasure measure = textRunMeasure(family);
        MonthTable table;
        CalendarLook look;
        const PageLayout layout
            = layoutClassicPrintedPage(printed, CalendarKind::Year, 2025, 1, look, QImage(), measure, table);
        struct Figure {
            QRectF ink;
            QString text;
        };
        std::vector<Figure> figures;
        std::vector<QRectF> titles;
        for (const TextRun &t : layout.texts) {
            const QFontMetricsF m(textRunFont(t));
            const QRectF ink = m.tightBoundingRect(t.text).translated(t.box.left(), t.box.top() + m.ascent());
            if (t.role == TextRole::Day)
                figures.push_back({ink, t.text});
            else if (t.role == TextRole::Title)
                titles.push_back(ink);
        }
        QCOMPARE(int(figures.size()), 365);
        const double air = 1200.0 / 72; // a point
        for (std::size_t a = 0; a < figures.size(); ++a) {
            for (std::size_t b = a + 1; b < figures.size(); ++b)
                QVERIFY2(!figures[a].ink.adjusted(-air, -air, air, air).intersects(figures[b].ink),
                    qPrintable(figures[a].text + QStringLiteral(" touches ") + figures[b].text));
        }
        for (std::size_t a = 0; a < layout.rings.size(); ++a) {
            const RingItem &r = layout.rings[a];
            const auto inside = std::any_of(figures.begin(), figures.end(), [&](const Figure &f) {
                const QRectF box(r.centre - QPointF(r.radius, r.radius), QSizeF(2 * r.radius, 2 * r.radius));
                return box.contains(f.ink) && box.contains(f.ink.center());
            });
            QVERIFY(inside);
            for (std::size_t b = a + 1; b < layout.rings.size(); ++b)
                QVERIFY2(QLineF(r.centre, layout.rings[b].centre).length() >= 2 * r.radius + r.penWidth - 0.5,
                    qPrintable(QStringLiteral("circles at %1,%2 and %3,%4")
                                   .arg(r.centre.x() * 72 / 1200)
                                   .arg(r.centre.y() * 72 / 1200)
                                   .arg(layout.rings[b].centre.x() * 72 / 1200)
                                   .arg(layout.rings[b].centre.y() * 72 / 1200)));
            for (const QRectF &title : titles) {
                const bool below = title.top() > r.centre.y();
                const bool sameBlock = std::abs(title.center().x() - r.centre.x()) < 200 * 1200 / 72.0 / 2;
                if (below && sameBlock)
                    QVERIFY2(r.centre.y() + r.radius < title.top(), "six weeks reach the next month");
            }
        }
    }

    void failuresLoseNoMoreThanTheyMust()
    {
        { // No picture: the calendar alone.
            Page page;
            page.picture = QImage();
            page.lay(CalendarKind::Month, 2026, 5);
            QVERIFY(page.layout.photos.empty());
            QVERIFY(page.text("2026年5月") && page.text("31"));
        }
        { // A printer that cannot turn the sheet still gets the page, and the job.
            Page page;
            RecordingPrinterSurface printer;
            printer.failOn("setOrientation");
            PrintCommand command(printer, page.request(CalendarKind::Month, 2026, 5), page.table);
            QVERIFY(command.run().accepted);
            QCOMPARE(printer.pageOrientations, std::vector<int> {1});
            QCOMPARE(printer.pagesEnded, 1);
        }
        { // A document that cannot begin, and a job the printer refuses.
            Page page;
            for (const char *step : {"begin", "endDocument"}) {
                RecordingPrinterSurface printer;
                printer.failOn(step);
                PrintCommand command(printer, page.request(CalendarKind::Month, 2026, 5), page.table);
                QCOMPARE(command.run().accepted, QByteArray(step) == "begin");
                QCOMPARE(printer.operations.last(), QStringLiteral("endDocument"));
            }
        }
    }

    void engineLimitDrawsNoDays()
    {
        Page page;
        page.lay(CalendarKind::Month, 5879610, 7);
        QVERIFY(page.text("5879610年7月"));
        QVERIFY(!page.text("1"));
        RecordingPrinterSurface printer;
        PrintCommand command(printer, page.request(CalendarKind::Month, 5879610, 7), page.table);
        QVERIFY(command.run().accepted);
        QCOMPARE(printer.pagesEnded, 1);
    }
};

QTEST_MAIN(TstPrintCommand)
#include "tst_printcommand.moc"
