// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/monthbadges.h"

#include "mainwin/twelvemonthassignment.h"

#include <QStringList>

#include <vector>

namespace solnea {

namespace {

// Turns the page-to-picture assignment around into a list of months for each picture, then words
// each list as one short text. Pages without a picture are skipped, so a picture on no page gets
// no entry.
constexpr int kListedMonths = 2;

} // namespace

QHash<QString, QString> monthBadges(const TwelveMonthAssignment &assignment, int startMonth)
{
    // In page order, so a calendar from April shows "12・1月", not "1・12月".
    QHash<QString, std::vector<int>> months;
    // With startMonth 4, page 0 gives (3 + 0) % 12 + 1 = 4 and page 9 gives (3 + 9) % 12 + 1 = 1.
    for (int page = 0; page < 12; ++page) {
        const QString &path = assignment.pictureOf(page);
        if (!path.isEmpty())
            months[path].push_back((startMonth - 1 + page) % 12 + 1);
    }
    QHash<QString, QString> badges;
    for (auto it = months.cbegin(); it != months.cend(); ++it) {
        const std::vector<int> &list = it.value();
        QString text;
        // Tested first, since twelve is also past kListedMonths and would otherwise be worded as
        // the first month and ほか.
        if (list.size() == 12) {
            text = QStringLiteral("全月");
        } else if (list.size() > kListedMonths) {
            text = QStringLiteral("%1月ほか").arg(list.front());
        } else {
            QStringList numbers;
            for (int m : list)
                numbers << QString::number(m);
            text = numbers.join(QStringLiteral("・")) + QStringLiteral("月");
        }
        badges.insert(it.key(), text);
    }
    return badges;
}

} // namespace solnea
