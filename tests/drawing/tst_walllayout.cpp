// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/walllayout.h"
#include "drawing/wallnotes.h"
#include "engine/daynotes.h"

#include "engine/koyomi.h"
#include "platform/japanesefont.h"
#include "tests/support/pagegeometry.h"

#include <QtTest>

#include "drawing/contrast.h"
#include "engine/era.h"

#include <map>
#include <optional>
#include <set>
#include <string_view>

using namespace solnea;
using namespace solnea::testing;

namespace {

constexpr double kPoint = 25.4 / 72 * kWallUnitsPerMm; // layout units

struct Paper {
    const char *name;
    QSizeF mm;
};
const Paper kPapers[] = {{"A4", {210, 297}}, {"A3", {297, 420}}, {"B5", {182, 257}},
    {"Letter", {215.9, 279.4}}, {"Tabloid", {279.4, 431.8}}};

WallSheet sheetOf(QSizeF mm, bool landscape, double bleedMm = 0)
{
    WallSheet sheet;
    const QSizeF upright(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height()));
    sheet.trim = (landscape ? upright.transposed() : upright) * kWallUnitsPerMm;
    sheet.bleed = bleedMm * kWallUnitsPerMm;
    return sheet;
}

// 六曜 every day, the 節気 and 旧暦 where they fall, and a long event on the 10th: the most a cell carries.
WallNotes fullNotes(int year, int month)
{
    WallNotes notes;
    KoyomiMonth days;
    if (koyomiOfMonth(year, month, days) != KoyomiStatus::OutOfRange) {
        for (int d = 1; d <= days.dayCount; ++d) {
            const KoyomiDay &k = days.days[static_cast<std::size_t>(d)];
            const auto r = rokuyoName(k.rokuyo);
            notes[static_cast<std::size_t>(d)].rokuyo = QString::fromUtf8(r.data(), qsizetype(r.size()));
            if (k.term) {
                const auto t = solarTermName(*k.term);
                notes[static_cast<std::size_t>(d)].term = QString::fromUtf8(t.data(), qsizetype(t.size()));
            }
            if (k.lunar.day == 1)
                notes[static_cast<std::size_t>(d)].lunar
                    = QStringLiteral("旧") + QString::fromStdString(lunarDateText(k.lunar));
        }
    }
    notes[10].events.push_back({QStringLiteral("町内会の餅つき大会と新年会")});
    return notes;
}

// What lies under a point: the topmost box or band there, else the paper.
QColor groundAt(const PageLayout &page, QPointF at)
{
    for (auto l = page.lines.rbegin(); l != page.lines.rend(); ++l) {
        if (l->flatEnds && l->line.y1() == l->line.y2() && at.x() >= l->line.x1() && at.x() <= l->line.x2()
            && std::abs(at.y() - l->line.y1()) <= l->width / 2)
            return l->colour;
    }
    for (auto b = page.boxes.rbegin(); b != page.boxes.rend(); ++b) {
        if (b->rect.contains(at) && b->fill.isValid() && b->fill.alpha() == 255)
            return b->fill;
    }
    return page.paper;
}

// March 2025 as busy as a family makes it: 春分の日 with 春分 and 社日 and three events on the
// 20th, a ten-letter event, a trip over a week's turn, and a six-week month.
WallNotes stressNotes()
{
    WallNotes notes = fullNotes(2025, 3);
    notes[10].events.clear();
    notes[20].zassetsu << QStringLiteral("社日");
    notes[17].zassetsu << QStringLiteral("彼岸入り");
    notes[3].gyoji << QStringLiteral("桃の節句");
    for (const char *name : {"颯太の誕生日", "歯医者", "おばあちゃんの米寿のお祝い会"})
        notes[20].events.push_back({QString::fromUtf8(name)});
    notes[5].events.push_back({QStringLiteral("保育園の卒園式の準備")});
    for (std::size_t d = 13; d <= 17; ++d)
        notes[d].events.push_back({QStringLiteral("家族旅行（北海道）"), {}, d > 13, d < 17});
    return notes;
}

// The company's band: its lines and logo on the sheet under a hairline, and everything else of
// the page (the grid, the notes, the photo) above that hairline; nothing over the logo.
void checkBand(const PageLayout &page, const TextMeasure &measure)
{
    const auto hairline = std::max_element(page.lines.begin(), page.lines.end(),
        [](const LineItem &a, const LineItem &b) { return a.line.y1() < b.line.y1(); });
    QVERIFY(hairline != page.lines.end());
    const double bandTop = hairline->line.y1();
    const auto logo = std::find_if(page.photos.begin(), page.photos.end(),
        [](const PhotoPlacement &p) { return p.picture.size() == QSize(400, 160); });
    QVERIFY(logo != page.photos.end());
    QVERIFY(qAbs(logo->target.width() / logo->target.height() - 2.5) < 1e-6);
    QVERIFY(logo->target.top() > bandTop && logo->target.bottom() < page.size.height());
    int lines = 0;
    for (const Ink &ink : inksOf(page, measure)) {
        const bool inBand = ink.run->role == TextRole::Imprint;
        lines += inBand;
        QVERIFY2(inBand ? ink.ink.top() > bandTop && QRectF(QPointF(), page.size).contains(ink.ink)
                        : ink.ink.bottom() < bandTop,
            qPrintable(ink.run->text));
        QVERIFY2(!ink.ink.intersects(logo->target), qPrintable(ink.run->text));
    }
    QVERIFY2(lines >= 2, "the name, and the address with the telephone");
    for (const LineItem &l : page.lines) {
        if (&l != &*hairline)
            QVERIFY(std::max(l.line.y1(), l.line.y2()) < bandTop);
    }
    for (const PhotoPlacement &p : page.photos) {
        if (&p != &*logo)
            QVERIFY(p.target.bottom() < bandTop);
    }
}

} // namespace

class TstWallLayout : public QObject
{
    Q_OBJECT

    QString m_family;
    TextMeasure m_measure;

    WallOptions optionsFor(int weekStart, bool era = false, bool imprint = false) const
    {
        WallOptions options;
        options.family = m_family;
        options.era = era;
        options.weekStart = WeekStart(weekStart);
        if (imprint)
            options.imprint = companyBand();
        return options;
    }

    // A shop's band as customers give it: name, address, telephone and a wide logo.
    static ImprintBand companyBand()
    {
        ImprintBand band;
        band.lines = QStringList {QStringLiteral("株式会社ソルネア写真館"),
            QStringLiteral("〒150-0001 東京都渋谷区神宮前1-2-3 ソルネアビル4階"),
            QStringLiteral("TEL 03-1234-5678")};
        band.logo = QImage(400, 160, QImage::Format_ARGB32);
        band.logo.fill(QColor(0x1c, 0x4f, 0xa8));
        return band;
    }

private slots:
    void initTestCase()
    {
        m_family = wallFontFamily();
        m_measure = wallTextMeasure(m_family);
    }

    void sheets_data()
    {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<bool>("imprint");
        for (const Paper &p : kPapers) {
            for (const bool landscape : {false, true}) {
                QTest::addRow("%s %s", p.name, landscape ? "landscape" : "portrait")
                    << p.mm << landscape << int(WeekStart::Sunday) << false;
            }
        }
        QTest::addRow("A4 portrait, Monday first")
            << QSizeF(210, 297) << false << int(WeekStart::Monday) << false;
        QTest::addRow("A4 landscape, Monday first")
            << QSizeF(210, 297) << true << int(WeekStart::Monday) << false;
        // A company's band at the foot takes its room from the grid.
        for (const Paper &p : {kPapers[0], kPapers[2]}) {
            for (const bool landscape : {false, true}) {
                QTest::addRow("%s %s, imprint", p.name, landscape ? "landscape" : "portrait")
                    << p.mm << landscape << int(WeekStart::Sunday) << true;
            }
        }
    }

    // Every month of a calendar has the same sizes by role, whatever its number of weeks; day
    // numbers and notes keep their least sizes (scaled with the paper against A4); the month
    // number leads, then year and era, then the day numbers, then the notes.
    void everyPageHasTheSameTypeScale_data() { sheets_data(); }
    void everyPageHasTheSameTypeScale()
    {
        QFETCH(QSizeF, paper);
        QFETCH(bool, landscape);
        QFETCH(int, weekStart);
        QFETCH(bool, imprint);
        const WallSheet sheet = sheetOf(paper, landscape);
        const double scale = std::min(sheet.trim.width(), sheet.trim.height()) / (210 * kWallUnitsPerMm);
        const WallOptions options = optionsFor(weekStart, true, imprint);
        std::map<TextRole, double> sizes;
        // Feb 2026 (four weeks), May 2026 and Aug 2026 (six), Jan 1989 and May 2019 (era changes).
        const std::pair<int, int> months[]
            = {{2026, 2}, {2026, 5}, {2026, 8}, {1989, 1}, {2019, 5}, {2026, 11}};
        for (const auto &[year, month] : months) {
            const WallNotes notes = fullNotes(year, month);
            const PageLayout page = layoutWallMonth(sheet, options, year, month, {}, &notes, m_measure);
            std::map<TextRole, double> here;
            for (const TextRun &t : page.texts) {
                if (t.role == TextRole::Note || t.role == TextRole::Event)
                    QVERIFY2(t.size >= 6 * kPoint * scale - 0.5, qPrintable(t.text));
                if (t.role == TextRole::Day || t.role == TextRole::Weekday || t.role == TextRole::Title)
                    here[t.role] = std::max(here[t.role], t.size);
            }
            if (sizes.empty())
                sizes = here;
            QCOMPARE(here, sizes);
        }
        if (paper == QSizeF(210, 297))
            QVERIFY(sizes[TextRole::Day] >= 20 * kPoint);
        const WallTypeScale type = wallTypeScale(sheet);
        QVERIFY(type.month > type.day);
        QVERIFY(type.day > type.year); // the days lead the page, not its year
        QVERIFY(type.year > type.note);
        QVERIFY(type.note >= 6 * kPoint * scale);
    }

    // Each note, holiday name and event lies inside its own day's cell, never across its rules;
    // no two texts of a page overlap.
    void notesStayInTheirCell_data() { sheets_data(); }
    void notesStayInTheirCell()
    {
        QFETCH(QSizeF, paper);
        QFETCH(bool, landscape);
        QFETCH(int, weekStart);
        QFETCH(bool, imprint);
        const WallOptions options
            = optionsFor(weekStart, true, imprint); // the longest titles: 1989年（昭和64年・平成元年）
        for (const auto &[year, month] :
            {std::pair {2026, 5}, std::pair {2026, 1}, std::pair {1989, 1}, std::pair {2025, 3}}) {
            const WallNotes notes = year == 2025 ? stressNotes() : fullNotes(year, month);
            const PageLayout page
                = layoutWallMonth(sheetOf(paper, landscape), options, year, month, {}, &notes, m_measure);
            const std::vector<Ink> inks = inksOf(page, m_measure);
            int numbers = 0;
            int checked = 0;
            for (std::size_t a = 0; a < inks.size(); ++a) {
                const Ink &note = inks[a];
                numbers += note.run->role == TextRole::Day;
                if (isCellNote(note.run->role)) {
                    ++checked;
                    const QRectF cell = cellAround(page, note.ink.center());
                    QVERIFY2(cell.contains(note.ink),
                        qPrintable(QStringLiteral("%1 crosses its cell's rules").arg(note.run->text)));
                }
                for (std::size_t b = a + 1; b < inks.size(); ++b)
                    QVERIFY2(!note.ink.intersects(inks[b].ink),
                        qPrintable(QStringLiteral("%1 overlaps %2").arg(note.run->text, inks[b].run->text)));
                QVERIFY2(QRectF(QPointF(), page.size).contains(note.ink), qPrintable(note.run->text));
            }
            if (imprint)
                checkBand(page, m_measure);
            QCOMPARE(numbers, QDate(year, month, 1).daysInMonth());
            QVERIFY(checked > 31); // every 六曜 at least
            QVERIFY(std::any_of(
                inks.begin(), inks.end(), [](const Ink &i) { return i.run->role == TextRole::Event; }));
        }
    }

    // The busiest month: in every cell each note stands whole (wrapped, never cut while the cell
    // has room) or is counted in the cell's "＋N"; 六曜 on every day; the trip is one bar per week
    // row, named at its start; the sixth week shares the fifth row's cells.
    void stressMonthLosesNothing_data() { sheets_data(); }
    void stressMonthLosesNothing()
    {
        QFETCH(QSizeF, paper);
        QFETCH(bool, landscape);
        QFETCH(int, weekStart);
        QFETCH(bool, imprint);
        const WallOptions options = optionsFor(weekStart, false, imprint);
        const WallNotes notes = stressNotes();
        const PageLayout page
            = layoutWallMonth(sheetOf(paper, landscape), options, 2025, 3, {}, &notes, m_measure);
        const std::vector<Ink> inks = inksOf(page, m_measure);
        std::map<int, QRectF> cellOf;
        std::map<int, QRectF> numberOf;
        for (const Ink &i : inks) {
            if (i.run->role == TextRole::Day) {
                cellOf[i.run->text.toInt()] = cellAround(page, i.ink.center());
                numberOf[i.run->text.toInt()] = i.ink;
            }
        }
        QCOMPARE(int(cellOf.size()), 31);
        // Five rows: 30 and 31 under 23 and 24 in their cells, nothing below the fifth row.
        const int first = weekStart == int(WeekStart::Monday) ? 5 : 6; // the 1st's cell
        for (int d = 36 - first; d <= 31; ++d) {
            QVERIFY(qAbs(cellOf[d].center().x() - cellOf[d - 7].center().x()) < 1);
            QVERIFY(qAbs(cellOf[d].top() - cellOf[d - 7].bottom()) < 1);
            QVERIFY(cellOf[d].height() < cellOf[10].height() * 0.6);
        }
        const QString trip = QStringLiteral("家族旅行（北海道）");
        const auto belongs = [&](const Ink &i, int d) {
            return i.run->role != TextRole::Day && cellOf[d].contains(i.ink.center());
        };
        const auto bandOver = [&](int d) {
            return std::any_of(page.lines.begin(), page.lines.end(), [&](const LineItem &l) {
                return l.flatEnds && cellOf[d].contains(QPointF(cellOf[d].center().x(), l.line.y1()));
            });
        };
        for (int d = 1; d <= 31; ++d) {
            const WallDayNote &n = notes[std::size_t(d)];
            QString shown;
            int more = -1;
            bool cut = false;
            for (const Ink &i : inks) {
                if (!belongs(i, d))
                    continue;
                if (i.run->role == TextRole::More)
                    more = i.run->text.mid(1).toInt();
                else
                    shown += i.run->text;
                // Cut only on the cell's last line.
                if (i.run->text.contains(u'…') && !i.run->text.startsWith(trip.left(4)))
                    cut = cut || cellOf[d].bottom() - i.ink.bottom() > i.ink.height() * 1.5;
            }
            QStringList hidden;
            for (const HiddenNotes &h : page.hidden) {
                if (h.cell.intersects(cellOf[d]) && h.cell.contains(numberOf[d].center()))
                    hidden = h.notes;
            }
            QCOMPARE(more, hidden.isEmpty() ? -1 : int(hidden.size()));
            QVERIFY2(!cut || !hidden.isEmpty(),
                qPrintable(QStringLiteral("%1: cut with room: %2").arg(d).arg(shown)));
            QVERIFY2(
                shown.contains(n.rokuyo), qPrintable(QStringLiteral("%1: no 六曜 in %2").arg(d).arg(shown)));
            QStringList expected {n.term, n.lunar};
            expected << n.zassetsu << n.gyoji;
            for (const WallEvent &e : n.events)
                expected << e.name;
            for (const QString &text : std::as_const(expected)) {
                if (text.isEmpty() || hidden.contains(text) || shown.contains(text))
                    continue;
                const bool inBar
                    = std::any_of(notes[std::size_t(d)].events.begin(), notes[std::size_t(d)].events.end(),
                          [&](const WallEvent &e) {
                              return e.name == text && (e.fromDayBefore || e.toDayAfter);
                          })
                    && bandOver(d);
                QVERIFY2(
                    inBar, qPrintable(QStringLiteral("%1: %2 lost (shown: %3)").arg(d).arg(text, shown)));
            }
        }
        // On an upright A4 or larger the busiest day holds every note whole.
        if (!landscape && paper.height() >= 297) {
            QVERIFY(std::none_of(page.hidden.begin(), page.hidden.end(),
                [&](const HiddenNotes &h) { return h.cell.contains(numberOf[20].center()); }));
        }
        // The trip: one bar to the row's end and one on from the next row's start, each named.
        QVERIFY(std::any_of(inks.begin(), inks.end(), [&](const Ink &i) { return i.run->text == trip; }));
        QCOMPARE(int(std::count_if(inks.begin(), inks.end(),
                     [&](const Ink &i) { return i.run->text.startsWith(trip.left(4)); })),
            2);
    }

    // A note no cell of its size could hold whole is cut on the lines left, not hidden, even under
    // a holiday's name; the cell then has nothing to count.
    void aNoteLongerThanItsCellIsCut_data() { sheets_data(); }
    void aNoteLongerThanItsCellIsCut()
    {
        QFETCH(QSizeF, paper);
        QFETCH(bool, landscape);
        QFETCH(int, weekStart);
        QFETCH(bool, imprint);
        const QString longest = QStringLiteral(
            "町内会の春の大掃除と花見の会の打ち合わせ（公民館の二階の会議室、資料を持参のこと）");
        WallNotes notes {};
        notes[29].events.push_back({longest});
        const PageLayout page = layoutWallMonth(
            sheetOf(paper, landscape), optionsFor(weekStart, false, imprint), 2027, 4, {}, &notes, m_measure);
        QString shown;
        for (const TextRun &t : page.texts) {
            if (t.role == TextRole::Event)
                shown += t.text;
            QVERIFY(t.role != TextRole::More);
        }
        QVERIFY2(shown.startsWith(longest.left(8)) && shown.endsWith(u'…'), qPrintable(shown));
        QVERIFY(page.hidden.empty());
    }

    // Six rows when asked: the 30th gets a cell of its own, under the 23rd. No day is marked
    // unless one is named, and then that day alone.
    void sixRowsWhenAsked()
    {
        WallOptions options;
        options.family = m_family;
        options.weekRows = 6;
        const auto marks = [](const PageLayout &page) {
            std::vector<QRectF> out;
            for (const BoxItem &b : page.boxes)
                if (b.strokeWidth > 0)
                    out.push_back(b.rect);
            return out;
        };
        const WallSheet sheet = sheetOf({210, 297}, false);
        QVERIFY(marks(layoutWallMonth(sheet, options, 2025, 3, {}, nullptr, m_measure)).empty());
        options.today = 12;
        const PageLayout page = layoutWallMonth(sheet, options, 2025, 3, {}, nullptr, m_measure);
        std::map<QString, QRectF> days;
        for (const Ink &i : inksOf(page, m_measure))
            if (i.run->role == TextRole::Day)
                days[i.run->text] = i.ink;
        QCOMPARE(days["30"].height(), days["23"].height());
        QVERIFY(days["30"].top() > days["23"].bottom() + 10 * kWallUnitsPerMm);
        const std::vector<QRectF> marked = marks(page);
        QCOMPARE(marked.size(), std::size_t(1));
        QVERIFY(marked.front().contains(days["12"]));
    }

    // Flip the pages: the year line starts at one place on all twelve, smaller than the day
    // numbers, with its 干支; a page has at most two small sizes and every text keeps 4.5:1
    // against what lies under it. A hanging sheet keeps its band without a printed hole.
    void titlesAndInks_data() { sheets_data(); }
    void titlesAndInks()
    {
        QFETCH(QSizeF, paper);
        QFETCH(bool, landscape);
        QFETCH(int, weekStart);
        QFETCH(bool, imprint);
        WallSheet sheet = sheetOf(paper, landscape);
        sheet.hanging = true;
        const WallOptions options = optionsFor(weekStart, true, imprint);
        const WallTypeScale type = wallTypeScale(sheet);
        std::optional<QPointF> yearAt;
        for (int month = 1; month <= 12; ++month) {
            const WallNotes notes = month == 3 ? stressNotes() : fullNotes(2027, month);
            const PageLayout page = layoutWallMonth(sheet, options, 2027, month, {}, &notes, m_measure);
            QVERIFY(page.rings.empty());
            std::set<double> small;
            QString header;
            for (const Ink &i : inksOf(page, m_measure)) {
                const TextRun &t = *i.run;
                if (t.size < type.year * 0.99 && t.role != TextRole::Day)
                    small.insert(t.size);
                if (t.role == TextRole::Subtitle && t.size >= type.year * 0.99) {
                    header += t.text;
                    if (t.text.endsWith(u'年') && t.text.front().isDigit()) {
                        if (!yearAt)
                            yearAt = i.ink.topLeft();
                        QVERIFY2((i.ink.topLeft() - *yearAt).manhattanLength() < 0.5,
                            qPrintable(QStringLiteral("%1月: the year moves").arg(month)));
                        QVERIFY(t.size < type.day);
                    }
                }
                const double ratio = contrastRatio(t.colour, groundAt(page, i.ink.center()));
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(t.text).arg(ratio)));
            }
            QVERIFY2(small.size() <= 2, qPrintable(QString::number(small.size())));
            QCOMPARE(*small.begin(), type.note);
            QVERIFY2(header.contains(QStringLiteral("丁未")), qPrintable(header));
        }
    }

    // The calendars' own colours: a light one (Apple's salmon, yellow, white) is darkened for
    // its text until it keeps 4.5:1 on its bar's tint and on every cell, its hue kept; a dark
    // one is drawn as it is. The colour comes from the notes the events part writes.
    void ownColoursKeepTheirContrast()
    {
        MonthNotes extras = notesOfMonth(2027, 3, NoteGroups {});
        const std::vector<std::pair<int, std::string>> coloured = {{4, "#e78074"}, {6, "yellow"},
            {9, "white"}, {11, "navy"}, {13, "notacolour"}, {15, "#e78074"}, {16, "#e78074"}};
        for (const auto &[day, colour] : coloured) {
            DayExtras &d = extras.days[std::size_t(day)];
            d.events.push_back(day >= 15 ? "旅行" : "色 " + colour);
            d.eventColours.push_back(colour);
        }
        const WallNotes notes = wallCellNotes(nullptr, &extras);
        QCOMPARE(notes[4].events.front().colour, QColor(0xe7, 0x80, 0x74));
        QVERIFY(!notes[13].events.front().colour.isValid());
        const WallSheet sheet = sheetOf(QSizeF(210, 297), false);
        const PageLayout page = layoutWallMonth(sheet, optionsFor(0), 2027, 3, {}, &notes, m_measure);
        std::map<QString, QColor> inks;
        for (const Ink &i : inksOf(page, m_measure)) {
            const TextRun &t = *i.run;
            const double ratio = contrastRatio(t.colour, groundAt(page, i.ink.center()));
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(t.text).arg(ratio)));
            if (t.role == TextRole::Event)
                inks[t.text] = t.colour;
        }
        QCOMPARE(inks.count(QStringLiteral("旅行")), std::size_t(1));
        QCOMPARE(inks[QStringLiteral("色 navy")], QColor(Qt::darkBlue));
        for (const QString &light :
            {QStringLiteral("色 #e78074"), QStringLiteral("旅行"), QStringLiteral("色 yellow")}) {
            QVERIFY2(inks.count(light), qPrintable(light));
            const QColor wanted
                = light.endsWith(QStringLiteral("yellow")) ? QColor(Qt::yellow) : QColor(0xe7, 0x80, 0x74);
            QVERIFY2(std::abs(inks[light].hueF() - wanted.hueF()) < 0.03, qPrintable(light));
            QVERIFY(inks[light].valueF() < wanted.valueF());
        }
        // A colour Qt does not know: the calendar's own green.
        QCOMPARE(inks[QStringLiteral("色 notacolour")], QColor(0x0f, 0x6b, 0x45));
        QVERIFY(inks.count(QStringLiteral("色 white")));
    }

    // A kind of note keeps its place in every cell however busy the day: 六曜 top right, 節気
    // and 旧暦 under it (1/8 and 5/6 of 2027 alike), events in the writing space at one offset,
    // a line lower under a holiday's name (昭和の日 on 4/29); two 雑節 of 2/3 whole.
    void notesKeepTheirPlaces_data() { sheets_data(); }
    void notesKeepTheirPlaces()
    {
        QFETCH(QSizeF, paper);
        QFETCH(bool, landscape);
        QFETCH(int, weekStart);
        QFETCH(bool, imprint);
        const WallOptions options = optionsFor(weekStart, false, imprint);
        const WallSheet sheet = sheetOf(paper, landscape);
        struct Placed {
            QString text;
            QPointF fromNumber; // ink's top left from the number's
            double fromRight; // ink's right from the cell's
            double fromTop; // ink's top from the cell's
        };
        const auto placesOf = [&](int month, const WallNotes &notes) {
            const PageLayout page = layoutWallMonth(sheet, options, 2027, month, {}, &notes, m_measure);
            const std::vector<Ink> inks = inksOf(page, m_measure);
            std::map<int, std::vector<Placed>> byDay;
            for (const Ink &own : inks) {
                if (own.run->role != TextRole::Day)
                    continue;
                const QRectF cell = cellAround(page, own.ink.center());
                for (const Ink &i : inks) {
                    if (isCellNote(i.run->role) && cell.contains(i.ink.center()))
                        byDay[own.run->text.toInt()].push_back(
                            {i.run->text, i.ink.topLeft() - own.ink.topLeft(), cell.right() - i.ink.right(),
                                i.ink.top() - cell.top()});
                }
            }
            return byDay;
        };
        const auto find = [](const std::vector<Placed> &placed, const QString &text) {
            const auto it
                = std::find_if(placed.begin(), placed.end(), [&](const Placed &p) { return p.text == text; });
            return it == placed.end() ? std::optional<Placed>() : std::optional<Placed>(*it);
        };
        std::optional<Placed> rokuyo, almanac;
        for (const int month : {1, 5}) {
            const WallNotes notes = fullNotes(2027, month);
            const auto byDay = placesOf(month, notes);
            for (int d = 1; d <= QDate(2027, month, 1).daysInMonth(); ++d) {
                const int dow = QDate(2027, month, 1).dayOfWeek();
                const int index = (weekStart == int(WeekStart::Monday) ? dow - 1 : dow % 7) + d - 1;
                const int days = QDate(2027, month, 1).daysInMonth();
                if (index >= 35 || (index >= 28 && d + 7 <= days))
                    continue; // the shared cells' halves have their own places
                const WallDayNote &n = notes[std::size_t(d)];
                const std::vector<Placed> &placed = byDay.at(d);
                for (const auto &[text, kept] : {std::pair {n.rokuyo, &rokuyo},
                         std::pair {QStringList({n.term, n.lunar}).join(u' ').trimmed(), &almanac}}) {
                    if (text.isEmpty())
                        continue;
                    const auto p = find(placed, text);
                    QVERIFY2(p, qPrintable(QStringLiteral("%1/%2 %3").arg(month).arg(d).arg(text)));
                    if (!*kept)
                        *kept = p;
                    // Glyphs differ in their ink by a hair: 0.3 mm.
                    QVERIFY2(qAbs(p->fromRight - (*kept)->fromRight) < 0.3 * kWallUnitsPerMm
                            && qAbs(p->fromTop - (*kept)->fromTop) < 0.3 * kWallUnitsPerMm,
                        qPrintable(QStringLiteral("%1/%2 moves %3").arg(month).arg(d).arg(text)));
                }
            }
        }

        WallNotes april = fullNotes(2027, 4);
        for (const std::size_t d : {28, 29, 30})
            april[d].events.push_back({QStringLiteral("京都旅行")});
        auto byDay = placesOf(4, april);
        const auto trip = [&](int d) { return find(byDay[d], QStringLiteral("京都旅行")); };
        QVERIFY(trip(28) && trip(29) && trip(30));
        QVERIFY(qAbs(trip(28)->fromTop - trip(30)->fromTop) < 1);
        QVERIFY(trip(29)->fromTop > trip(28)->fromTop + 1); // under 昭和の日
        QVERIFY(qAbs(trip(29)->fromRight - trip(28)->fromRight) < 1);

        WallNotes february {};
        february[3].zassetsu << QStringLiteral("節分") << QStringLiteral("土用の丑の日");
        byDay = placesOf(2, february);
        QString shown;
        for (const Placed &p : byDay[3])
            shown += p.text;
        QVERIFY2(shown.contains(QStringLiteral("節分")) && shown.contains(QStringLiteral("土用の丑の日")),
            qPrintable(shown));
    }

    // A subscription's event in its calendar's colour, the user's own in the look's, from the
    // day notes every calendar is given.
    void eachEventTakesItsCalendarsColour()
    {
        MonthNotes month = notesOfMonth(2026, 9, {});
        DayExtras &day = month.days[21];
        day.events = {"自分の予定", "家族の予定"};
        day.eventOrigins = {{}, {"家族", 0xffd2691eu}};
        const WallNotes notes = wallCellNotes(nullptr, &month);
        WallOptions options;
        options.family = m_family;
        const PageLayout page
            = layoutWallMonth(sheetOf({210, 297}, false), options, 2026, 9, {}, &notes, m_measure);
        std::map<QString, QColor> inks;
        for (const TextRun &t : page.texts) {
            if (t.role == TextRole::Event)
                inks[t.text] = t.colour;
        }
        QCOMPARE(inks.size(), std::size_t(2));
        // The calendar's chocolate, darkened for its text to keep 4.5:1 on any cell.
        const QColor chocolate(0xd2, 0x69, 0x1e);
        const QColor family = inks[QStringLiteral("家族の予定")];
        QVERIFY2(std::abs(family.hueF() - chocolate.hueF()) < 0.03, qPrintable(family.name()));
        QVERIFY2(contrastRatio(family, Qt::white) >= 4.5, qPrintable(family.name()));
        QCOMPARE(inks[QStringLiteral("自分の予定")], QColor(0x0f, 0x6b, 0x45));
    }

    // Monday first: Sunday takes the last column, and the 1st of a month starting on Sunday the
    // seventh cell; the weekday row starts with 月.
    void mondayStartPutsSundayLast()
    {
        WallOptions options;
        options.family = m_family;
        options.weekStart = WeekStart::Monday;
        const PageLayout page
            = layoutWallMonth(sheetOf({210, 297}, false), options, 2026, 2, {}, nullptr, m_measure);
        QList<double> heads;
        std::map<QString, QRectF> days;
        QString firstHead;
        for (const TextRun &t : page.texts) {
            if (t.role == TextRole::Weekday) {
                if (firstHead.isEmpty())
                    firstHead = t.text;
                heads << t.box.center().x();
            }
            if (t.role == TextRole::Day)
                days[t.text] = t.box;
        }
        QCOMPARE(firstHead, QStringLiteral("月"));
        // 1 Feb 2026 is a Sunday: alone in the first week, right of Monday the 2nd's column and
        // on the row above it.
        QVERIFY(days["1"].left() > days["7"].left() - 1);
        QVERIFY(days["1"].top() < days["2"].top());
        QVERIFY(days["2"].left() < days["3"].left());
        QVERIFY(std::abs(days["8"].left() - days["1"].left()) < kWallUnitsPerMm); // side bearings apart
    }

    // The photo fills its frame to the bleed without distortion, crop where the user put it;
    // the trim and the crop marks lie where a print shop looks for them.
    void photoCoversTheFrameUndistorted()
    {
        const WallSheet sheet = sheetOf({210, 297}, false, 3);
        WallOptions options;
        options.family = m_family;
        QImage picture(3000, 1000, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        for (const double crop : {0.0, 0.5, 1.0}) {
            const PageLayout page
                = layoutWallMonth(sheet, options, 2026, 1, {picture, QPointF(crop, 0.5)}, nullptr, m_measure);
            QCOMPARE(page.photos.size(), std::size_t(1));
            const PhotoPlacement &photo = page.photos.front();
            QCOMPARE(photo.picture.cacheKey(), picture.cacheKey());
            QVERIFY(qAbs(photo.source.width() / photo.source.height()
                        - photo.target.width() / photo.target.height())
                < 1e-6);
            QVERIFY(photo.target.left() <= page.trim.left() - 3 * kWallUnitsPerMm + 0.01);
            QVERIFY(photo.target.top() <= page.trim.top() - 3 * kWallUnitsPerMm + 0.01);
            QVERIFY(photo.target.right() >= page.trim.right() + 3 * kWallUnitsPerMm - 0.01);
            QCOMPARE(photo.source.height(), 1000.0);
            QVERIFY(qAbs(photo.source.left() - crop * (3000 - photo.source.width())) < 1e-6);
            QCOMPARE(page.trim.size(), sheet.trim);
            // Eight marks, none reaching into the bleed.
            QCOMPARE(page.lines.size()
                    - std::size_t(std::count_if(page.lines.begin(), page.lines.end(),
                        [](const LineItem &l) { return l.colour != Qt::black; })),
                std::size_t(8));
            const QRectF bleed = page.trim.adjusted(
                -3 * kWallUnitsPerMm, -3 * kWallUnitsPerMm, 3 * kWallUnitsPerMm, 3 * kWallUnitsPerMm);
            for (const LineItem &l : page.lines) {
                if (l.colour == Qt::black)
                    QVERIFY(!bleed.contains(l.line.p1()) && !bleed.contains(l.line.p2()));
            }
        }
    }

    // The printed names and era titles: 振替休日 in its cell, both eras in January 1989 and the
    // change day marked; 令和元年 alone on May 2019.
    void namesAndEras()
    {
        WallOptions options;
        options.family = m_family;
        options.era = true;
        const WallSheet sheet = sheetOf({210, 297}, false);
        // The header's year line is set in parts: it reads as one.
        const auto textsOf = [&](int year, int month) {
            QStringList out;
            QString header;
            for (const TextRun &t :
                layoutWallMonth(sheet, options, year, month, {}, nullptr, m_measure).texts) {
                out << t.text;
                if (t.role == TextRole::Subtitle && !t.text.contains(u' ') && !t.text.contains(u'　'))
                    header += t.text;
            }
            out << header.left(header.size() - 2); // less its 干支
            return out;
        };
        const QStringList may2026 = textsOf(2026, 5);
        QVERIFY(may2026.contains(QStringLiteral("振替休日")));
        QVERIFY(!may2026.contains(QStringLiteral("休日")));
        QVERIFY(textsOf(2026, 9).contains(QStringLiteral("国民の休日")));
        const QStringList jan1989 = textsOf(1989, 1);
        QVERIFY(jan1989.contains(QStringLiteral("1989年（昭和64年・平成元年）")));
        QVERIFY(jan1989.contains(QStringLiteral("平成元年")));
        const QStringList may2019 = textsOf(2019, 5);
        QVERIFY(may2019.contains(QStringLiteral("2019年（令和元年）")));
        QVERIFY(may2019.contains(QStringLiteral("令和元年")));
        QVERIFY(may2019.contains(QStringLiteral("4月（平成31年）"))); // the days before the change
        QVERIFY(!may2019.contains(QStringLiteral("6月（令和元年）")));
        QVERIFY(textsOf(2019, 4).contains(QStringLiteral("2019年（平成31年）")));
    }

    // The cover shows the whole picture; the overview names all twelve months from the start.
    void coverAndOverview()
    {
        WallOptions options;
        options.family = m_family;
        const WallSheet sheet = sheetOf({210, 297}, false);
        QImage picture(1200, 1600, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const PageLayout cover = layoutWallCover(sheet, options, 2026, 4, {picture}, QString(), m_measure);
        QCOMPARE(cover.photos.size(), std::size_t(1));
        QVERIFY(cover.photos.front().source.isEmpty()); // the whole picture
        const QRectF target = cover.photos.front().target;
        QVERIFY(qAbs(target.width() / target.height() - 0.75) < 1e-6);
        QStringList coverTexts;
        for (const TextRun &t : cover.texts)
            coverTexts << t.text;
        QVERIFY(coverTexts.contains(QStringLiteral("2026年 カレンダー")));
        QVERIFY(!coverTexts.join(QString()).contains(QStringLiteral("令和"))); // 和暦 only when asked

        const PageLayout overview = layoutWallOverview(sheet, options, 2026, 4, m_measure);
        QStringList titles;
        for (const TextRun &t : overview.texts) {
            if (t.text.endsWith(QStringLiteral("月")) && t.role == TextRole::Mini && t.size > 12 * kPoint)
                titles << t.text;
        }
        QCOMPARE(titles.size(), 12);
        QCOMPARE(titles.front(), QStringLiteral("4月"));
        QCOMPARE(titles.back(), QStringLiteral("2027年3月"));
    }

    // The cover's title: the default names the year, with its era when asked; the user's own keeps
    // the year under it; a long one is made to fit the sheet.
    void coverTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("era");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("default") << QString() << false << QStringList {QStringLiteral("2027年 カレンダー")};
        QTest::newRow("default with era")
            << QString() << true
            << QStringList {QStringLiteral("2027年 カレンダー"), QStringLiteral("令和9年")};
        QTest::newRow("own") << QStringLiteral("山田商店") << false
                             << QStringList {QStringLiteral("山田商店"), QStringLiteral("2027年")};
        QTest::newRow("own with era")
            << QStringLiteral("山田商店") << true
            << QStringList {QStringLiteral("山田商店"), QStringLiteral("2027年（令和9年）")};
        QTest::newRow("long") << QStringLiteral(
            "株式会社ソルネア写真館・山田商店街振興組合カレンダー二〇二七")
                              << false << QStringList {QStringLiteral("2027年")};
    }
    void coverTitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, era);
        QFETCH(QStringList, expected);
        WallOptions options;
        options.family = m_family;
        options.era = era;
        const WallSheet sheet = sheetOf({210, 297}, false);
        const PageLayout cover = layoutWallCover(sheet, options, 2027, 1, {}, title, m_measure);
        QStringList texts;
        for (const Ink &ink : inksOf(cover, m_measure)) {
            texts << ink.run->text;
            QVERIFY2(QRectF(QPointF(), cover.size).contains(ink.ink), qPrintable(ink.run->text));
        }
        for (const QString &e : expected)
            QVERIFY2(
                texts.contains(e), qPrintable(e + QStringLiteral(" in ") + texts.join(QLatin1Char('|'))));
        if (!title.isEmpty())
            QVERIFY(texts.contains(title));
    }

    // The back lists the holidays of the calendar's twelve months with their weekdays and shows the
    // three months after them, for a calendar year and a fiscal one.
    void overviewHolidaysAndNextMonths_data()
    {
        QTest::addColumn<int>("startMonth");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QStringList>("holidays");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("nextHeading");
        QTest::newRow("2027") << 1 << false
                              << QStringList {QStringLiteral("1月1日|金|元日"),
                                     QStringLiteral("3月22日|月|振替休日"),
                                     QStringLiteral("11月23日|火|勤労感謝の日")}
                              << QStringList {QStringLiteral("1月10日")} << QStringLiteral("2028年1〜3月");
        QTest::newRow("fiscal 2027 landscape")
            << 4 << true
            << QStringList {QStringLiteral("4月29日|木|昭和の日"), QStringLiteral("1月10日|月|成人の日"),
                   QStringLiteral("3月20日|月|春分の日")}
            << QStringList {QStringLiteral("1月11日")} << QStringLiteral("2028年4〜6月");
    }
    void overviewHolidaysAndNextMonths()
    {
        QFETCH(int, startMonth);
        QFETCH(bool, landscape);
        QFETCH(QStringList, holidays);
        QFETCH(QStringList, absent);
        QFETCH(QString, nextHeading);
        WallOptions options;
        options.family = m_family;
        const PageLayout page
            = layoutWallOverview(sheetOf({210, 297}, landscape), options, 2027, startMonth, m_measure);
        // Each row read left to right by ink: the texts sharing a line, in order.
        const std::vector<Ink> inks = inksOf(page, m_measure);
        std::map<int, std::vector<const Ink *>> lines;
        QStringList texts;
        for (const Ink &ink : inks) {
            texts << ink.run->text;
            lines[qRound(ink.ink.center().y() / 4)].push_back(&ink);
        }
        QStringList rows;
        for (auto &[y, runs] : lines) {
            std::sort(runs.begin(), runs.end(),
                [](const Ink *a, const Ink *b) { return a->ink.left() < b->ink.left(); });
            for (std::size_t k = 0; k + 2 < runs.size(); ++k)
                rows << runs[k]->run->text + QLatin1Char('|') + runs[k + 1]->run->text + QLatin1Char('|')
                        + runs[k + 2]->run->text;
        }
        for (const QString &h : holidays)
            QVERIFY2(rows.contains(h),
                qPrintable(h + QStringLiteral(" in ")
                    + rows.filter(h.section(QLatin1Char('|'), 0, 0)).join(QLatin1Char(' '))));
        for (const QString &a : absent)
            QVERIFY2(!texts.contains(a), qPrintable(a));
        QVERIFY(texts.contains(nextHeading));
        // The twelve months' titles stay, and the next three come small after them.
        int big = 0;
        int small = 0;
        for (const TextRun &t : page.texts) {
            if (t.role == TextRole::Mini && t.text.endsWith(QStringLiteral("月")) && t.text.size() > 1)
                ++(t.size > 12 * kPoint ? big : small);
        }
        QCOMPARE(big, 12);
        QCOMPARE(small, 3);
        // Nothing runs off the sheet or over another text.
        for (std::size_t a = 0; a < inks.size(); ++a) {
            QVERIFY(QRectF(QPointF(), page.size).contains(inks[a].ink));
            for (std::size_t b = a + 1; b < inks.size(); ++b)
                QVERIFY2(!inks[a].ink.intersects(inks[b].ink),
                    qPrintable(QStringLiteral("%1 overlaps %2").arg(inks[a].run->text, inks[b].run->text)));
        }
    }

    // Abroad: holidays keep their colour but no name, and neither 干支 nor 和風月名 is printed; the
    // back lists no holidays.
    void abroadNamesNoHoliday()
    {
        WallOptions options = optionsFor(0);
        const WallSheet sheet = sheetOf({210, 297}, false);
        for (const bool abroad : {false, true}) {
            options.abroad = abroad;
            const PageLayout page = layoutWallMonth(sheet, options, 2027, 1, {}, nullptr, m_measure);
            QStringList texts;
            QColor newYear;
            for (const TextRun &t : page.texts) {
                texts << t.text;
                if (t.role == TextRole::Day && t.text == QLatin1String("1"))
                    newYear = t.colour;
            }
            const bool named = std::any_of(page.texts.begin(), page.texts.end(),
                [](const TextRun &t) { return t.role == TextRole::HolidayName; });
            QCOMPARE(named, !abroad);
            QCOMPARE(texts.contains(QStringLiteral("元日")), !abroad);
            QCOMPARE(texts.join(QString()).contains(QStringLiteral("丁未")), !abroad);
            QCOMPARE(texts.join(QString()).contains(QStringLiteral("睦月")), !abroad);
            QVERIFY(texts.join(QString()).contains(QStringLiteral("January")));
            QCOMPARE(newYear, QColor(0xc8, 0x16, 0x1e)); // 元日 is red either way
            const PageLayout back = layoutWallOverview(sheet, options, 2027, 1, m_measure);
            const bool listed = std::any_of(back.texts.begin(), back.texts.end(),
                [](const TextRun &t) { return t.text == QStringLiteral("成人の日"); });
            QCOMPARE(listed, !abroad);
        }
    }

    // 吉日 are almanac notes: under the 雑節 of the day, before its 行事 and the user's events, the
    // two of one day on one line.
    void kichijitsuFollowTheZassetsu()
    {
        WallNotes notes;
        notes[8].zassetsu << QStringLiteral("社日");
        notes[8].kichijitsu << QStringLiteral("天赦日") << QStringLiteral("一粒万倍日");
        notes[8].gyoji << QStringLiteral("七夕");
        notes[8].events.push_back({QStringLiteral("歯医者")});
        const PageLayout page
            = layoutWallMonth(sheetOf({210, 297}, false), optionsFor(0), 2027, 7, {}, &notes, m_measure);
        std::map<QString, double> top;
        for (const Ink &ink : inksOf(page, m_measure))
            top[ink.run->text] = ink.ink.top();
        const QString both = QStringLiteral("天赦日・一粒万倍日");
        QVERIFY2(top.count(both), qPrintable(QStringList(top.size(), QString()).join(QString())));
        QVERIFY(top[QStringLiteral("社日")] < top[both]);
        QVERIFY(top[both] < top[QStringLiteral("七夕")]);
        QVERIFY(top[QStringLiteral("七夕")] < top[QStringLiteral("歯医者")]);
    }

    // The band stands at the foot of the cover, the back and the one-page year as of the months.
    void imprintBandOnEveryPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("landscape");
        for (const char *page : {"cover", "overview", "year"}) {
            for (const bool landscape : {false, true})
                QTest::addRow("%s %s", page, landscape ? "landscape" : "portrait")
                    << QString::fromLatin1(page) << landscape;
        }
    }
    void imprintBandOnEveryPage()
    {
        QFETCH(QString, page);
        QFETCH(bool, landscape);
        const WallOptions options = optionsFor(0, true, true);
        const WallSheet sheet = sheetOf({210, 297}, landscape);
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        const PageLayout laid = page == QLatin1String("cover") ? layoutWallCover(sheet, options, 2027, 1,
                                    {photo}, QStringLiteral("ソルネア写真館 2027"), m_measure)
            : page == QLatin1String("overview") ? layoutWallOverview(sheet, options, 2027, 1, m_measure)
                                                : layoutWallYear(sheet, options, 2027, {photo}, m_measure);
        checkBand(laid, m_measure);
        const std::vector<Ink> inks = inksOf(laid, m_measure);
        for (std::size_t a = 0; a < inks.size(); ++a) {
            for (std::size_t b = a + 1; b < inks.size(); ++b)
                QVERIFY2(!inks[a].ink.intersects(inks[b].ink),
                    qPrintable(QStringLiteral("%1 overlaps %2").arg(inks[a].run->text, inks[b].run->text)));
        }
    }

    // A note wraps where Japanese lines may break: never after an opening bracket, never before
    // a closing one, at every cell width.
    void wrapsKeepBracketsWithTheirWords()
    {
        WallNotes notes;
        const QString name = QStringLiteral("母の誕生日（70歳）");
        notes[8].events.push_back({name});
        WallGridStyle style;
        style.family = m_family;
        style.day = 28;
        style.weekday = 16;
        style.note = 13;
        style.rule = 1;
        style.headHeight = 30;
        int wrapped = 0;
        for (int width = 420; width <= 1400; width += 7) {
            PageLayout page;
            page.size = QSizeF(2000, 1200);
            QVERIFY(layoutWallMonthGrid(page, QRectF(0, 0, width, 900), 2027, 3, style, &notes, m_measure));
            QStringList lines;
            for (const TextRun &t : page.texts) {
                if (t.role == TextRole::Event)
                    lines << t.text;
            }
            if (lines.join(QString()) != name)
                continue; // cut or counted: another test's matter
            wrapped += lines.size() > 1;
            for (const QString &l : lines)
                QVERIFY2(!l.endsWith(QStringLiteral("（")) && !l.startsWith(QStringLiteral("）")),
                    qPrintable(lines.join(QLatin1Char('/'))));
        }
        QVERIFY(wrapped > 0);
    }

    // The grid alone at screen pixels: the same cells for the wallpaper.
    void gridAtScreenPixels()
    {
        PageLayout page;
        page.size = QSizeF(1920, 1080);
        WallGridStyle style;
        style.family = m_family;
        style.day = 28;
        style.weekday = 16;
        style.note = 11;
        style.rule = 1;
        style.headHeight = 30;
        const QRectF area(960, 400, 900, 640);
        QVERIFY(layoutWallMonthGrid(page, area, 2026, 5, style, nullptr, m_measure));
        int days = 0;
        for (const TextRun &t : page.texts) {
            days += t.role == TextRole::Day;
            QVERIFY(area.contains(t.box.center()));
        }
        QCOMPARE(days, 31);
        QVERIFY(!layoutWallMonthGrid(page, area, 5879610, 7, style, nullptr, m_measure));
    }
};

QTEST_MAIN(TstWallLayout)
#include "tst_walllayout.moc"
