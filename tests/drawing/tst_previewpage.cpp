// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's page as a value, and the picture render and the wallpaper command draw of it
// without any window.
#include "drawing/calendarlayout.h"
#include "drawing/calendartext.h"
#include "drawing/pagelayout.h"
#include "drawing/pagerenderer.h"
#include "drawing/previewframe.h"
#include "drawing/previewpage.h"

#include <QFontMetrics>
#include <QtTest>

using namespace solnea;

namespace {

// Integer halves set the seams: 300 x 200 changes colour at x = 150 and y = 100, and an odd width
// gives the spare column to the right. The colours are written as 0xffRRGGBB, the form
// QImage::pixel returns, so tests can compare them directly.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                x < size.width() / 2 ? (y < size.height() / 2 ? 0xff2040a0 : 0xff20a040)
                                     : (y < size.height() / 2 ? 0xffa0a020 : 0xff804080));
    return image;
}

// The area is passed apart from the screen, which stays at 1366 x 768 whatever the area. Tests
// that need another date overwrite year and month afterwards.
PreviewPageInput input(CalendarStyle style, CalendarKind kind, QSize area, QImage picture)
{
    PreviewPageInput in;
    in.kind = kind;
    in.year = 2026;
    in.month = 5;
    in.look.style = style;
    in.area = area;
    in.screen = ScreenMetrics::ofPixels(1366, 768);
    in.picture = std::move(picture);
    return in;
}

} // namespace

// Two ways in are tested: layoutPreviewPage, which returns the page as a value and fills a
// MonthTable, and drawPreviewPicture, which picks the size and orientation itself and returns the
// finished image.
class TstPreviewPage : public QObject
{
    Q_OBJECT

private slots:
    // The classic page is the label layout as it always was: every label as large as its caption
    // in the label font from its corner, the circles one pixel wide and not blended, the picture
    // stretched over the whole area.
    void classicPageIsTheLabelLayout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("month") << int(CalendarKind::Month);
        QTest::newRow("year") << int(CalendarKind::Year);
    }

    void classicPageIsTheLabelLayout()
    {
        QFETCH(int, kind);
        // 722 is what a 768 pixel high screen leaves after the 27 and 19 pixels that
        // pictureWithoutAWindow takes off.
        const QSize area(1366, 722);
        const QImage picture = quarters(QSize(300, 200));
        MonthTable table;
        const auto page
            = layoutPreviewPage(input(CalendarStyle::Classic, CalendarKind(kind), area, picture), table);
        QVERIFY(page);
        QCOMPARE(page->size, QSizeF(area));
        QCOMPARE(page->photos.size(), std::size_t(1));
        QCOMPARE(page->photos[0].target, QRectF(QPointF(0, 0), QSizeF(area)));
        QVERIFY(page->photos[0].source.isEmpty()); // the whole picture, stretched

        // The expected labels come from the label layouts called directly, with a table of their
        // own, so that neither result can leak into the other. The month measures each caption in
        // the classic font, while the year is given one fixed size of 33 x 28.
        MonthTable expectedTable;
        const QFontMetrics metrics(classicPreviewFont());
        const auto labels = CalendarKind(kind) == CalendarKind::Year
            ? layoutYearCalendar(ScreenMetrics::ofPixels(1366, 768), QSize(33, 28), 2026, expectedTable)
            : layoutMonthCalendar(
                area.width(), area.height(), Orientation::Landscape, 2026, 5,
                [&metrics](
                    const QString &t) { return QSize(metrics.horizontalAdvance(t), metrics.height()); },
                expectedTable);
        QVERIFY(labels);
        // Counts are compared first because QCOMPARE leaves the test on a mismatch; the loop can
        // then index both lists by i. Pairing by index also requires the page to keep the labels'
        // order.
        QCOMPARE(page->texts.size(), labels->labels.size());
        for (std::size_t i = 0; i < labels->labels.size(); ++i) {
            const LabelPlacement &label = labels->labels[i];
            const TextRun &run = page->texts[i];
            QCOMPARE(run.text, label.caption);
            QCOMPARE(run.box,
                QRectF(label.topLeft, QSizeF(metrics.horizontalAdvance(label.caption), metrics.height())));
            QCOMPARE(run.colour, paletteColour(label.colour));
            QCOMPARE(textRunFont(run), classicPreviewFont());
        }
        QCOMPARE(page->rings.size(), labels->circles.size());
        for (std::size_t i = 0; i < labels->circles.size(); ++i) {
            QCOMPARE(page->rings[i].centre, QPointF(labels->circles[i].centre));
            QCOMPARE(page->rings[i].radius, 9.0);
            QCOMPARE(page->rings[i].penWidth, 1.0);
            QVERIFY(!page->rings[i].antialiased && !page->rings[i].filled);
        }
        // Laying out the page must fill the caller's table with the same day count as the direct
        // call.
        QCOMPARE(table.dayCount, expectedTable.dayCount);
    }

    void legiblePageCoversWithoutStretching()
    {
        // A 2:1 area over a 1:1 picture: the picture is cut to the area's shape, not stretched.
        const QSize area(400, 200);
        MonthTable table;
        const auto page = layoutPreviewPage(
            input(CalendarStyle::Legible, CalendarKind::Month, area, quarters({200, 200})), table);
        QVERIFY(page);
        const PhotoPlacement &photo = page->photos.at(0);
        QCOMPARE(photo.target, QRectF(0, 0, 400, 200));
        // Covering 400 x 200 with a 200 x 200 picture takes a scale of 2, giving 400 x 400, of
        // which half the height is dropped. What remains is 400 x 200 pixels.
        QCOMPARE(photo.picture.size(), area); // at the screen's pixels
        QVERIFY(!page->boxes.empty()); // the panels
        // An alpha strictly between 0 and 255 means that each panel is visible yet lets the
        // picture show through.
        for (const BoxItem &panel : page->boxes)
            QVERIFY(panel.fill.alpha() > 0 && panel.fill.alpha() < 255);
    }

    void engineLimitGivesNoPage()
    {
        MonthTable table;
        // No month has 17 days, so any write to the table would show in the check below.
        table.dayCount = 17;
        PreviewPageInput in
            = input(CalendarStyle::Classic, CalendarKind::Month, QSize(800, 600), quarters({8, 8}));
        in.year = 5879610;
        in.month = 7;
        QVERIFY(!layoutPreviewPage(in, table));
        QCOMPARE(table.dayCount, 17); // untouched
        Orientation orientation = Orientation::None;
        // The drawing call must refuse the same date: a null image, and the caller's orientation
        // left at the None it started with.
        QVERIFY(drawPreviewPicture(
            CalendarKind::Month, 5879610, 7, {}, ScreenMetrics::ofPixels(800, 600), QSize(8, 8),
            [] {
                return quarters({8, 8});
            },
            &orientation)
                    .isNull());
        QCOMPARE(int(orientation), int(Orientation::None));
    }

    // Without a window: the screen less 400 twips and the preview's menu bar; a portrait month is
    // as wide as its picture, the screen's width at most.
    void pictureWithoutAWindow_data()
    {
        // The year row gives a tall picture on purpose: its shape must not matter, so the area
        // stays full width and the orientation 2. For a tall month the width is the smaller of
        // picture and screen: 300 stays 300, while 3000 becomes 1920.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<int>("orientation");
        QTest::newRow("year") << int(CalendarKind::Year) << QSize(300, 900) << QSize(1920, 1034) << 2;
        QTest::newRow("wide month") << int(CalendarKind::Month) << QSize(900, 300) << QSize(1920, 1034) << 2;
        QTest::newRow("tall month") << int(CalendarKind::Month) << QSize(300, 400) << QSize(300, 1034) << 1;
        QTest::newRow("tall month wider than the screen")
            << int(CalendarKind::Month) << QSize(3000, 4000) << QSize(1920, 1034) << 1;
    }

    void pictureWithoutAWindow()
    {
        QFETCH(int, kind);
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QFETCH(int, orientation);
        // None is not among the expected values, so a call that forgot to set the orientation
        // would fail.
        Orientation given = Orientation::None;
        int asked = 0;
        // The picture's size is passed ahead of the function that loads it. The counter checks
        // that this function runs exactly once, since loading may be costly.
        const QImage image = drawPreviewPicture(
            CalendarKind(kind), 2026, 5, {}, ScreenMetrics::ofPixels(1920, 1080), picture,
            [&] {
                ++asked;
                return quarters(picture);
            },
            &given);
        QCOMPARE(image.size(), shown);
        // At 15 twips to the pixel, 400 twips are 26.67, rounded to 27. The screen's 1080 less 27
        // less 1034 leaves 19 for the menu bar.
        QCOMPARE(kPreviewMenuBarHeight, 1080 - 27 - 1034);
        QCOMPARE(int(given), orientation);
        // The samples lie a little inside opposite corners, far from the seams where scaling may
        // blend two quarters.
        QCOMPARE(asked, 1);
        // Stretched: each corner shows its quarter.
        QCOMPARE(image.pixel(2, 2), 0xff2040a0u);
        QCOMPARE(image.pixel(image.width() - 3, image.height() - 3), 0xff804080u);
    }
};

QTEST_MAIN(TstPreviewPage)
#include "tst_previewpage.moc"
