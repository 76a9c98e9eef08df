// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/calendarlayout.h"
#include "drawing/calendarrequest.h"
#include "drawing/classicnotes.h"
#include "drawing/koyominotes.h"
#include "drawing/legiblecalendar.h"
#include "drawing/legiblepainter.h"
#include "drawing/pagelayout.h"
#include "print/printcommand.h"
#include "tests/support/recordingprinter.h"

#include <QPagedPaintDevice>
#include <QtTest>

using namespace solnea;

namespace {

// The preview label font at 96 dots per inch: digits 8 pixels wide, the rest 16, lines 16 high.
QSize labelSize(const QString &text)
{
    // The loop counts UTF-16 units, so 旧1月1日 is 3 x 16 + 2 x 8 = 64 pixels wide. A fixed rule in
    // place of real font metrics keeps the classic layouts the same on every machine.
    int w = 0;
    for (QChar c : text)
        w += c.unicode() < 128 ? 8 : 16;
    return QSize(w, 16);
}

} // namespace

// Qt Test calls a slot's _data partner first and then the slot once per row. QFETCH finds a value
// by column name and exact type, so a column added in one must be matched in the other.
class TstKoyomiNotes : public QObject
{
    Q_OBJECT

private slots:
    // The lunar date is expected on the first day of a lunar month, leap months included; 春分 asks
    // for it too and expects an empty text. The 1850 row expects empty texts, not a failure.
    void notesOfADay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("withLunar");
        QTest::addColumn<QString>("rokuyo");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("lunar");
        QTest::newRow("旧正月 2026") << QDate(2026, 2, 17) << true << "先勝"
                                     << ""
                                     << "旧1月1日";
        QTest::newRow("春分 2026") << QDate(2026, 3, 20) << true << "先負"
                                   << "春分"
                                   << "";
        QTest::newRow("leap month 2025") << QDate(2025, 7, 25) << true << "赤口"
                                         << ""
                                         << "旧閏6月1日";
        QTest::newRow("classic look: no lunar date") << QDate(2026, 2, 17) << false << "先勝"
                                                     << ""
                                                     << "";
        QTest::newRow("before the engine's years") << QDate(1850, 1, 1) << true << ""
                                                   << ""
                                                   << "";
    }

    void notesOfADay()
    {
        QFETCH(QDate, date);
        QFETCH(bool, withLunar);
        QFETCH(QString, rokuyo);
        QFETCH(QString, term);
        QFETCH(QString, lunar);
        // The notes are indexed by the day of the month itself, so day 17 is entry 17 and entry 0
        // belongs to no day.
        const DayNote note = koyomiNotes(date.year(), date.month(), withLunar)[std::size_t(date.day())];
        QCOMPARE(note.rokuyo, rokuyo);
        QCOMPARE(note.term, term);
        QCOMPARE(note.lunar, lunar);
    }

    // Beside the classic numbers: inside the area, clear of every label, circle and other note.
    void classicNotesKeepApart_data()
    {
        QTest::addColumn<QSize>("inner");
        QTest::addColumn<int>("orientation");
        // The first three heights are the named window's less 46, as 600 - 46 = 554. The
        // orientation travels as an int and is cast back to Orientation in the test.
        QTest::newRow("800x600") << QSize(800, 554) << 2;
        QTest::newRow("1366x768") << QSize(1366, 722) << 2;
        QTest::newRow("3840x2160") << QSize(3840, 2114) << 2;
        QTest::newRow("portrait window") << QSize(450, 722) << 1;
    }

    void classicNotesKeepApart()
    {
        QFETCH(QSize, inner);
        QFETCH(int, orientation);
        MonthTable table;
        const auto layout = layoutMonthCalendar(
            inner.width(), inner.height(), Orientation(orientation), 2026, 3, labelSize, table);
        QVERIFY(layout);
        const auto notes = layoutClassicNotes(
            *layout, inner.width(), koyomiNotes(2026, 3, false), labelSize, legibleFontMeasure());
        // One note for each of March's 31 days; without this count the loop below could pass on a
        // short list.
        QCOMPARE(notes.size(), 31u);
        // Each note joins this list once it has been checked, so every later note is tested
        // against it and each pair is compared once. Boxes that only share an edge do not count as
        // intersecting.
        std::vector<QRectF> taken;
        for (const LabelPlacement &l : layout->labels)
            taken.push_back(QRectF(l.topLeft, labelSize(l.caption)));
        // The square around the circle stands for it, which is stricter than the circle: a note in
        // the square's corner already fails.
        for (const CirclePlacement &c : layout->circles)
            taken.push_back(
                QRectF(c.centre - QPoint(c.radius, c.radius), QSizeF(2 * c.radius, 2 * c.radius)));
        for (const ClassicNote &note : notes) {
            QVERIFY(QRectF(0, 0, inner.width(), inner.height()).contains(note.box));
            QVERIFY(note.pixelSize >= 6);
            for (const QRectF &r : taken)
                QVERIFY2(!note.box.intersects(r), qPrintable(note.text));
            taken.push_back(note.box);
        }
    }

    void legibleMonthShowsTheKoyomi()
    {
        const auto layout = layoutLegibleCalendar(
            CalendarKind::Month, QSizeF(1366, 768), 2026, 3, {CalendarStyle::Legible, false, true});
        QVERIFY(layout);
        QStringList notes;
        // Gathering by role keeps the holiday name 春分の日 out of the list, and contains() compares
        // whole strings, so 六曜 and term must be separate texts here.
        for (const LegibleText &t : layout->texts) {
            if (t.role == TextRole::Note)
                notes << t.text;
        }
        QVERIFY(notes.contains(QStringLiteral("先負")));
        QVERIFY(notes.contains(QStringLiteral("春分"))); // beside 春分の日's 六曜
        QVERIFY(notes.contains(QStringLiteral("旧2月1日")));
        QVERIFY(notes.contains(QStringLiteral("啓蟄"))); // alone on its line
    }

    // The printed classic month: each 六曜 in small type on its day's line, right of the number.
    void classicPrintAddsTheKoyomi()
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        MonthTable table;
        RecordingPrinterSurface printer;
        PrintCommand command(printer,
            {QString(), picture, QSize(), CalendarKind::Month, 2026, 3,
                {CalendarStyle::Classic, false, true}},
            table);
        QVERIFY(command.run().accepted);
        const PageLayout page = command.layoutPage();
        // Page lengths are in device dots: at 600 dots per inch a point is 600 / 72 = 8.33 dots,
        // and the 9 point note is 75.
        const double perPoint = printer.device().logicalDpiY() / 72.0;
        // Returns the first run whose whole text matches. The iterator points into page.texts, so
        // page must stay alive and unchanged while it is used.
        const auto find = [&](const QString &text) {
            return std::find_if(
                page.texts.begin(), page.texts.end(), [&](const TextRun &t) { return t.text == text; });
        };
        const auto number = find(QStringLiteral("20"));
        // In print the 六曜 and the term of the 20th share one run, parted by a space.
        const auto note = find(QStringLiteral("先負 春分"));
        QVERIFY(number != page.texts.end() && note != page.texts.end());
        QCOMPARE(note->size, 9 * perPoint);
        QVERIFY(!note->bold);
        // Two digits of about half the 30 point type size take 2 x 15 points, so the note starts
        // beyond the number's right edge.
        QVERIFY(note->box.x() > number->box.x() + 2 * 15 * perPoint);
        QVERIFY(note->box.y() > number->box.y() && note->box.y() < number->box.y() + 30 * perPoint);
        QCOMPARE(find(QStringLiteral("21"))->size, 30 * perPoint); // the numbers keep their size
    }
};

QTEST_MAIN(TstKoyomiNotes)
#include "tst_koyominotes.moc"
