// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/neutralcolours.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>

namespace solnea {

// Searches the text for three numbers followed by a colour operator and stops at the first triple
// that is grey. Black and white count too, as in "0 0 0 rg".
bool setsNeutralRgb(const QString &contents)
{
    static const QRegularExpression colour(
        QStringLiteral(R"((?:^|\s)([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+(?:rg|RG|scn|SCN|sc|SC)\b)"));
    for (auto it = colour.globalMatch(contents); it.hasNext();) {
        const auto m = it.next();
        const double r = m.captured(1).toDouble(), g = m.captured(2).toDouble(), b = m.captured(3).toDouble();
        // Allows for rounding: 0.2 0.201 0.2 passes, 0.2 0.21 0.2 does not.
        if (std::abs(r - g) < 0.002 && std::abs(g - b) < 0.002)
            return true;
    }
    return false;
}

} // namespace solnea
