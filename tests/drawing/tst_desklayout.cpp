// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/desklayout.h"
#include "drawing/imposition.h"
#include "drawing/wallnotes.h"
#include "engine/daynotes.h"
#include "engine/holidaylist.h"
#include "engine/koyomi.h"
#include "platform/japanesefont.h"
#include "tests/support/pagegeometry.h"

#include <QtTest>

#include <vector>

using namespace solnea;
using namespace solnea::testing;

// Desk cards measured as the wall pages are: least sizes, every text on the card and in its own
// cell, nothing over anything, every day and holiday there; and the cards set on a sheet.

namespace {

constexpr double U = kWallUnitsPerMm;
constexpr double kPoint = 25.4 / 72 * U;

WallSheet cardOf(QSizeF mm, double bleedMm = 0)
{
    WallSheet card;
    card.trim = mm * U;
    card.bleed = bleedMm * U;
    return card;
}

// A month as a family fills it: 六曜, 節気, 旧暦 and the moon from the old calendar, the 雑節 and
// 行事, a birthday and a trip over the week's turn.
struct BusyMonth {
    WallNotes notes;
    explicit BusyMonth(int year, int month)
    {
        KoyomiMonth koyomi;
        const bool old = koyomiOfMonth(year, month, koyomi) != KoyomiStatus::OutOfRange;
        const MonthNotes extras
            = notesOfMonth(year, month, {true, true, false}, nullptr, old ? &koyomi : nullptr);
        notes = wallCellNotes(old ? &koyomi : nullptr, &extras);
        notes[12].events.push_back({QStringLiteral("颯太の誕生日"), QColor(0x9c, 0x27, 0xb0)});
        for (std::size_t d = 19; d <= 22; ++d)
            notes[d].events.push_back({QStringLiteral("家族旅行（北海道）"), {}, d > 19, d < 22});
    }
};

QStringList holidayNames(int year, int month)
{
    std::vector<NamedHoliday> holidays;
    QStringList names;
    if (holidaysOfMonth(year, month, RuleSet::Law, holidays, HolidayWording::Display) == TableStatus::Ok)
        for (const NamedHoliday &h : holidays)
            names << QString::fromStdString(h.name);
    return names;
}

struct Paper {
    const char *name;
    QSizeF mm;
};
const Paper kCards[] = {{"hagaki", {148, 100}}, {"cd", {126, 110}}, {"a5", {210, 148}}, {"b6", {182, 128}},
    {"upright 100x148", {100, 148}}, {"least 100x100", {100, 100}}};

} // namespace

class TstDeskLayout : public QObject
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

    void cards_data()
    {
        QTest::addColumn<QSizeF>("card");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("rows");
        for (const Paper &p : kCards) {
            for (const int months : {1, 2}) {
                if (months == 2 && p.mm.width() < 140)
                    continue; // refused by the command: two months need the width
                for (const int rows : {5, 6})
                    QTest::addRow("%s, %d month(s), %d rows", p.name, months, rows) << p.mm << months << rows;
            }
        }
    }

    // Every card of a year: numbers of 9 pt and notes of 5 pt at the least; each text inside the
    // trim, each note inside its day's cell, no two texts over each other; every day numbered
    // and every holiday named in its cell; the photo across the top, undistorted.
    void everyCardOfTheYear_data() { cards_data(); }
    void everyCardOfTheYear()
    {
        QFETCH(QSizeF, card);
        QFETCH(int, months);
        QFETCH(int, rows);
        DeskOptions options;
        options.wall.family = m_family;
        options.wall.era = true;
        options.wall.weekRows = rows;
        options.monthsPerCard = months;
        const WallSheet sheet = cardOf(card);
        QImage photo(1600, 1067, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        // 2027, and 2019 for the year of two eras, whose titles are the longest.
        for (const int year : {2027, 2019}) {
            for (int first = 1; first <= 12; first += months) {
                std::vector<BusyMonth> busy;
                std::vector<DeskMonth> shown;
                for (int k = 0; k < months; ++k)
                    busy.emplace_back(year, first + k);
                for (int k = 0; k < months; ++k)
                    shown.push_back({year, first + k, &busy[std::size_t(k)].notes, k == 0 ? 12 : 0});
                const PageLayout page = layoutDeskCard(sheet, options, shown, {photo}, m_measure);
                const QString where = QStringLiteral("%1-%2").arg(year).arg(first);
                const QRectF trim(QPointF(0, 0), page.size);
                const std::vector<Ink> inks = inksOf(page, m_measure);
                int days = 0;
                QStringList holidays;
                for (std::size_t a = 0; a < inks.size(); ++a) {
                    const Ink &i = inks[a];
                    const QString what = where + QStringLiteral(": ") + i.run->text;
                    if (i.run->role == TextRole::Day) {
                        ++days;
                        QVERIFY2(i.run->size >= kDeskLeastDayPt * kPoint, qPrintable(what));
                    }
                    if (isCellNote(i.run->role) || i.run->role == TextRole::Weekday)
                        QVERIFY2(i.run->size >= kDeskLeastNotePt * kPoint, qPrintable(what));
                    if (i.run->role == TextRole::HolidayName)
                        holidays << i.run->text;
                    QVERIFY2(trim.contains(i.ink), qPrintable(what + QStringLiteral(" leaves the card")));
                    // The trip is a bar across its days, checked on the wall's own pages.
                    if (isCellNote(i.run->role) && !i.run->text.startsWith(QStringLiteral("家族"))) {
                        // One grid of the two: the half of the card the note is in.
                        const bool right = months == 2 && i.ink.center().x() > trim.center().x();
                        const QRectF half = months == 1
                            ? trim
                            : QRectF(right ? trim.center().x() : 0, 0, trim.width() / 2, trim.height());
                        QVERIFY2(cellAround(page, i.ink.center(), half).contains(i.ink),
                            qPrintable(what + QStringLiteral(" crosses its cell's rules")));
                    }
                    for (std::size_t b = a + 1; b < inks.size(); ++b)
                        QVERIFY2(!i.ink.intersects(inks[b].ink),
                            qPrintable(QStringLiteral("%1 overlaps %2").arg(what, inks[b].run->text)));
                }
                int expected = 0;
                QStringList named;
                for (int k = 0; k < months; ++k) {
                    expected += QDate(year, first + k, 1).daysInMonth();
                    named << holidayNames(year, first + k);
                }
                QCOMPARE(days, expected);
                // A name wrapped over two lines is one name. In 2027 every holiday is named in its
                // cell; 2019's first of May, with its new era as well, may be counted in "＋N".
                const QString all = holidays.join(QString());
                QStringList counted;
                for (const HiddenNotes &h : page.hidden)
                    counted << h.notes;
                for (const QString &name : std::as_const(named))
                    QVERIFY2(all.contains(name) || (year == 2019 && counted.contains(name)),
                        qPrintable(where + QStringLiteral(": no ") + name));
                QCOMPARE(page.photos.size(), std::size_t(1));
                const PhotoPlacement &p = page.photos.front();
                QCOMPARE(p.target, deskPhotoFrame(sheet, options));
                QVERIFY(qAbs(p.target.top()) < 1e-9 && qAbs(p.target.width() - trim.width()) < 1e-9);
                QVERIFY(
                    qAbs(p.source.width() / p.source.height() - p.target.width() / p.target.height()) < 1e-3);
            }
        }
    }

    // A company's band at the foot of every card, the cover too: in the card's type (5 pt at
    // the least), under the weeks and the title, over nothing, inside the trim.
    void imprintBandAtTheFoot_data()
    {
        QTest::addColumn<QSizeF>("card");
        QTest::addColumn<int>("months");
        QTest::newRow("hagaki") << QSizeF(148, 100) << 1;
        QTest::newRow("hagaki, two months") << QSizeF(148, 100) << 2;
        QTest::newRow("cd") << QSizeF(126, 110) << 1;
        QTest::newRow("a5") << QSizeF(210, 148) << 1;
    }
    void imprintBandAtTheFoot()
    {
        QFETCH(QSizeF, card);
        QFETCH(int, months);
        DeskOptions options;
        options.wall.family = m_family;
        options.monthsPerCard = months;
        options.wall.imprint.lines = QStringList {QStringLiteral("株式会社 山田工務店"),
            QStringLiteral("〒150-0001 東京都渋谷区神宮前1-2-3"), QStringLiteral("TEL 03-1234-5678")};
        const WallSheet sheet = cardOf(card);
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        BusyMonth may(2027, 5), june(2027, 6);
        const DeskMonth shown[] = {{2027, 5, &may.notes}, {2027, 6, &june.notes}};
        const PageLayout pages[]
            = {layoutDeskCard(sheet, options, std::span(shown, std::size_t(months)), {photo}, m_measure),
                layoutDeskCover(
                    sheet, options, 2027, 4, {photo}, QStringLiteral("山田工務店 カレンダー"), m_measure)};
        for (const PageLayout &page : pages) {
            const std::vector<Ink> inks = inksOf(page, m_measure);
            const QRectF trim(QPointF(0, 0), page.size);
            double bandTop = trim.bottom();
            QString band;
            for (const Ink &i : inks) {
                QVERIFY2(trim.contains(i.ink), qPrintable(i.run->text));
                if (i.run->role == TextRole::Imprint) {
                    band += i.run->text;
                    bandTop = std::min(bandTop, i.ink.top());
                    QVERIFY2(i.run->size >= kDeskLeastNotePt * kPoint, qPrintable(i.run->text));
                }
            }
            for (const QString &line : options.wall.imprint.lines)
                QVERIFY2(band.contains(line), qPrintable(band));
            for (std::size_t a = 0; a < inks.size(); ++a) {
                if (inks[a].run->role != TextRole::Imprint)
                    QVERIFY2(inks[a].ink.bottom() < bandTop, qPrintable(inks[a].run->text));
                for (std::size_t b = a + 1; b < inks.size(); ++b)
                    QVERIFY2(!inks[a].ink.intersects(inks[b].ink),
                        qPrintable(inks[a].run->text + QStringLiteral(" / ") + inks[b].run->text));
            }
            for (const PhotoPlacement &p : page.photos)
                QVERIFY(p.target.bottom() < bandTop);
            for (const LineItem &l : page.lines) {
                if (l.line.y1() == l.line.y2() && l.colour == QColor(0xa6, 0xa6, 0xa6)
                    && l.line.y1() > bandTop)
                    QFAIL("a rule of the grid under the band");
            }
        }
    }

    // The card's strip holds the photo's busy part, not its middle: a sun high in a calm sky
    // stays whole on the card.
    void photoStripKeepsTheDetail()
    {
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(QColor(0x70, 0x90, 0xb0));
        for (int y = 80; y < 240; ++y)
            for (int x = 700; x < 860; ++x)
                photo.setPixelColor(x, y, (x / 8 + y / 8) % 2 ? Qt::white : Qt::black);
        DeskOptions options;
        options.wall.family = m_family;
        const DeskMonth month {2027, 7};
        const PageLayout page
            = layoutDeskCard(cardOf({148, 100}), options, std::span(&month, 1), {photo}, m_measure);
        const QRectF source = page.photos.front().source;
        QVERIFY2(source.contains(QRectF(700, 80, 160, 160)),
            qPrintable(QStringLiteral("%1 %2 %3 %4")
                           .arg(source.x())
                           .arg(source.y())
                           .arg(source.width())
                           .arg(source.height())));
        QVERIFY(source.height() < 600); // a strip, as wide as the photo
        QCOMPARE(source.width(), 1600.0);
    }

    // For customers abroad, as on the wall: holidays in their colour, unnamed; no 干支, no 和風月名.
    void abroadCards()
    {
        DeskOptions options;
        options.wall.family = m_family;
        options.wall.abroad = true;
        const DeskMonth may {2027, 5};
        const PageLayout page
            = layoutDeskCard(cardOf({148, 100}), options, std::span(&may, 1), {}, m_measure);
        QString all;
        for (const TextRun &t : page.texts) {
            QVERIFY2(t.role != TextRole::HolidayName, qPrintable(t.text));
            all += t.text + QLatin1Char(' ');
        }
        QVERIFY2(
            all.contains(QStringLiteral("2027年")) && all.contains(QStringLiteral("May")), qPrintable(all));
        QVERIFY2(
            !all.contains(QStringLiteral("丁未")) && !all.contains(QStringLiteral("皐月")), qPrintable(all));
        const auto red = std::count_if(page.texts.begin(), page.texts.end(),
            [](const TextRun &t) { return t.role == TextRole::Day && t.colour == QColor(0xc8, 0x16, 0x1e); });
        QCOMPARE(int(red), 5 + 3); // the five Sundays and 憲法記念日, みどりの日, こどもの日
    }

    // One type scale for every card of a calendar, fitted to the card: a larger card takes
    // larger numbers, none less than 9 pt.
    void typeScaleFollowsTheCard()
    {
        DeskOptions options;
        const DeskTypeScale hagaki = deskTypeScale(cardOf({148, 100}), options);
        const DeskTypeScale a5 = deskTypeScale(cardOf({210, 148}), options);
        QVERIFY(a5.day > hagaki.day);
        QVERIFY(hagaki.day >= 9 * kPoint && hagaki.note >= 5 * kPoint);
        QVERIFY(hagaki.month > hagaki.day && hagaki.day > hagaki.note);
        options.monthsPerCard = 2;
        const DeskTypeScale two = deskTypeScale(cardOf({148, 100}), options);
        QVERIFY(two.day <= hagaki.day && two.day >= 9 * kPoint);
        QVERIFY(two.note >= 5 * kPoint);
    }

    // A bleed widens the sheet round the trim and puts the marks outside it, as on the wall.
    void bleedAndMarks_data()
    {
        QTest::addColumn<int>("marks");
        QTest::newRow("western") << int(TrimMarks::Western);
        QTest::newRow("japanese") << int(TrimMarks::Japanese);
    }
    void bleedAndMarks()
    {
        QFETCH(int, marks);
        WallSheet sheet = cardOf({148, 100}, 3);
        sheet.marks = TrimMarks(marks);
        DeskOptions options;
        options.wall.family = m_family;
        const DeskMonth month {2027, 5};
        const PageLayout page = layoutDeskCard(sheet, options, std::span(&month, 1), {}, m_measure);
        QCOMPARE(page.size, QSizeF(168, 120) * U);
        QCOMPARE(page.trim, QRectF(QPointF(10, 10) * U, QSizeF(148, 100) * U));
        const QRectF bleed = page.trim.adjusted(-3 * U, -3 * U, 3 * U, 3 * U);
        int black = 0;
        for (const LineItem &l : page.lines) {
            if (l.colour != QColor(Qt::black))
                continue;
            ++black;
            // Nothing of a mark inside the bleed, where it would show on the cut card.
            const QRectF inside = bleed.adjusted(0.01, 0.01, -0.01, -0.01);
            QVERIFY(!inside.contains(l.line.p1()) && !inside.contains(l.line.p2()));
        }
        QVERIFY(black >= 8);
        QCOMPARE(page.boxes.front().rect.top(), bleed.top()); // the empty photo frame into the bleed
    }

    void sheets_data()
    {
        QTest::addColumn<QSizeF>("card");
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<int>("perSheet");
        QTest::addColumn<bool>("landscape");
        const QSizeF a4(210, 297);
        QTest::newRow("hagaki on A4") << QSizeF(148, 100) << a4 << 2 << false;
        QTest::newRow("cd on A4") << QSizeF(126, 110) << a4 << 2 << false;
        QTest::newRow("a5 on A4") << QSizeF(210, 148) << a4 << 1 << true;
        QTest::newRow("b6 on A4") << QSizeF(182, 128) << a4 << 2 << false;
        QTest::newRow("90x90 on A4") << QSizeF(90, 90) << a4 << 4 << false;
        QTest::newRow("hagaki on A3") << QSizeF(148, 100) << QSizeF(297, 420) << 4 << true;
        QTest::newRow("a5 on Letter") << QSizeF(210, 148) << QSizeF(215.9, 279.4) << 1 << true;
    }

    // As many cards as fit, never turned (the sheet lies landscape only for more), inside the
    // printer's margin, apart; each card's four cut lines marked beyond its corners, and no mark
    // on any card.
    void cardsOnASheet_data() { sheets_data(); }
    void cardsOnASheet()
    {
        QFETCH(QSizeF, card);
        QFETCH(QSizeF, paper);
        QFETCH(int, perSheet);
        QFETCH(bool, landscape);
        const Imposition sheet = imposeCards(paper * U, card * U, 10 * U, 6 * U);
        QCOMPARE(sheet.perSheet(), perSheet);
        QCOMPARE(sheet.landscape, landscape);
        QCOMPARE(sheet.sheet.width() > sheet.sheet.height(), landscape);
        const QRectF printable
            = QRectF(QPointF(0, 0), sheet.sheet).adjusted(10 * U, 10 * U, -10 * U, -10 * U);
        for (std::size_t a = 0; a < sheet.places.size(); ++a) {
            QCOMPARE(sheet.places[a].size(), card * U);
            QVERIFY(printable.contains(sheet.places[a]));
            for (std::size_t b = a + 1; b < sheet.places.size(); ++b)
                QVERIFY(!sheet.places[a]
                             .adjusted(-5.9 * U, -5.9 * U, 5.9 * U, 5.9 * U)
                             .intersects(sheet.places[b]));
        }
        PageLayout blank;
        blank.size = card * U;
        const std::vector<PageLayout> cards(std::size_t(perSheet), blank);
        const PageLayout page = layoutImposedSheet(sheet, cards, 0.1 * U, 1 * U, 5 * U);
        QCOMPARE(page.size, sheet.sheet);
        for (const LineItem &l : page.lines) {
            QVERIFY(QRectF(QPointF(0, 0), page.size).contains(l.line.p1()));
            for (const QRectF &place : sheet.places) {
                const QRectF clear = place.adjusted(-0.99 * U, -0.99 * U, 0.99 * U, 0.99 * U);
                QVERIFY(!clear.contains(l.line.p1()) && !clear.contains(l.line.p2()));
            }
        }
        // Beyond each corner, along both of its edges: a mark on the line, outward.
        const auto marked = [&](QPointF corner, QPointF outward) {
            return std::any_of(page.lines.begin(), page.lines.end(), [&](const LineItem &l) {
                const QLineF &m = l.line;
                const bool along = outward.x() == 0 ? m.x1() == corner.x() && m.x2() == corner.x()
                                                    : m.y1() == corner.y() && m.y2() == corner.y();
                const QPointF mid = m.center() - corner;
                return along && QPointF::dotProduct(mid, outward) > 0;
            });
        };
        for (const QRectF &p : sheet.places) {
            for (const QPointF &c : {p.topLeft(), p.topRight(), p.bottomLeft(), p.bottomRight()}) {
                const double sx = c.x() < p.center().x() ? -1 : 1;
                const double sy = c.y() < p.center().y() ? -1 : 1;
                QVERIFY(marked(c, QPointF(0, sy)));
                QVERIFY(marked(c, QPointF(sx, 0)));
            }
        }
    }
};

QTEST_MAIN(TstDeskLayout)
#include "tst_desklayout.moc"
