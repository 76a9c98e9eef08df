// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

namespace solnea {

// Whether a decoded content stream sets a colour in RGB whose three values are one grey
// ("0.2 0.2 0.2 rg", "… SCN"): what a press would print in four inks.
bool setsNeutralRgb(const QString &contents);

} // namespace solnea
