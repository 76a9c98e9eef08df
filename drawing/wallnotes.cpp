// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/wallnotes.h"

#include "engine/daynotes.h"
#include "engine/koyomi.h"

#include <algorithm>
#include <string_view>

namespace solnea {

namespace {

// Turns a month's koyomi and its extras into the notes a wall grid draws, one entry per day of the
// month. The two sources are read in separate passes that fill different fields of the same entry,
// so leaving one out does not disturb what the other gives. Event flags come from looking at the
// neighbouring days' names, within the one month.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

WallNotes wallCellNotes(const KoyomiMonth *koyomi, const MonthNotes *extras)
{
    // Entry 0 and the entries past the month's last day stay empty, so a day number is the index
    // as it stands.
    WallNotes room {};
    if (koyomi) {
        for (std::int32_t d = 1; d <= koyomi->dayCount; ++d) {
            const KoyomiDay &day = koyomi->days[static_cast<std::size_t>(d)];
            WallDayNote &note = room[static_cast<std::size_t>(d)];
            note.rokuyo = fromUtf8(rokuyoName(day.rokuyo));
            if (day.term)
                note.term = fromUtf8(solarTermName(*day.term));
            if (day.lunar.day == 1)
                note.lunar = QStringLiteral("旧") + QString::fromStdString(lunarDateText(day.lunar));
            if (day.moon)
                note.moon = fromUtf8(moonPhaseMark(*day.moon));
        }
    }
    if (extras) {
        const auto has = [extras](std::int32_t d, const std::string &name) {
            // The range is checked before indexing because callers ask for day 0 and for the day
            // after the last; both answer false, so a bar does not join across the month's edge.
            if (d < 1 || d > extras->dayCount || d > 31)
                return false;
            const std::vector<std::string> &events = extras->days[static_cast<std::size_t>(d)].events;
            return std::find(events.begin(), events.end(), name) != events.end();
        };
        for (std::int32_t d = 1; d <= extras->dayCount && d <= 31; ++d) {
            const DayExtras &day = extras->days[static_cast<std::size_t>(d)];
            WallDayNote &note = room[static_cast<std::size_t>(d)];
            for (const std::string &name : day.zassetsu)
                note.zassetsu << QString::fromStdString(name);
            for (const std::string &name : day.kichijitsu)
                note.kichijitsu << QString::fromStdString(name);
            for (const std::string &name : day.gyoji)
                note.gyoji << QString::fromStdString(name);
            // The same name on the next day is the same trip, as the events file spreads an event
            // of several days over each of them.
            for (std::size_t i = 0; i < day.events.size(); ++i) {
                const std::string &name = day.events[i];
                // Its own colour or its calendar's, else its subscription's, else the look's ink; a
                // colour Qt does not know is none.
                QColor colour;
                // Colours and origins are matched to events by index, and either list may be
                // shorter than the events.
                if (i < day.eventColours.size() && !day.eventColours[i].empty())
                    colour = QColor::fromString(QLatin1StringView(day.eventColours[i]));
                // A colour of 0 counts as none here.
                if (!colour.isValid() && i < day.eventOrigins.size() && day.eventOrigins[i].colour)
                    colour = QColor::fromRgb(day.eventOrigins[i].colour);
                // A name on days 3, 4 and 5 gives false/true, true/true and true/false.
                note.events.push_back({QString::fromStdString(name), colour.isValid() ? colour : QColor(),
                    has(d - 1, name), has(d + 1, name)});
            }
        }
    }
    return room;
}

} // namespace solnea
