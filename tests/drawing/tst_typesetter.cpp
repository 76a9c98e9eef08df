// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/fontmeasure.h"
#include "drawing/typesetter.h"
#include "drawing/walllayout.h"
#include "platform/japanesefont.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace solnea;

namespace {

// As a room's height it makes every finite height pass, so that the width alone decides the fit.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// The two ways the layouts measure: the wall's ink, unhinted, and a screen's hinted line boxes.
enum class Measure { WallInk, HintedLineBox };

// Must name the same font family as styleOf for each value. Otherwise sizes would be worked out in
// one font and the runs set in another.
TextMeasure measureOf(Measure which)
{
    return which == Measure::WallInk ? wallTextMeasure(wallFontFamily())
                                     : lineBoxMetrics(textRunMeasure(calendarFontFamily()));
}

// Hinting goes with the way of measuring: off for the wall's ink, on for the line boxes.
// puttingInBoxes checks that the flag reaches the runs.
Typesetter::Style styleOf(Measure which)
{
    Typesetter::Style style;
    style.family = which == Measure::WallInk ? wallFontFamily() : calendarFontFamily();
    style.hinted = which != Measure::WallInk;
    return style;
}

// Both limits are inclusive, so a text 150 wide fits a room of 150. The height is ascent plus
// descent, which means ink or line box depending on the measure that made the metrics.
bool fits(const TextMetrics &m, QSizeF room)
{
    return m.advance <= room.width() && m.ascent + m.descent <= room.height();
}

const char *nameOf(Measure which)
{
    return which == Measure::WallInk ? "wall ink" : "hinted line box";
}

} // namespace

// A Typesetter is built on a PageLayout, a measure and a style. Fitting and eliding just return a
// value and work on a const one; place, put and putFitted add runs to that page, which the tests
// then read back.
class TstTypesetter : public QObject
{
    Q_OBJECT

private slots:
    void fitting_data()
    {
        QTest::addColumn<int>("measure");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("room");
        QTest::addColumn<double>("preferred");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<double>("least");
        QTest::addColumn<bool>("shouldFit"); // else it stops at least
        // The cases are written once in this local struct and crossed with both measures below: 7
        // cases give 14 rows. Its last member becomes the shouldFit column.
        struct Case {
            const char *name;
            QString text;
            QSizeF room;
            double preferred;
            bool bold;
            double least;
            bool fits;
        };
        // Thirteen full-width letters, each about as wide as the type size. At 9 they need roughly
        // 117, far beyond the 40 of the row that cannot fit.
        const QString event = QStringLiteral("町内会の餅つき大会と新年会");
        const Case cases[] = {
            {"fits as it is", QStringLiteral("3月"), {400, 100}, 40, true, 0, true},
            {"too long, regular", event, {150, kNoLimit}, 30, false, 0, true},
            // 15.6 letters wide from 30.9: the first guess takes 16 whole pixels, one too many.
            {"too long, between whole pixels", event, {13 * 15.6, kNoLimit}, 30.9, false, 0, true},
            {"too long, large type", QStringLiteral("2019年（平成31年・令和元年）"), {500, kNoLimit}, 180,
                true, 0, true},
            {"box too low", QStringLiteral("水"), {400, 13}, 40, true, 0, true},
            {"too long for the least size", event, {40, kNoLimit}, 20, false, 9, false},
            {"no room at all", QStringLiteral("先勝"), {0, 0}, 20, false, 7, false},
        };
        for (const Measure m : {Measure::WallInk, Measure::HintedLineBox}) {
            for (const Case &c : cases)
                QTest::addRow("%s, %s", nameOf(m), c.name)
                    << int(m) << c.text << c.room << c.preferred << c.bold << c.least << c.fits;
        }
    }

    // A size that fits is the largest whole pixel size or near it, never under the least; where
    // even the least does not fit, the least it is.
    void fitting()
    {
        QFETCH(int, measure);
        QFETCH(QString, text);
        QFETCH(QSizeF, room);
        QFETCH(double, preferred);
        QFETCH(bool, bold);
        QFETCH(double, least);
        QFETCH(bool, shouldFit);
        const TextMeasure measureText = measureOf(Measure(measure));
        PageLayout page;
        const Typesetter ts(page, measureText, styleOf(Measure(measure)));
        const double size = ts.fit(text, room, preferred, bold, least);
        // These bounds hold whether or not the text fits, so they come before the two outcomes
        // part.
        QVERIFY2(size <= preferred && size >= least, qPrintable(QString::number(size)));
        // Checking that the least size really is too large proves that the row tests the
        // impossible case. The return keeps the checks for fitting sizes from running on it.
        if (!shouldFit) {
            QCOMPARE(size, least);
            QVERIFY(!fits(measureText(text, size, bold), room));
            return;
        }
        QVERIFY2(fits(measureText(text, size, bold), room), qPrintable(QString::number(size)));
        if (size < preferred) {
            // At most one whole pixel under the largest size that fits.
            const double larger = std::floor(size) + 2;
            // A result of 15.6 is floored to 15, so 17 must already be too large. When the
            // preferred size itself is returned there is nothing larger to try, hence the
            // condition around this.
            QVERIFY2(!fits(measureText(text, larger, bold), room), qPrintable(QString::number(size)));
        }
    }

    // Bold is wider: in the same room it takes the smaller size, and both fit.
    void boldShrinksFurther_data()
    {
        QTest::addColumn<int>("measure");
        QTest::newRow("wall ink") << int(Measure::WallInk);
        QTest::newRow("hinted line box") << int(Measure::HintedLineBox);
    }
    void boldShrinksFurther()
    {
        QFETCH(int, measure);
        PageLayout page;
        const Typesetter ts(page, measureOf(Measure(measure)), styleOf(Measure(measure)));
        const QString text = QStringLiteral("2027年（令和9年）");
        // Taking 0.7 of the regular width at 30 means that neither weight can stay at 30, so both
        // calls really have to shrink the text. Deriving it from the font keeps the test
        // independent of which font is installed.
        const double width = ts.metrics(text, 30, false).advance * 0.7;
        const double regular = ts.fitWidth(text, width, 30, false);
        const double bold = ts.fitWidth(text, width, 30, true);
        // Equal sizes pass as well; what must not happen is bold coming out larger.
        QVERIFY2(bold <= regular, qPrintable(QStringLiteral("%1 > %2").arg(bold).arg(regular)));
        QVERIFY(ts.metrics(text, bold, true).advance <= width);
        QVERIFY(ts.metrics(text, regular, false).advance <= width);
    }

    void eliding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("shown"); // empty: anything cut short that fits
        QTest::newRow("fits") << QStringLiteral("大安") << 200.0 << QStringLiteral("大安");
        QTest::newRow("too long") << QStringLiteral("町内会の餅つき大会と新年会") << 90.0 << QString();
        QTest::newRow("not one letter fits") << QStringLiteral("町内会") << 3.0 << QStringLiteral("");
        // Room for the separator too, but an ellipsis after it reads as a stray mark.
        QTest::newRow("cut after a separator")
            << QStringLiteral("クリスマス・イブ")
            << measureOf(Measure::WallInk)(QStringLiteral("クリスマス・…"), 16, false).advance
            << QStringLiteral("クリスマス…");
    }

    // Cut at the end with an ellipsis, never wider than the room; nothing when not one letter goes.
    void eliding()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QString, shown);
        const TextMeasure measure = measureOf(Measure::WallInk);
        PageLayout page;
        const Typesetter ts(page, measure, styleOf(Measure::WallInk));
        // Size 16 and regular weight must stay the same as in eliding_data, where the separator
        // row's width is measured with them. With other values that width would no longer end just
        // after the separator.
        const QString cut = ts.elide(text, 16, width, false);
        // A null text means that no exact result is given and the general checks below apply. An
        // empty text that is not null counts as an exact expectation, so isEmpty would not do
        // here.
        if (!shown.isNull()) {
            QCOMPARE(cut, shown);
            return;
        }
        // The ellipsis is a single QChar, so a size above 1 means at least one letter was kept,
        // and chopping one character leaves what must be the start of the original.
        QVERIFY2(cut.endsWith(QStringLiteral("…")) && cut.size() > 1, qPrintable(cut));
        QVERIFY(text.startsWith(cut.chopped(1)));
        QVERIFY(measure(cut, 16, false).advance <= width);
    }

    void placingByInk_data()
    {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("v");
        using H = Typesetter::HAlign;
        using V = Typesetter::VAlign;
        // The rows pair the two directions instead of crossing them: four rows reach all three
        // horizontal and all four vertical alignments.
        QTest::newRow("left, ink top") << int(H::Left) << int(V::InkTop);
        QTest::newRow("centre, ink centre") << int(H::Centre) << int(V::InkCentre);
        QTest::newRow("right, ink bottom") << int(H::Right) << int(V::InkBottom);
        QTest::newRow("left, line top") << int(H::Left) << int(V::LineTop);
    }

    // The ink lands on the point asked for, and the run, drawn from its line box as the renderer
    // draws it, puts its ink just there.
    void placingByInk()
    {
        QFETCH(int, h);
        QFETCH(int, v);
        const TextMeasure measure = measureOf(Measure::WallInk);
        PageLayout page;
        Typesetter ts(page, measure, styleOf(Measure::WallInk));
        const QPointF at(300, 200);
        // A full-width opening bracket has blank space on its left. Placing by the advance instead
        // of the ink would therefore miss the point clearly.
        const QString text = QStringLiteral("（令和9年）");
        const QRectF ink = ts.place(text, 40, true, Qt::black, TextRole::Subtitle, at.x(), at.y(),
            Typesetter::HAlign(h), Typesetter::VAlign(v));
        QCOMPARE(page.texts.size(), std::size_t(1));
        const TextRun &run = page.texts.front();
        QCOMPARE(run.placement, TextPlacement::Line);
        // Picks the part of the ink that the alignment ties to the point: its left edge, right
        // edge or middle must be at 300.
        const double x = Typesetter::HAlign(h) == Typesetter::HAlign::Left ? ink.left()
            : Typesetter::HAlign(h) == Typesetter::HAlign::Right           ? ink.right()
                                                                           : ink.center().x();
        QCOMPARE(x, at.x());
        switch (Typesetter::VAlign(v)) {
        case Typesetter::VAlign::InkTop:
            QCOMPARE(ink.top(), at.y());
            break;
        case Typesetter::VAlign::InkCentre:
            QCOMPARE(ink.center().y(), at.y());
            break;
        case Typesetter::VAlign::InkBottom:
            QCOMPARE(ink.bottom(), at.y());
            break;
        // Here the line box is tied to the point, not the ink, so the run's own box is compared.
        case Typesetter::VAlign::LineTop:
            QCOMPARE(run.box.top(), at.y());
            break;
        }
        // The measured ink is relative to the baseline's start. A box top of 200 with an ascent of
        // 35 puts the baseline at 235, so ink starting 33 above it begins at 202, and this must
        // equal the rectangle that place returned.
        const TextMetrics m = measure(run.text, run.size, run.bold);
        QCOMPARE(m.ink.translated(run.box.left(), run.box.top() + m.ascent), ink);
    }

    // Into a box the renderer aligns in; an empty text or box puts nothing; day numbers take
    // tabular figures so that their columns line up, whatever the style.
    void puttingInBoxes()
    {
        PageLayout page;
        Typesetter ts(page, measureOf(Measure::HintedLineBox), styleOf(Measure::HintedLineBox));
        ts.put(QStringLiteral("12"), QRectF(0, 0, 40, 20), 14, true, Qt::red, TextRole::Day);
        ts.put(QStringLiteral("3月"), QRectF(0, 0, 60, 20), 14, true, Qt::black, TextRole::Title,
            Qt::AlignLeft | Qt::AlignVCenter);
        ts.put(QString(), QRectF(0, 0, 40, 20), 14, false, Qt::black, TextRole::Note);
        ts.put(QStringLiteral("大安"), QRectF(0, 0, 0, 20), 14, false, Qt::black, TextRole::Note);
        ts.putFitted(QStringLiteral("町内会の餅つき大会"), QRectF(0, 30, 50, 20), 30, false, Qt::black,
            TextRole::Event);
        // Five calls leave three runs, as the empty text and the box of no width add none. The
        // fitted text is therefore at index 2.
        QCOMPARE(page.texts.size(), std::size_t(3));
        QVERIFY(page.texts[0].tabularFigures);
        QVERIFY(!page.texts[1].tabularFigures);
        QCOMPARE(page.texts[1].alignment, int(Qt::AlignLeft | Qt::AlignVCenter));
        for (const TextRun &run : page.texts) {
            QCOMPARE(run.placement, TextPlacement::InBox);
            QVERIFY(run.hinted);
        }
        const TextRun &fitted = page.texts[2];
        // Nine letters at 30 would take around 270, so a box 50 wide forces a smaller size.
        QVERIFY2(fitted.size < 30, qPrintable(QString::number(fitted.size)));
        // Measured with the plain text measure that measureOf wraps for line boxes, in the same
        // family and weight as the run.
        QVERIFY(textRunMeasure(calendarFontFamily())(fitted.text, fitted.size, false).width() <= 50);
    }
};

// Makes the application object before the tests run; Qt's font classes need one.
QTEST_MAIN(TstTypesetter)
#include "tst_typesetter.moc"
