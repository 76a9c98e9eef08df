// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/twelvemonthcommand.h"

#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace solnea {

// The sheets a wall calendar prints on, by the names the command line and the document use
// (B4 and B5 are the JIS sizes a Japanese user means), in millimetres, portrait.
std::optional<QSizeF> paperSizeByName(std::string_view name);
QString paperName(QSizeF paperMm); // "A4"; empty for a size with no name

// The cards a desk calendar stands on, as they stand (width x height, mm): hagaki 148x100, cd
// 126x110 (the card of a CD-case stand), a5 210x148, b6 182x128, or a size of one's own, 150x100mm.
std::optional<QSizeF> deskCardByName(std::string_view name);
inline constexpr double kLeastDeskCardMm = 100;
inline constexpr double kLargestDeskCardMm = 420;

// A twelve-month calendar as the user made it: the plan (year, start month, look, sheet, crops)
// each month's picture and the cover's. Saved as a small JSON file ending in .solnea-calendar, the pictures
// stored relative to the file when they lie in its folder.
struct CalendarDocument {
    TwelveMonthPlan plan;
    std::array<QString, 12> pictures; // absolute paths; empty: no picture chosen
    QString coverPicture; // absolute; empty: the cover shows the first month's

    static constexpr std::string_view kSuffix = ".solnea-calendar";

    // nullopt, with *problem in Japanese, for a file that cannot be read or is no calendar.
    static std::optional<CalendarDocument> read(const QString &path, QString *problem);
    // Written whole or not at all; false with *problem in Japanese.
    bool write(const QString &path, QString *problem) const;
};

} // namespace solnea
