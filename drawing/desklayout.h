// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/walllayout.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <span>

namespace solnea {

// The desk calendar: a card that stands on a desk, the photo across its top and one month (or
// two side by side) below, in the wall look's cells. Cards are WallSheets (no hanging band), in
// the same layout units; the sizes are fitted to the card, not scaled from A4.

struct DeskOptions {
    WallOptions wall;
    int monthsPerCard = 1; // 1 or 2
    double footRoom = 0; // kept free at the card's foot, above its margin (the band takes its own)
    // The photo's strip cut where the photo has the most detail, not where picture.crop says: a
    // card's strip is far wider than a photo, and its middle is often sky.
    bool cropByDetail = true;
};

// The sizes every card of a calendar uses, from the card and its months alone.
struct DeskTypeScale {
    double month = 0;
    double year = 0;
    double monthName = 0;
    double weekday = 0;
    double day = 0;
    double sharedDay = 0;
    double note = 0;
    double rule = 0;
};
DeskTypeScale deskTypeScale(const WallSheet &card, const DeskOptions &options);

// The company's band (wall.imprint) in the card's type: read at arm's length on a desk, never
// below the notes' least size.
ImprintStyle deskImprintStyle(const WallSheet &card);

// Where a card's photo goes, bleed included, without a band.
QRectF deskPhotoFrame(const WallSheet &card, const DeskOptions &options);

// The least the type of a card takes, in points: the day numbers and every note.
inline constexpr double kDeskLeastDayPt = 9;
inline constexpr double kDeskLeastNotePt = 5;

struct DeskMonth {
    std::int32_t year = 0;
    std::int32_t month = 0;
    const WallNotes *notes = nullptr;
    int today = 0; // the day to mark, 0 for none
};

// A month card: the photo, then each month (options.monthsPerCard of them, in order) with its
// number, year line, names and grid. The one-month wall page's notes, colours and holidays.
PageLayout layoutDeskCard(const WallSheet &card, const DeskOptions &options,
    std::span<const DeskMonth> months, const WallPicture &picture, const TextMeasure &measure);

// The cover card: the wall cover on the card, its photo whole over the title.
PageLayout layoutDeskCover(const WallSheet &card, const DeskOptions &options, std::int32_t year,
    std::int32_t startMonth, const WallPicture &picture, const QString &title, const TextMeasure &measure);

} // namespace solnea
