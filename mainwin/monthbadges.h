// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

namespace solnea {

class TwelveMonthAssignment;

// For each picture of a twelve-month calendar, the months it is given to as a short text for its
// thumbnail, keyed by its path: "4月", "4・5月", "4月ほか" past two months (a cell is only fifty
// pixels wide), "全月" when it has every page. Months follow the pages from startMonth (1..12).
QHash<QString, QString> monthBadges(const TwelveMonthAssignment &assignment, int startMonth);

} // namespace solnea
