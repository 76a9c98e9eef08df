#include "calendarcommands.h"

#include "arguments.h"
#include "calendar.h"
#include "displaywidth.h"
#include "era.h"
#include "holidaylist.h"
#include "koyomi.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <iterator>
#include <ostream>
#include <sstream>

namespace solnea {

namespace {

constexpr const char *kRed = "\x1b[31m";
constexpr const char *kBlue = "\x1b[34m";
constexpr const char *kReset = "\x1b[0m";
constexpr std::array<const char *, 7> kWeekdayNames = {"日", "月", "火", "水", "木", "金", "土"};
constexpr int kCalendarWidth = 20; // seven columns of two cells and six separators

std::string overflowMessage()
{
    return std::to_string(kLastFullYear + 1)
        + "年7月以降の日付は計算できません（日数が32ビットの範囲を超えます）";
}

// Every month 1..12 of a year up to the last full one fits, so there it is the month number that
// reaches past the limit, not the date.
std::string overflowMessage(std::int32_t year, std::int32_t month)
{
    if (year <= kLastFullYear)
        return "月の番号が大きすぎて日付を計算できません（日数が32ビットの範囲を超えます）: "
            + std::to_string(month);
    return overflowMessage();
}

int fail(std::ostream &err, const std::string &message)
{
    err << "solnea: " << message << '\n';
    return 2;
}

void noteEstimate(std::ostream &err, std::int32_t year, RuleSet rules)
{
    if (rules == RuleSet::Law && equinoxIsEstimate(year))
        err << "solnea: 注意: 2151年以降の春分の日・秋分の日は近似式を延長した推定です\n";
}

struct Month {
    MonthTable table;
    std::vector<NamedHoliday> holidays;
};

// YEAR alone means all twelve months; YEAR MONTH only that one.
// YEAR [MONTH] of cal and days, read once: every month of the year without MONTH.
struct CalendarRequest {
    RuleSet rules = RuleSet::Law;
    std::int32_t year = 0;
    std::int32_t first = 1;
    std::int32_t last = 12;
    std::string error;
};

CalendarRequest readCalendarRequest(const std::vector<std::string> &args)
{
    CalendarRequest r;
    const CalendarArguments a = parseCalendarArguments(args, {"年", "月"}, 1);
    r.error = a.error;
    if (!r.error.empty())
        return r;
    r.rules = a.rules;
    r.year = a.numbers[0];
    if (a.numbers.size() == 2) {
        if (a.numbers[1] < 1 || a.numbers[1] > 12)
            r.error = "月は1から12で指定してください: " + std::to_string(a.numbers[1]);
        r.first = r.last = a.numbers[1];
    }
    return r;
}

bool buildMonth(std::int32_t year, std::int32_t month, RuleSet rules, Month &out)
{
    HolidayMarks marks;
    if (buildMonthTable(year, month, out.table, rules, &marks) != TableStatus::Ok)
        return false;
    out.holidays = holidaysOf(month, out.table, marks, HolidayWording::Display);
    return true;
}

const char *colourOfKind(std::int32_t kind)
{
    if (kind == KindSaturday)
        return kBlue;
    if (kind == KindSunday || kind == KindHoliday)
        return kRed;
    return nullptr;
}

void printMonth(
    std::ostream &out, std::int32_t year, std::int32_t month, const Month &built, bool colour, bool era)
{
    const std::string title
        = era ? monthTitleWithEras(year, month) : std::to_string(year) + "年" + std::to_string(month) + "月";
    out << std::string(std::max(0, (kCalendarWidth - displayWidth(title)) / 2), ' ') << title << '\n';

    for (std::size_t c = 0; c < kWeekdayNames.size(); ++c) {
        const char *col = !colour ? nullptr : c == 0 ? kRed : c == 6 ? kBlue : nullptr;
        out << (c ? " " : "") << (col ? col : "") << kWeekdayNames[c] << (col ? kReset : "");
    }
    out << '\n';

    const MonthTable &t = built.table;
    for (std::int32_t d = 1; d <= t.dayCount; ++d) {
        const std::int32_t column = t.dayColumn[d];
        if (d == 1)
            out << std::string(static_cast<std::size_t>(3 * (column - 1)), ' ');
        else if (column == 1)
            out << '\n';
        else
            out << ' ';
        const char *col = colour ? colourOfKind(t.dayKind[d]) : nullptr;
        out << (col ? col : "") << std::setw(2) << d << (col ? kReset : "");
    }
    out << '\n';

    for (const NamedHoliday &h : built.holidays) {
        out << month << "月" << h.day << "日";
        if (!h.name.empty())
            out << ' ' << h.name;
        out << '\n';
    }
}

} // namespace

int runCalCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour)
{
    // --era: the era year in every title.
    std::vector<std::string> rest;
    std::copy_if(args.begin(), args.end(), std::back_inserter(rest),
        [](const std::string &w) { return w != "--era"; });
    const bool era = rest.size() != args.size();
    const CalendarRequest a = readCalendarRequest(rest);
    if (!a.error.empty())
        return fail(err, a.error);
    const std::int32_t year = a.year;
    const std::int32_t first = a.first;
    const std::int32_t last = a.last;

    // Everything is computed before anything is printed, so an error leaves no half calendar.
    std::vector<Month> months(static_cast<std::size_t>(last - first + 1));
    for (std::int32_t m = first; m <= last; ++m) {
        if (!buildMonth(year, m, a.rules, months[static_cast<std::size_t>(m - first)]))
            return fail(err, overflowMessage());
    }
    noteEstimate(err, year, a.rules);
    std::ostringstream text;
    for (std::int32_t m = first; m <= last; ++m) {
        if (m != first)
            text << '\n';
        printMonth(text, year, m, months[static_cast<std::size_t>(m - first)], colour, era);
    }
    out << text.str();
    return 0;
}

int runHolidaysCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // --display-names: the calendar's words (振替休日, 国民の休日) instead of the law's 休日.
    std::vector<std::string> rest;
    std::copy_if(args.begin(), args.end(), std::back_inserter(rest),
        [](const std::string &w) { return w != "--display-names"; });
    const HolidayWording wording = rest.size() != args.size() ? HolidayWording::Display : HolidayWording::Law;
    const CalendarArguments a = parseCalendarArguments(rest, {"年"}, 1);
    if (!a.error.empty())
        return fail(err, a.error);
    const std::int32_t year = a.numbers[0];
    std::ostringstream text;
    text << std::setfill('0');
    for (std::int32_t m = 1; m <= 12; ++m) {
        std::vector<NamedHoliday> holidays;
        if (holidaysOfMonth(year, m, a.rules, holidays, wording) != TableStatus::Ok)
            return fail(err, overflowMessage());
        for (const NamedHoliday &h : holidays) {
            if (year < 0)
                text << '-';
            text << std::setw(4) << (year < 0 ? -static_cast<std::int64_t>(year) : year) << '-'
                 << std::setw(2) << m << '-' << std::setw(2) << h.day << '\t' << h.name << '\n';
        }
    }
    noteEstimate(err, year, a.rules);
    out << text.str();
    return 0;
}

int runTableCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const CalendarArguments a = parseCalendarArguments(args, {"年", "月"}, 2);
    if (!a.error.empty())
        return fail(err, a.error);
    MonthTable table;
    if (buildMonthTable(a.numbers[0], a.numbers[1], table, a.rules) != TableStatus::Ok)
        return fail(err, overflowMessage(a.numbers[0], a.numbers[1]));
    out << table.dayCount << '\n';
    for (std::int32_t d = 1; d <= table.dayCount; ++d)
        out << d << ' ' << table.dayColumn[d] << ' ' << table.dayKind[d] << '\n';
    return 0;
}

namespace {

// YYYY-MM-DD; years past 9999 keep all their digits, negative years get a minus sign.
void writeDate(std::ostream &out, std::int32_t year, std::int32_t month, std::int32_t day)
{
    out << std::setfill('0');
    if (year < 0)
        out << '-';
    out << std::setw(4) << (year < 0 ? -static_cast<std::int64_t>(year) : year) << '-' << std::setw(2)
        << month << '-' << std::setw(2) << day << std::setfill(' ');
}

void writeDayRows(std::ostream &out, std::int32_t year, std::int32_t month, const MonthTable &table,
    const HolidayMarks &marks, const KoyomiMonth *koyomi)
{
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        writeDate(out, year, month, d);
        out << '\t' << kWeekdayNames[static_cast<std::size_t>(table.dayColumn[d] - 1)] << '\t'
            << table.dayKind[d] << '\t' << (marks.name[d] ? marks.name[d] : "") << '\t';
        if (const auto era = eraOfDate(year, month, d))
            out << eraYearText(*era);
        out << '\t';
        if (koyomi) {
            const KoyomiDay &k = koyomi->days[static_cast<std::size_t>(d)];
            out << lunarDateText(k.lunar) << '\t' << rokuyoName(k.rokuyo) << '\t';
            if (k.term)
                out << solarTermName(*k.term);
        } else {
            out << "\t\t";
        }
        out << '\n';
    }
}

} // namespace

int runDaysCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const CalendarRequest a = readCalendarRequest(args);
    if (!a.error.empty())
        return fail(err, a.error);
    const std::int32_t year = a.year;
    const std::int32_t first = a.first;
    const std::int32_t last = a.last;

    // The year's new moons and terms are computed once, whichever months are printed.
    KoyomiYear koyomi;
    const KoyomiStatus status = koyomiOfYear(year, koyomi);
    std::ostringstream text;
    text << "date\tweekday\tkind\tholiday\tera\tlunar\trokuyo\tterm\n";
    for (std::int32_t m = first; m <= last; ++m) {
        MonthTable table;
        HolidayMarks marks;
        if (buildMonthTable(year, m, table, a.rules, &marks) != TableStatus::Ok)
            return fail(err, overflowMessage());
        writeDayRows(text, year, m, table, marks,
            status == KoyomiStatus::OutOfRange ? nullptr : &koyomi.months[static_cast<std::size_t>(m - 1)]);
    }
    noteEstimate(err, year, a.rules);
    if (status == KoyomiStatus::Estimate)
        err << "solnea: 注意: 1900年より前と2100年より後の旧暦・六曜・二十四節気は推定です\n";
    if (status == KoyomiStatus::OutOfRange)
        err << "solnea: 注意: 旧暦・六曜・二十四節気は" << kFirstKoyomiYear << "年から" << kLastKoyomiYear
            << "年までしか計算できないため空欄です\n";
    out << text.str();
    return 0;
}

} // namespace solnea
