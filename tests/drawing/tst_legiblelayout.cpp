// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/contrast.h"
#include "drawing/koyominotes.h"
#include "drawing/legiblecalendar.h"
#include "drawing/legiblelayout.h"
#include "drawing/legiblepainter.h"
#include "drawing/pagerenderer.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

using namespace solnea;

namespace {

// Passed through the test table as an int and cast back, which spares registering the enum as a Qt
// metatype.
enum class Photo { Black, White, Busy };

// Saturated colours, black and white in small blocks: every panel sits over light and dark at once.
QImage photo(Photo kind, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    if (kind != Photo::Busy) {
        image.fill(kind == Photo::Black ? Qt::black : Qt::white);
        return image;
    }
    // The fixed seed makes each call for the same size return the same picture. readableAndApart
    // relies on it, since it calls photo() twice and judges one picture by the tones of the other.
    QRandomGenerator random(7);
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255),
        qRgb(255, 255, 0), qRgb(0, 255, 0)};
    for (int y = 0; y < size.height(); y += 3) {
        for (int x = 0; x < size.width(); x += 3) {
            // The bound must equal the number of colours above, as bounded(6) gives 0 to 5.
            const QRgb c = colours[random.bounded(6)];
            // Blocks are cut at the right and bottom edges: with a width of 400 the last one
            // starts at 399 and is one pixel wide.
            for (int dy = 0; dy < 3 && y + dy < size.height(); ++dy)
                for (int dx = 0; dx < 3 && x + dx < size.width(); ++dx)
                    image.setPixel(x + dx, y + dy, c);
        }
    }
    return image;
}

// The worst contrast between a text's colour and any pixel of the painted panel behind its box.
double worstContrast(const QImage &background, const QRectF &box, const QColor &ink)
{
    // 21:1 is the highest ratio there is, black on white, so any real pixel can only lower it. The
    // caller checks beforehand that the box lies inside the area, so there are pixels to look at.
    double worst = 21;
    // toAlignedRect() rounds outwards, so pixels the box only partly covers count too: an extent
    // from 10.4 to 20.2 takes in pixels 10 to 20. QRect's right() and bottom() are the last pixels
    // themselves, hence the <= in the loops.
    const QRect pixels = box.toAlignedRect().intersected(background.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            worst = std::min(worst, contrastRatio(ink, background.pixelColor(x, y)));
    return worst;
}

DayNotes sampleNotes()
{
    DayNotes notes = koyomiNotes(2026, 5, true);
    // A term on a holiday (as 春分 on 春分の日), and a term on a leap month's first day.
    notes[5].term = QStringLiteral("立夏");
    // 大雪 really falls in December. It is put on the 16th to give one day a term together with a
    // long lunar date, one with both the leap sign and a two-digit month.
    notes[16].term = QStringLiteral("大雪");
    notes[16].lunar = QStringLiteral("旧閏11月1日");
    return notes;
}

} // namespace

class TstLegibleLayout : public QObject
{
    Q_OBJECT

private slots:
    // Two kinds of calendar on 8 areas with 3 photos make 48 rows, and the months with notes add 8
    // more. The A4 sizes are the sheet less 10 mm on each side: 190 mm / 25.4 x 96 = 718.
    void readableAndApart_data()
    {
        QTest::addColumn<bool>("year");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("photoKind");
        QTest::addColumn<bool>("notes");
        // Screens in pixels; sheets in 1/96 inch inside a printer's usual margins.
        const QList<QPair<const char *, QSize>> areas = {{"800x600", {800, 600}}, {"1366x768", {1366, 768}},
            {"3840x2160", {3840, 2160}}, {"A4 portrait", {718, 1047}}, {"A4 landscape", {1047, 718}},
            {"A3 portrait", {1047, 1512}}, {"A3 landscape", {1512, 1047}}, {"portrait window", {450, 900}}};
        const QList<QPair<const char *, Photo>> photos
            = {{"black", Photo::Black}, {"white", Photo::White}, {"busy", Photo::Busy}};
        for (const bool year : {false, true}) {
            for (const auto &[areaName, size] : areas) {
                for (const auto &[photoName, kind] : photos) {
                    QTest::addRow("%s %s %s", year ? "year" : "month", areaName, photoName)
                        << year << size << int(kind) << false;
                }
                // Only months get this row, because the year layout takes no notes.
                if (!year)
                    QTest::addRow("month %s busy with notes", areaName)
                        << false << size << int(Photo::Busy) << true;
            }
        }
    }

    // Every text of the layout lies inside the area, touches no other text and has a contrast of at
    // least 4.5:1 to every pixel of the panel behind it.
    void readableAndApart()
    {
        QFETCH(bool, year);
        QFETCH(QSize, area);
        QFETCH(int, photoKind);
        QFETCH(bool, notes);
        const DayNotes dayNotes = sampleNotes();
        const FontMeasure measure = legibleFontMeasure();
        // May 2026: six week rows and four named holidays in a row.
        const auto layout = year
            ? layoutLegibleYear(area, 2019, true, measure)
            : layoutLegibleMonth(area, 2026, 5, true, notes ? &dayNotes : nullptr, measure);
        QVERIFY(layout);
        // A lower bound on the number of texts, so that the loops below cannot pass for want of
        // anything to check.
        QVERIFY(layout->texts.size() > (year ? 12u * 38 : 38u));

        // The photo is half the area's size, so covering it doubles the 3 pixel blocks to about 6.
        // The tones are taken from this covered picture and later give the ink of each text.
        const QImage covered = coverPicture(photo(Photo(photoKind), area / 2), area);
        const std::vector<PanelTone> tones = panelTones(covered, *layout);
        // The page without its rings and texts: what lies behind them.
        PageLayout page = legiblePage(*layout, photo(Photo(photoKind), area / 2), area);
        // Left in place, the letters would be measured against their own colour, and worstContrast
        // would report about 1:1.
        page.rings.clear();
        page.texts.clear();
        QImage background(area, QImage::Format_RGB32);
        {
            // The inner block ends the painter before the pixels of background are read.
            QPainter painter(&background);
            renderPage(painter, page, QRectF(QPointF(0, 0), QSizeF(area)));
        }

        const QRectF inside(QPointF(0, 0), QSizeF(area));
        const auto &texts = layout->texts;
        // Starting the inner loop at i + 1 compares each pair once. The panel number of a text
        // indexes both layout->panels and tones, so the two must keep the same order.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const LegibleText &t = texts[i];
            QVERIFY2(inside.contains(t.box), qPrintable(t.text));
            QVERIFY2(layout->panels[std::size_t(t.panel)].contains(t.box), qPrintable(t.text));
            // The least box heights, in the area's own unit: 9 for day numbers, 6 for all other
            // texts.
            QVERIFY2(t.box.height() >= (t.role == TextRole::Day ? 9 : 6), qPrintable(t.text));
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!t.box.intersects(texts[j].box),
                    qPrintable(t.text + QStringLiteral(" / ") + texts[j].text));
            const QColor ink = inkColour(t.ink, tones[std::size_t(t.panel)]);
            const double contrast = worstContrast(background, t.box, ink);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(t.text).arg(contrast)));
        }

        // Rings are centred on their numbers and drawn wholly inside their cells.
        QVERIFY(!layout->rings.empty());
        for (const LegibleRing &ring : layout->rings) {
            // A ring is matched to its number by place: the first day text lying wholly within the
            // ring's cell. The check for end() must come before the iterator is used.
            const auto number = std::find_if(texts.begin(), texts.end(),
                [&](const LegibleText &t) { return t.role == TextRole::Day && ring.cell.contains(t.box); });
            QVERIFY(number != texts.end());
            QCOMPARE(ring.centre, number->box.center());
            // A pen is centred on the outline it draws, so half its width falls outside: radius 10
            // with a pen of 2 reaches 11 from the centre.
            const double reach = ring.radius + ring.penWidth / 2;
            QVERIFY(ring.cell.contains(
                QRectF(ring.centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach))));
        }
    }

    void monthNamesItsHolidays()
    {
        const auto layout
            = layoutLegibleMonth(QSizeF(1366, 768), 2026, 5, false, nullptr, legibleFontMeasure());
        QVERIFY(layout);
        QStringList names;
        for (const LegibleText &t : layout->texts) {
            if (t.role == TextRole::HolidayName)
                names << t.text;
            if (t.role == TextRole::Title)
                QCOMPARE(t.text, QStringLiteral("2026年5月"));
        }
        // The whole list is compared, so order and number count as well: 3 to 6 May. The 6th is
        // 振替休日 because 3 May 2026 is a Sunday.
        QCOMPARE(names,
            QStringList({QStringLiteral("憲法記念日"), QStringLiteral("みどりの日"),
                QStringLiteral("こどもの日"), QStringLiteral("振替休日")}));
    }

    void yearGridFollowsTheShape_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("columns");
        QTest::newRow("wide") << QSize(1366, 768) << 4;
        QTest::newRow("tall") << QSize(718, 1047) << 3;
    }

    void yearGridFollowsTheShape()
    {
        QFETCH(QSize, area);
        QFETCH(int, columns);
        const auto layout = layoutLegibleYear(area, 2026, false, legibleFontMeasure());
        QVERIFY(layout);
        // Twelve months and one panel before them: month m is panel m, and panel 0 is no month.
        QCOMPARE(layout->panels.size(), 13u);
        // Months run along the rows: month n+1 sits right of month n until a row is full.
        for (int m = 1; m < 12; ++m) {
            const QRectF a = layout->panels[std::size_t(m)];
            const QRectF b = layout->panels[std::size_t(m + 1)];
            // The next month lies lower exactly when month m ends a row: after 4 and 8 with four
            // columns, after 3, 6 and 9 with three.
            QCOMPARE(b.top() > a.top(), m % columns == 0);
        }
    }

    void coverKeepsProportions_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("leftStripe"); // of ten vertical stripes, the one at the left edge
        QTest::addColumn<int>("rightStripe"); // and at the right edge
        // The scale is the larger of 50 / 1000 and 50 / 100, so 0.5, and 100 source columns stay
        // visible. Centred, these are 450 to 549, which holds the end of stripe 4 and the start of
        // stripe 5.
        QTest::newRow("wide over square") << QSize(1000, 100) << QSize(50, 50) << 4 << 5;
        QTest::newRow("same shape") << QSize(1000, 500) << QSize(200, 100) << 0 << 9;
        // Here the width decides: at scale 0.4 all ten stripes stay in view and only 250 of the
        // 4000 rows do.
        QTest::newRow("tall over wide") << QSize(1000, 4000) << QSize(400, 100) << 0 << 9;
    }

    void coverKeepsProportions()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(int, leftStripe);
        QFETCH(int, rightStripe);
        QImage stripes(picture, QImage::Format_RGB32);
        for (int x = 0; x < picture.width(); ++x) {
            // Stripes run from 0 to 9 and their reds lie 25 apart, so the tolerance of 3 below
            // allows for rounding in the scaling without mistaking a stripe for its neighbour.
            const int stripe = x * 10 / picture.width();
            for (int y = 0; y < picture.height(); ++y)
                stripes.setPixel(x, y, qRgb(stripe * 25, 0, 0));
        }
        const QImage covered = coverPicture(stripes, area);
        QCOMPARE(covered.size(), area);
        const int mid = area.height() / 2;
        QVERIFY(qAbs(qRed(covered.pixel(1, mid)) - leftStripe * 25) <= 3);
        QVERIFY(qAbs(qRed(covered.pixel(area.width() - 2, mid)) - rightStripe * 25) <= 3);
    }

    void coverDrawnInBandsIsOnePicture_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::newRow("opaque photo") << false;
        QTest::newRow("picture with transparent parts") << true;
    }

    // The covering picture is drawn in bands of rows at once: no row may differ from one drawing
    // of the whole, and what a transparent picture leaves open is white.
    void coverDrawnInBandsIsOnePicture()
    {
        QFETCH(bool, transparent);
        QImage picture(997, 613, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // Red follows the column, green the row and blue both, so a band drawn even one row out of
        // place changes the bytes.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y,
                    transparent && x < 100 ? qRgba(0, 0, 0, 0)
                                           : qRgb((x * 7) % 256, (y * 13) % 256, (x ^ y) % 256));
        const QSize area(1500, 1100);
        QImage whole(area, QImage::Format_RGB32);
        // The ground has to be white before drawing, since transparent pixels leave it as it is.
        whole.fill(Qt::white);
        {
            // The larger ratio wins: 1100 / 613 = 1.794 against 1500 / 997 = 1.505. The visible
            // source is then about 835.9 x 613, starting at column 80.5.
            const double scale
                = std::max(double(area.width()) / picture.width(), double(area.height()) / picture.height());
            const QSizeF source(area.width() / scale, area.height() / scale);
            QPainter painter(&whole);
            // The rows are compared byte for byte, so this reference needs the same smooth filter,
            // source rectangle and ground as the covering picture; there is no tolerance to hide a
            // difference.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(whole.rect()), picture,
                QRectF(
                    QPointF((picture.width() - source.width()) / 2, (picture.height() - source.height()) / 2),
                    source));
        }
        const QImage covered = coverPicture(picture, area);
        for (int y = 0; y < area.height(); ++y)
            QVERIFY2(std::memcmp(covered.constScanLine(y), whole.constScanLine(y), 4 * area.width()) == 0,
                qPrintable(QStringLiteral("row %1").arg(y)));
        // The transparent columns 80.5 to 100 that stay in view become a strip about 35 pixels
        // wide at the left edge, and column 2 lies well within it.
        if (transparent)
            QCOMPARE(QColor(covered.pixel(2, area.height() / 2)), QColor(Qt::white));
    }
};

QTEST_MAIN(TstLegibleLayout)
#include "tst_legiblelayout.moc"
