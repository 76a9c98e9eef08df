// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/zassetsu.h"

#include "engine/astronomy.h"
#include "engine/calendar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace solnea {

std::string_view zassetsuName(Zassetsu kind)
{
    switch (kind) {
    case Zassetsu::Setsubun:
        return "節分";
    case Zassetsu::HiganStart:
        return "彼岸入り";
    case Zassetsu::HiganEnd:
        return "彼岸明け";
    case Zassetsu::Shanichi:
        return "社日";
    case Zassetsu::Hachijuhachiya:
        return "八十八夜";
    case Zassetsu::Nyubai:
        return "入梅";
    case Zassetsu::Hangesho:
        return "半夏生";
    case Zassetsu::DoyoStart:
        return "土用入り";
    case Zassetsu::DoyoOx:
        return "土用の丑の日";
    case Zassetsu::Nihyakutoka:
        return "二百十日";
    case Zassetsu::Nihyakuhatsuka:
        return "二百二十日";
    }
    return {};
}

void ZassetsuYear::add(const ZassetsuDate &d)
{
    if (m_count < static_cast<std::int32_t>(m_dates.size()))
        m_dates[static_cast<std::size_t>(m_count++)] = d;
}

namespace {

class YearDays
{
public:
    explicit YearDays(std::int32_t year)
        : m_year(year)
        , m_first(julianDayNumber(year, 1, 1))
    { }

    // The JST day the Sun reaches the longitude in this year (285° and more fall in January to
    // March, before 春分).
    std::int64_t dayOfLongitude(double degrees) const
    {
        return jstDayNumber(solarLongitudeJde(m_year, degrees));
    }

    void add(ZassetsuYear &out, std::int64_t jdn, Zassetsu kind) const
    {
        std::int32_t rest = static_cast<std::int32_t>(jdn - m_first);
        std::int32_t month = 1;
        while (month < 12 && rest >= monthDayCount(m_year, month))
            rest -= monthDayCount(m_year, month++);
        out.add({month, rest + 1, kind});
    }

private:
    std::int32_t m_year;
    std::int64_t m_first;
};

// The 戊 day nearest the equinox. When the equinox day is a 癸 day the 戊 days five days before
// and after are equally near by days; then the instant decides, as the older almanacs did: an
// equinox before noon JST is nearer the earlier 戊 day, one from noon on nearer the later.
// (Some modern tables always take the earlier one; the two differ only in those years.)
std::int64_t shanichi(double equinoxJde)
{
    const double jstJd = universalJd(equinoxJde) + 9.0 / 24.0 + 0.5; // days start at .0
    const std::int64_t day = static_cast<std::int64_t>(std::floor(jstJd));
    std::int32_t offset = kStemTsuchinoe - sexagenaryOfDay(day) % 10; // -9..4
    if (offset < -5)
        offset += 10;
    if (offset == -5 && jstJd - static_cast<double>(day) >= 0.5)
        offset = 5;
    return day + offset;
}

} // namespace

KoyomiStatus zassetsuOfYear(std::int32_t year, ZassetsuYear &out)
{
    const KoyomiStatus status = koyomiStatusOf(year);
    if (status == KoyomiStatus::OutOfRange)
        return status;
    out = ZassetsuYear();
    const YearDays days(year);
    const std::int64_t risshun = days.dayOfLongitude(315);
    days.add(out, risshun - 1, Zassetsu::Setsubun);
    days.add(out, risshun + 87, Zassetsu::Hachijuhachiya);
    days.add(out, risshun + 209, Zassetsu::Nihyakutoka);
    days.add(out, risshun + 219, Zassetsu::Nihyakuhatsuka);
    for (const double equinoxLongitude : {0.0, 180.0}) {
        const double jde = solarLongitudeJde(year, equinoxLongitude);
        const std::int64_t equinox = jstDayNumber(jde);
        days.add(out, equinox - 3, Zassetsu::HiganStart);
        days.add(out, equinox + 3, Zassetsu::HiganEnd);
        days.add(out, shanichi(jde), Zassetsu::Shanichi);
    }
    days.add(out, days.dayOfLongitude(80), Zassetsu::Nyubai);
    days.add(out, days.dayOfLongitude(100), Zassetsu::Hangesho);
    // Each 土用 runs to the day before the next 立夏/立秋/立冬/立春, 18° later.
    for (const double start : {297.0, 27.0, 117.0, 207.0}) {
        const std::int64_t first = days.dayOfLongitude(start);
        const std::int64_t end
            = days.dayOfLongitude(start + 18.0 >= 360.0 ? start + 18.0 - 360.0 : start + 18.0);
        days.add(out, first, Zassetsu::DoyoStart);
        std::int64_t ox = first + ((kBranchUshi - sexagenaryOfDay(first) % 12) + 12) % 12;
        for (; ox < end; ox += 12)
            days.add(out, ox, Zassetsu::DoyoOx);
    }
    auto dates = out.dates();
    std::vector<ZassetsuDate> sorted(dates.begin(), dates.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const ZassetsuDate &a, const ZassetsuDate &b) {
        return a.month * 32 + a.day < b.month * 32 + b.day;
    });
    out = ZassetsuYear();
    for (const ZassetsuDate &d : sorted)
        out.add(d);
    return status;
}

} // namespace solnea
