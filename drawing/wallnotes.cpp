// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/wallnotes.h"

#include "engine/daynotes.h"
#include "engine/koyomi.h"

#include <string_view>

namespace solnea {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

WallNotes wallCellNotes(const KoyomiMonth *koyomi, const MonthNotes *extras)
{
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
        }
    }
    if (extras) {
        for (std::int32_t d = 1; d <= extras->dayCount && d <= 31; ++d) {
            const DayExtras &day = extras->days[static_cast<std::size_t>(d)];
            for (const std::vector<std::string> *names : {&day.events, &day.zassetsu, &day.gyoji}) {
                for (const std::string &name : *names)
                    room[static_cast<std::size_t>(d)].extras << QString::fromStdString(name);
            }
        }
    }
    return room;
}

} // namespace solnea
