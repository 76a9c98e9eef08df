// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QStringList>

namespace solnea {

// A company's name on its calendars (名入れ): the lines a print shop sets at the foot of every
// page, the name first, then address and telephone, and the company's logo beside them. Laid out
// by layoutImprintBand (drawing/imprintband.h).
struct ImprintBand {
    QStringList lines;
    QImage logo; // null: none

    bool isEmpty() const { return lines.isEmpty() && logo.isNull(); }
};

} // namespace solnea
