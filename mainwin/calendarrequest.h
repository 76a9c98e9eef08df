// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preview/previewcommand.h"

#include <QString>

#include <cstdint>

namespace solnea {

// Why no calendar can be made of what the year and month boxes show, in Japanese; empty when one
// can. While the user edits, a half-typed box keeps the last number (year, month): a command must
// not draw that, so the texts are looked at too. The month counts only for a month's calendar.
QString calendarProblem(CalendarKind kind, const QString &yearText, const QString &monthText,
    std::int32_t year, std::int32_t month);

} // namespace solnea
