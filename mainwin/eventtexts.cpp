// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/eventtexts.h"

#include "drawing/calendartext.h"

#include <QRegularExpression>

namespace solnea {

// Turns an event's dates, time and repetition into the Japanese words of the events list. Full
// dates go through localDateText, so a span, the end of a repetition and a rewritten rule text
// read alike. eventWhenText words when an event happens; eventRepeatText joins repeatText and
// repeatEndText for the plain repeats, and these give empty text when there is nothing to say.
QString localDateText(const LocalDate &date)
{
    return dateText(date.year, date.month, date.day);
}

QString eventWhenText(const EventInfo &event)
{
    if (!event.allDay) {
        // "2026-05-10 09:30 America/New_York": the day in words, the time and its zone as written.
        const QString written = QString::fromStdString(event.startText);
        // The copied part starts at the space itself, so "2026-05-10 09:30" adds " 09:30" to the
        // day; a text without a space adds nothing.
        const qsizetype space = written.indexOf(u' ');
        return localDateText(event.start) + (space < 0 ? QString() : written.mid(space));
    }
    if (event.end != event.start)
        return localDateText(event.start) + QStringLiteral("〜") + localDateText(event.end);
    return localDateText(event.start);
}

QString repeatText(Repeat repeat, const LocalDate &start)
{
    switch (repeat) {
    case Repeat::Yearly:
        return QStringLiteral("毎年 %1月%2日").arg(start.month).arg(start.day);
    case Repeat::Monthly:
        return QStringLiteral("毎月 %1日").arg(start.day);
    case Repeat::Weekly:
        return QStringLiteral("毎週") + weekdayNameText(weekdayColumn(start.year, start.month, start.day));
    case Repeat::Other:
        return QStringLiteral("繰り返し");
    case Repeat::None:
        break;
    }
    return QString();
}

QString repeatEndText(int count, const LocalDate &until)
{
    // A count wins over an end date when both are set; a year of 0 in until means no end date.
    if (count > 0)
        return QStringLiteral("、%1回").arg(count);
    if (until.year > 0)
        return QStringLiteral("、%1まで").arg(localDateText(until));
    return QString();
}

QString eventRepeatText(const EventInfo &event)
{
    if (event.repeat != Repeat::Other)
        return repeatText(event.repeat, event.start) + repeatEndText(event.count, event.until);
    // "2週ごと（2026-03-31まで）" as "2週ごと、2026年3月31日（火）まで".
    QString words = QString::fromStdString(event.ruleText);
    static const QRegularExpression isoUntil(QStringLiteral("（(\\d{4})-(\\d{2})-(\\d{2})まで）"));
    // Only the first bracketed date is replaced, brackets included; a rule without one is returned
    // as it reads.
    if (const QRegularExpressionMatch m = isoUntil.match(words); m.hasMatch())
        words.replace(m.capturedStart(), m.capturedLength(),
            repeatEndText(0, {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()}));
    return words;
}

} // namespace solnea
