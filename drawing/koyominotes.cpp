// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/koyominotes.h"

#include "engine/koyomi.h"

namespace solnea {

namespace {

// Turns the calendar engine's data for one month into display strings, one note per day, with text
// converting the engine's UTF-8 names to QString.
QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

DayNotes koyomiNotes(std::int32_t year, std::int32_t month, bool withLunar)
{
    DayNotes notes;
    KoyomiMonth days;
    // A month the engine can't cover gives notes left as they were constructed.
    if (koyomiOfMonth(year, month, days) == KoyomiStatus::OutOfRange)
        return notes;
    // Both arrays are indexed by day of the month, so slot 0 isn't filled.
    for (std::int32_t d = 1; d <= days.dayCount; ++d) {
        const KoyomiDay &day = days.days[static_cast<std::size_t>(d)];
        DayNote &note = notes[static_cast<std::size_t>(d)];
        note.rokuyo = text(rokuyoName(day.rokuyo));
        if (day.term)
            note.term = text(solarTermName(*day.term));
        if (withLunar && day.lunar.day == 1)
            note.lunar = QStringLiteral("旧") + QString::fromStdString(lunarDateText(day.lunar));
    }
    return notes;
}

} // namespace solnea
