// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/walllayout.h"
#include "engine/koyomi.h"
#include "platform/japanesefont.h"

#include <QtTest>

#include <map>

using namespace solnea;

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
    notes[10].extras << QStringLiteral("町内会の餅つき大会と新年会");
    return notes;
}

struct Ink {
    const TextRun *run;
    QRectF ink;
};

std::vector<Ink> inksOf(const PageLayout &page, const TextMeasure &measure)
{
    std::vector<Ink> out;
    for (const TextRun &t : page.texts) {
        const TextMetrics m = measure(t.text, t.size, t.bold);
        out.push_back({&t, m.ink.translated(t.box.left(), t.box.top() + m.ascent)});
    }
    return out;
}

double distance(const QRectF &a, const QRectF &b)
{
    const double dx = std::max({0.0, b.left() - a.right(), a.left() - b.right()});
    const double dy = std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::hypot(dx, dy);
}

bool isCellNote(TextRole role)
{
    return role == TextRole::Note || role == TextRole::HolidayName || role == TextRole::Event;
}

} // namespace

class TstWallLayout : public QObject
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

    void sheets_data()
    {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("weekStart");
        for (const Paper &p : kPapers) {
            for (const bool landscape : {false, true}) {
                QTest::addRow("%s %s", p.name, landscape ? "landscape" : "portrait")
                    << p.mm << landscape << int(WeekStart::Sunday);
            }
        }
        QTest::addRow("A4 portrait, Monday first") << QSizeF(210, 297) << false << int(WeekStart::Monday);
        QTest::addRow("A4 landscape, Monday first") << QSizeF(210, 297) << true << int(WeekStart::Monday);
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
        const WallSheet sheet = sheetOf(paper, landscape);
        const double scale = std::min(sheet.trim.width(), sheet.trim.height()) / (210 * kWallUnitsPerMm);
        WallOptions options;
        options.family = m_family;
        options.era = true;
        options.weekStart = WeekStart(weekStart);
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
        QVERIFY(type.month > type.year);
        QVERIFY(type.year > type.day);
        QVERIFY(type.day > type.note);
        QVERIFY(type.note >= 6 * kPoint * scale);
    }

    // Each note, holiday name and event lies inside its own day's cell and nearer that day's
    // number than any other number; no two texts of a page overlap.
    void notesStayWithTheirNumber_data() { sheets_data(); }
    void notesStayWithTheirNumber()
    {
        QFETCH(QSizeF, paper);
        QFETCH(bool, landscape);
        QFETCH(int, weekStart);
        WallOptions options;
        options.family = m_family;
        options.era = true; // the longest titles: 1989年（昭和64年・平成元年）
        options.weekStart = WeekStart(weekStart);
        for (const auto &[year, month] : {std::pair {2026, 5}, std::pair {2026, 1}, std::pair {1989, 1}}) {
            const WallNotes notes = fullNotes(year, month);
            const PageLayout page
                = layoutWallMonth(sheetOf(paper, landscape), options, year, month, {}, &notes, m_measure);
            const std::vector<Ink> inks = inksOf(page, m_measure);
            std::vector<const Ink *> numbers;
            for (const Ink &i : inks) {
                if (i.run->role == TextRole::Day)
                    numbers.push_back(&i);
            }
            QCOMPARE(int(numbers.size()), QDate(year, month, 1).daysInMonth());
            int checked = 0;
            for (std::size_t a = 0; a < inks.size(); ++a) {
                const Ink &note = inks[a];
                // The note belongs to the last number laid before it.
                const Ink *own = nullptr;
                for (const Ink *n : numbers) {
                    if (n->run < note.run)
                        own = n;
                }
                if (isCellNote(note.run->role) && own) {
                    ++checked;
                    for (const Ink *other : numbers) {
                        if (other != own)
                            QVERIFY2(distance(note.ink, own->ink) < distance(note.ink, other->ink),
                                qPrintable(QStringLiteral("%1 (day %2) nearer day %3")
                                               .arg(note.run->text, own->run->text, other->run->text)));
                    }
                }
                for (std::size_t b = a + 1; b < inks.size(); ++b)
                    QVERIFY2(!note.ink.intersects(inks[b].ink),
                        qPrintable(QStringLiteral("%1 overlaps %2").arg(note.run->text, inks[b].run->text)));
            }
            QVERIFY(checked > 31); // every 六曜 at least
            // The long event fits in, shortened if it must be.
            QVERIFY(std::any_of(
                inks.begin(), inks.end(), [](const Ink &i) { return i.run->role == TextRole::Event; }));
        }
    }

    // A kind of note keeps its place in the cell: the same event sits in the same line beside or
    // under its number on a holiday (昭和の日 on 4/29) as on the next day; a note is shortened
    // only when no free line would take it whole (節分 and 土用の丑の日 on 2/3, no 六曜).
    void notesKeepTheirPlaces_data() { sheets_data(); }
    void notesKeepTheirPlaces()
    {
        QFETCH(QSizeF, paper);
        QFETCH(bool, landscape);
        QFETCH(int, weekStart);
        WallOptions options;
        options.family = m_family;
        options.weekStart = WeekStart(weekStart);
        const WallSheet sheet = sheetOf(paper, landscape);
        const auto offsets = [&](int month, const WallNotes &notes) {
            const PageLayout page = layoutWallMonth(sheet, options, 2027, month, {}, &notes, m_measure);
            const std::vector<Ink> inks = inksOf(page, m_measure);
            std::map<QString, std::vector<std::pair<QString, QPointF>>> byDay; // day → (text, offset)
            const Ink *own = nullptr;
            for (const Ink &i : inks) {
                if (i.run->role == TextRole::Day)
                    own = &i;
                else if (own && isCellNote(i.run->role))
                    byDay[own->run->text].push_back({i.run->text, i.ink.topLeft() - own->ink.topLeft()});
            }
            return byDay;
        };

        WallNotes april {};
        for (const std::size_t d : {28, 29, 30})
            april[d].extras << QStringLiteral("京都旅行");
        auto byDay = offsets(4, april);
        for (const QString day : {"28", "29", "30"}) {
            const auto &notes = byDay[day];
            const auto trip = std::find_if(notes.begin(), notes.end(),
                [](const auto &n) { return n.first == QStringLiteral("京都旅行"); });
            QVERIFY2(trip != notes.end(), qPrintable(day));
            const QPointF expected = std::find_if(byDay["28"].begin(), byDay["28"].end(), [](const auto &n) {
                return n.first == QStringLiteral("京都旅行");
            })->second;
            QVERIFY2((trip->second - expected).manhattanLength() < 1,
                qPrintable(QStringLiteral("4/%1 moves the event").arg(day)));
        }

        WallNotes february {};
        february[3].extras << QStringLiteral("節分") << QStringLiteral("土用の丑の日");
        byDay = offsets(2, february);
        QStringList shown;
        for (const auto &[text, offset] : byDay["3"])
            shown << text;
        QCOMPARE(shown.size(), 2);
        QVERIFY2(!shown.join(u' ').contains(u'…'), qPrintable(shown.join(u' ')));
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
        const auto textsOf = [&](int year, int month) {
            QStringList out;
            for (const TextRun &t :
                layoutWallMonth(sheet, options, year, month, {}, nullptr, m_measure).texts)
                out << t.text;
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
        const PageLayout cover = layoutWallCover(sheet, options, 2026, 4, {picture}, m_measure);
        QCOMPARE(cover.photos.size(), std::size_t(1));
        QVERIFY(cover.photos.front().source.isEmpty()); // the whole picture
        const QRectF target = cover.photos.front().target;
        QVERIFY(qAbs(target.width() / target.height() - 0.75) < 1e-6);
        QStringList coverTexts;
        for (const TextRun &t : cover.texts)
            coverTexts << t.text;
        QVERIFY(coverTexts.contains(QStringLiteral("2026")));
        QVERIFY(coverTexts.contains(QStringLiteral("令和8年")));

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

    // The grid alone at screen pixels: the same cells for the wallpaper.
    void gridAtScreenPixels()
    {
        PageLayout page;
        page.size = QSizeF(1920, 1080);
        WallGridStyle style;
        style.family = m_family;
        style.day = 28;
        style.weekday = 16;
        style.holiday = 12;
        style.note = 11;
        style.minNote = 9;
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
