// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/trimmarks.h"
#include "drawing/walllayout.h"
#include "platform/japanesefont.h"

#include <QtTest>

#include <functional>

using namespace solnea;

// Japanese double トンボ on every kind of wall page: at each corner the trim's and the bleed's
// lines, at each side's middle a cross, all outside the bleed, where a cutter looks for them.
class TstTrimMarks : public QObject
{
    Q_OBJECT

    QString m_family;
    TextMeasure m_measure;

private slots:
    void initTestCase()
    {
        m_family = wallFontFamily();
        m_measure = wallTextMeasure(m_family);
    }

    void japaneseMarksOnEveryPage_data()
    {
        QTest::addColumn<QSizeF>("trimMm");
        QTest::addColumn<double>("bleedMm");
        QTest::addColumn<int>("kind"); // 0 month, 1 cover, 2 year, 3 overview
        for (int kind = 0; kind < 4; ++kind) {
            QTest::addRow("A4 portrait, kind %d", kind) << QSizeF(210, 297) << 3.0 << kind;
            QTest::addRow("B5 landscape 5 mm, kind %d", kind) << QSizeF(257, 182) << 5.0 << kind;
        }
    }
    void japaneseMarksOnEveryPage()
    {
        QFETCH(QSizeF, trimMm);
        QFETCH(double, bleedMm);
        QFETCH(int, kind);
        WallSheet sheet;
        sheet.trim = trimMm * kWallUnitsPerMm;
        sheet.bleed = bleedMm * kWallUnitsPerMm;
        sheet.marks = TrimMarks::Japanese;
        WallOptions options;
        options.family = m_family;
        const PageLayout page = kind == 0 ? layoutWallMonth(sheet, options, 2027, 1, {}, nullptr, m_measure)
            : kind == 1                   ? layoutWallCover(sheet, options, 2027, 1, {}, QString(), m_measure)
            : kind == 2                   ? layoutWallYear(sheet, options, 2027, {}, m_measure)
                                          : layoutWallOverview(sheet, options, 2027, 1, m_measure);
        const QRectF t = page.trim;
        const double b = sheet.bleed;
        QCOMPARE(t.size(), sheet.trim);
        const QRectF bleed = t.adjusted(-b, -b, b, b);
        const QRectF inside = bleed.adjusted(0.01, 0.01, -0.01, -0.01);
        const QRectF sheetRect(QPointF(0, 0), page.size);
        std::vector<QLineF> marks;
        for (const LineItem &l : page.lines) {
            if (l.colour == Qt::black)
                marks.push_back(l.line);
        }
        QCOMPARE(marks.size(), std::size_t(4 * 4 + 4 * 2));
        const auto near = [](double a, double c) { return std::abs(a - c) < 0.01; };
        const auto has = [&](const std::function<bool(const QLineF &)> &match) {
            return std::count_if(marks.begin(), marks.end(), match);
        };
        for (const QLineF &l : marks) {
            // Never inside the bleed, and out to the sheet's edge.
            QVERIFY(!inside.contains(l.p1()) && !inside.contains(l.p2()));
            QVERIFY(!inside.contains(l.center()));
            QVERIFY(sheetRect.adjusted(-0.01, -0.01, 0.01, 0.01).contains(l.p1()));
            QVERIFY(l.length() > 0);
        }
        // Each corner: vertical lines on the trim's and the bleed's x, horizontal ones on their y.
        for (const double x : {t.left(), t.right(), t.left() - b, t.right() + b}) {
            QCOMPARE(has([&](const QLineF &l) { return near(l.x1(), x) && near(l.x2(), x); }), 2);
        }
        for (const double y : {t.top(), t.bottom(), t.top() - b, t.bottom() + b}) {
            QCOMPARE(has([&](const QLineF &l) { return near(l.y1(), y) && near(l.y2(), y); }), 2);
        }
        // The centre crosses: a line on each centre axis beyond each side, and a bar across it.
        QCOMPARE(has([&](const QLineF &l) {
            return near(l.x1(), t.center().x()) && near(l.x2(), t.center().x());
        }),
            2);
        QCOMPARE(has([&](const QLineF &l) {
            return near(l.y1(), t.center().y()) && near(l.y2(), t.center().y());
        }),
            2);
        QCOMPARE(has([&](const QLineF &l) {
            return near(l.y1(), l.y2()) && near(l.center().x(), t.center().x()) && l.dx() != 0;
        }),
            2);
    }

    // Without a bleed there is nothing to cut to: no marks.
    void noBleedNoMarks()
    {
        PageLayout page;
        addJapaneseTrimMarks(page, QRectF(0, 0, 100, 100), 0, 10, 1);
        QVERIFY(page.lines.empty());
    }
};

QTEST_MAIN(TstTrimMarks)
#include "tst_trimmarks.moc"
