// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/eventcalendar.h"

#include <QString>

namespace solnea {

// The user's events in the words 予定… shows them: dates as 2027年3月15日（月）, a weekly repeat
// on its weekday.

QString localDateText(const LocalDate &date);
// When the event is: its day, a span of days, or its day and time as the file gives them.
QString eventWhenText(const EventInfo &event);
// "毎年 3月15日", "毎月 15日", "毎週月曜日" for a repeat from start; empty for none.
QString repeatText(Repeat repeat, const LocalDate &start);
// "、10回", "、2027年5月31日（月）まで", empty without an end.
QString repeatEndText(int count, const LocalDate &until);
// The repetition column of the list: the plain repeats in these words, the others as the file's
// rule reads, with their dates written as above.
QString eventRepeatText(const EventInfo &event);

} // namespace solnea
