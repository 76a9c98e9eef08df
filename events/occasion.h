// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

typedef struct icalcomponent_impl icalcomponent;

namespace solnea {

enum class OccasionKind : std::uint8_t { None, Birthday, Anniversary };

// A yearly event that counts years: a birthday or an anniversary, and the year it counts from
// (0 when the file does not know it).
struct Occasion {
    OccasionKind kind = OccasionKind::None;
    std::int32_t since = 0;
};

// What an event is, as calendar programs mark it: CATEGORIES BIRTHDAY or ANNIVERSARY (in any
// case, or 誕生日 and 記念日, as Thunderbird and phones write them), KDE's address book's
// X-KDE-KABC-BIRTHDAY and X-KDE-KABC-ANNIVERSARY; counted only with a yearly rule, from DTSTART's
// year. A name alone says nothing of the year: 「母の誕生日」 added this year is no newborn's. A year before
// 1700 stands for one the writer did not know (address books write 1604 for a birthday without its year):
// then no age.
Occasion occasionOf(icalcomponent *event);

// The name with the years of that day's occurrence beside it: 「颯太の誕生日（7歳）」,
// 「結婚記念日（10周年）」; the name alone when the years are unknown or not yet one.
std::string withYears(std::string_view name, Occasion occasion, std::int32_t year);

} // namespace solnea
