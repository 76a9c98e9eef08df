// SPDX-License-Identifier: GPL-3.0-or-later
// 雑節, 行事 and events in the legible month's cells: on their day, shortened with an ellipsis when
// the name is longer than the cell, and nothing when no group is asked for.
#include "drawing/legiblecalendar.h"
#include "drawing/previewpage.h"

#include <QtTest>

using namespace solnea;

namespace {

// The result points into layout.texts, so it is valid just as long as that layout lives and its
// texts stay unchanged. The text must match exactly, so a name shortened with an ellipsis is not
// found by its full form. The role keeps a day number apart from equal digits set for another
// purpose.
const LegibleText *findText(const LegibleLayout &layout, const QString &text, TextRole role)
{
    for (const LegibleText &t : layout.texts) {
        if (t.text == text && t.role == role)
            return &t;
    }
    // Null stands for "not laid out"; callers check it before they use the result.
    return nullptr;
}

// The day number's column is a seventh of the panel; the note sits under the number, inside it.
bool inCellOf(const LegibleLayout &layout, const LegibleText &note, int day)
{
    const LegibleText *number = findText(layout, QString::number(day), TextRole::Day);
    if (!number)
        return false;
    // The column is rebuilt from the day number, taking the number as centred in it. With a panel
    // 700 wide a column is 100, so a number centred at 250 gives a column from 200 to 300.
    const double column = layout.panels.front().width() / 7;
    const double left = number->box.center().x() - column / 2;
    // Half a unit of slack at each side absorbs rounding. A number box from 40 to 60 lets the note
    // start anywhere from 40 up to, but not at, 80.
    return note.box.left() >= left - 0.5 && note.box.right() <= left + column + 0.5
        && note.box.top() >= number->box.top()
        && note.box.top() < number->box.bottom() + number->box.height();
}

} // namespace

class TestLegibleNotes : public QObject
{
    Q_OBJECT

private slots:
    void notesFallOnTheirDays_data()
    {
        // The days hold for March 2026, the month laid out below: the equinox is on the 20th, and
        // 彼岸入り comes three days before it, on the 17th.
        QTest::addColumn<bool>("koyomi");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        QTest::newRow("zassetsu") << false << 17 << QStringLiteral("彼岸入り");
        QTest::newRow("gyoji") << false << 3 << QStringLiteral("桃の節句");
        QTest::newRow("with koyomi") << true << 25 << QStringLiteral("社日");
        QTest::newRow("on a Saturday") << false << 14 << QStringLiteral("ホワイトデー");
    }
    void notesFallOnTheirDays()
    {
        QFETCH(bool, koyomi);
        QFETCH(int, day);
        QFETCH(QString, name);
        CalendarLook look {CalendarStyle::Legible, false, koyomi, NoteGroups {true, true, false}};
        // No MonthNotes is passed, so the layout has to come up with the names itself from the
        // groups switched on in the look.
        const auto layout = layoutLegibleCalendar(CalendarKind::Month, QSizeF(1024, 722), 2026, 3, look);
        QVERIFY(layout);
        const LegibleText *note = findText(*layout, name, TextRole::Event);
        QVERIFY2(note, qPrintable(name));
        QVERIFY(inCellOf(*layout, *note, day));
    }

    void aLongEventIsShortenedInsideItsCell()
    {
        MonthNotes notes = notesOfMonth(2026, 3, {});
        // The list is indexed by the day of the month itself: entry 10 is the 10th, the day
        // checked at the end.
        notes.days[10].events = {"とても長い名前の予定で、一つの枠にはとても入りきらない家族の集まり"};
        const CalendarLook look {CalendarStyle::Legible, false, false, NoteGroups {false, false, true}};
        const auto layout
            = layoutLegibleCalendar(CalendarKind::Month, QSizeF(800, 600), 2026, 3, look, &notes);
        QVERIFY(layout);
        // The shortened text is not known beforehand, so it is found by its role. The look has one
        // group on and one day carries an event, so one such text is expected.
        const LegibleText *shown = nullptr;
        for (const LegibleText &t : layout->texts) {
            if (t.role == TextRole::Event)
                shown = &t;
        }
        QVERIFY(shown);
        QVERIFY2(shown->text.endsWith(QStringLiteral("…")), qPrintable(shown->text));
        QVERIFY(shown->text.startsWith(QStringLiteral("とても長い")));
        QVERIFY(inCellOf(*layout, *shown, 10));
    }

    // The preview's page (window, render, wallpaper) carries the caller's events too.
    void thePreviewPageCarriesTheEvents()
    {
        MonthNotes notes = notesOfMonth(2026, 12, {false, true, false});
        notes.days[20].events = {"忘年会"};
        PreviewPageInput input;
        input.kind = CalendarKind::Month;
        input.year = 2026;
        input.month = 12;
        input.look = {CalendarStyle::Legible, false, false, NoteGroups::all()};
        // December gets the second group's names and one event by hand; both must come out of the
        // same page.
        input.area = QSize(800, 560);
        input.picture = QImage(80, 56, QImage::Format_RGB32);
        input.picture.fill(Qt::darkGreen);
        input.notes = &notes;
        MonthTable table;
        const auto page = layoutPreviewPage(input, table);
        QVERIFY(page);
        QStringList events;
        for (const TextRun &t : page->texts) {
            if (t.role == TextRole::Event)
                events << t.text;
        }
        QVERIFY2(events.contains(QStringLiteral("忘年会")), qPrintable(events.join(u',')));
        QVERIFY(events.contains(QStringLiteral("大晦日")));
    }

    void noGroupsNoNotes()
    {
        // The koyomi flag stays on, so its entries must not take the Event role either.
        const CalendarLook look {CalendarStyle::Legible, false, true, NoteGroups {}};
        const auto layout = layoutLegibleCalendar(CalendarKind::Month, QSizeF(1024, 722), 2026, 3, look);
        QVERIFY(layout);
        for (const LegibleText &t : layout->texts)
            QVERIFY2(t.role != TextRole::Event, qPrintable(t.text));
    }
};

QTEST_MAIN(TestLegibleNotes)
#include "tst_legiblenotes.moc"
