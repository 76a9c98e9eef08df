// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/calendarcommands.h"

#include "app/arguments.h"
#include "app/displaywidth.h"
#include "engine/calendar.h"
#include "engine/era.h"
#include "engine/holidaylist.h"
#include "engine/koyomi.h"
#include "engine/zassetsu.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>

namespace solnea {

namespace {

constexpr const char *kRed = "\x1b[31m";
constexpr const char *kBlue = "\x1b[34m";
constexpr const char *kReset = "\x1b[0m";
constexpr const char *kToday = "\x1b[7m"; // reverse video, as cal(1) marks today
constexpr const char *kMarked = "\x1b[4m"; // underlined: a day with an event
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

// --notes GROUPS (or --notes=GROUPS) taken out of the words; the rest stays for the reader.
struct NotesOption {
    NoteGroups groups;
    std::string error;
};

NotesOption takeNotesOption(std::vector<std::string> &args, NoteGroups defaults)
{
    NotesOption o {defaults, {}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        if (args[i] == "--notes") {
            if (i + 1 >= args.size()) {
                o.error = "--notes の後に zassetsu、gyoji、events をコンマで区切って指定してください";
                return o;
            }
            value = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else if (args[i].rfind("--notes=", 0) == 0) {
            value = args[i].substr(8);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            continue;
        }
        const auto groups = parseNoteGroups(value);
        if (!groups) {
            o.error = "--notes に使えるのは zassetsu、gyoji、events（コンマ区切り）か none です: " + value;
            return o;
        }
        o.groups = *groups;
        --i;
    }
    return o;
}

void noteZassetsuRange(std::ostream &err, KoyomiStatus status)
{
    if (status == KoyomiStatus::Estimate)
        err << "solnea: 注意: 1900年より前と2100年より後の雑節は推定です\n";
    else if (status == KoyomiStatus::OutOfRange)
        err << "solnea: 注意: 雑節は" << kFirstKoyomiYear << "年から" << kLastKoyomiYear
            << "年までしか計算できないため載せていません\n";
}

// YEAR alone means all twelve months; YEAR MONTH only that one.
// YEAR [MONTH] of cal and days, read once: every month of the year without MONTH.
struct CalendarRequest {
    RuleSet rules = RuleSet::Law;
    std::int32_t year = 0;
    std::int32_t first = 1;
    std::int32_t last = 12;
    std::string error;
};

// yearRequired false: no numbers at all mean the month of today (cal).
CalendarRequest readCalendarRequest(const std::vector<std::string> &args, bool yearRequired = true,
    std::int32_t todayYear = 0, std::int32_t todayMonth = 0)
{
    CalendarRequest r;
    const CalendarArguments a = parseCalendarArguments(args, {"年", "月"}, yearRequired ? 1 : 0);
    r.error = a.error;
    if (!r.error.empty())
        return r;
    r.rules = a.rules;
    if (a.numbers.empty()) {
        if (todayYear == 0 || todayMonth < 1 || todayMonth > 12)
            r.error = "今日の日付が分からないため、年を指定してください";
        r.year = todayYear;
        r.first = r.last = todayMonth;
        return r;
    }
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

struct MonthMarks {
    std::int32_t today = 0; // the day to highlight, 0 for none
    const MonthNotes *notes = nullptr;
    NoteGroups listed; // the groups listed under the month
};

void printMonth(std::ostream &out, std::int32_t year, std::int32_t month, const Month &built, bool colour,
    bool era, const MonthMarks &marks)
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
    const auto hasEvent = [&](std::int32_t d) {
        return marks.notes && d <= marks.notes->dayCount
            && !marks.notes->days[static_cast<std::size_t>(d)].events.empty();
    };
    for (std::int32_t d = 1; d <= t.dayCount; ++d) {
        const std::int32_t column = t.dayColumn[d];
        // Without colour a day with an event takes the * in the gap after it.
        const bool starBefore = !colour && d > 1 && hasEvent(d - 1);
        if (d == 1)
            out << std::string(static_cast<std::size_t>(3 * (column - 1)), ' ');
        else if (column == 1)
            out << (starBefore ? "*" : "") << '\n';
        else
            out << (starBefore ? '*' : ' ');
        const char *col = colour ? colourOfKind(t.dayKind[d]) : nullptr;
        const bool today = colour && d == marks.today;
        const bool marked = colour && hasEvent(d);
        const bool styled = col || today || marked;
        out << (col ? col : "") << (today ? kToday : "") << (marked ? kMarked : "") << std::setw(2) << d
            << (styled ? kReset : "");
    }
    if (!colour && hasEvent(t.dayCount))
        out << '*';
    out << '\n';

    for (const NamedHoliday &h : built.holidays) {
        out << month << "月" << h.day << "日";
        if (!h.name.empty())
            out << ' ' << h.name;
        out << '\n';
    }
    if (!marks.notes)
        return;
    for (std::int32_t d = 1; d <= marks.notes->dayCount; ++d) {
        const DayExtras &n = marks.notes->days[static_cast<std::size_t>(d)];
        std::vector<std::string> names;
        for (const auto &[on, group] : {std::pair {marks.listed.zassetsu, &n.zassetsu},
                 std::pair {marks.listed.gyoji, &n.gyoji}, std::pair {marks.listed.events, &n.events}}) {
            if (on)
                names.insert(names.end(), group->begin(), group->end());
        }
        if (!names.empty())
            out << month << "月" << d << "日 " << joinNotes(names) << '\n';
    }
}

// The notes of the months first..last of a year: 雑節 and 行事 from the engine, events through the
// context; the year's 雑節 once. Nothing when the events could not be read (said on err).
std::optional<std::vector<MonthNotes>> notesOfMonths(std::int32_t year, std::int32_t first, std::int32_t last,
    NoteGroups groups, const CalendarContext &context, std::ostream &err, const KoyomiYear *koyomi)
{
    std::vector<MonthNotes> notes;
    ZassetsuYear zassetsu;
    const KoyomiStatus status = groups.zassetsu ? zassetsuOfYear(year, zassetsu) : KoyomiStatus::OutOfRange;
    for (std::int32_t m = first; m <= last; ++m) {
        notes.push_back(notesOfMonth(year, m, groups,
            groups.zassetsu && status != KoyomiStatus::OutOfRange ? &zassetsu : nullptr,
            koyomi ? &koyomi->months[static_cast<std::size_t>(m - 1)] : nullptr));
        if (groups.zassetsu)
            notes.back().zassetsuStatus = status;
    }
    if (groups.events && context.addEvents && !context.addEvents(notes, err))
        return std::nullopt;
    return notes;
}

} // namespace

int runCalCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
    const CalendarContext &context)
{
    // --era: the era year in every title.
    std::vector<std::string> rest;
    std::copy_if(args.begin(), args.end(), std::back_inserter(rest),
        [](const std::string &w) { return w != "--era"; });
    const bool era = rest.size() != args.size();
    const NotesOption notes = takeNotesOption(rest, NoteGroups {false, false, true});
    if (!notes.error.empty())
        return fail(err, notes.error);
    const CalendarRequest a = readCalendarRequest(rest, false, context.todayYear, context.todayMonth);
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
    std::vector<MonthNotes> monthNotes;
    if (notes.groups.any()) {
        auto read = notesOfMonths(year, first, last, notes.groups, context, err, nullptr);
        if (!read)
            return 1;
        monthNotes = std::move(*read);
        if (notes.groups.zassetsu)
            noteZassetsuRange(err, monthNotes.front().zassetsuStatus);
    }
    std::ostringstream text;
    for (std::int32_t m = first; m <= last; ++m) {
        if (m != first)
            text << '\n';
        MonthMarks marks;
        if (year == context.todayYear && m == context.todayMonth)
            marks.today = context.todayDay;
        if (!monthNotes.empty())
            marks.notes = &monthNotes[static_cast<std::size_t>(m - first)];
        marks.listed = notes.groups;
        printMonth(text, year, m, months[static_cast<std::size_t>(m - first)], context.colour, era, marks);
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
    const HolidayMarks &marks, const KoyomiMonth *koyomi, const MonthNotes &notes)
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
        const DayExtras &n = notes.days[static_cast<std::size_t>(d)];
        out << '\t' << joinNotes(n.zassetsu) << '\t' << joinNotes(n.gyoji) << '\t' << joinNotes(n.events)
            << '\n';
    }
}

} // namespace

int runDaysCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
    const CalendarContext &context)
{
    std::vector<std::string> words = args;
    const NotesOption notes = takeNotesOption(words, NoteGroups::all());
    if (!notes.error.empty())
        return fail(err, notes.error);
    const CalendarRequest a = readCalendarRequest(words);
    if (!a.error.empty())
        return fail(err, a.error);
    const std::int32_t year = a.year;
    const std::int32_t first = a.first;
    const std::int32_t last = a.last;

    // The year's new moons and terms are computed once, whichever months are printed.
    KoyomiYear koyomi;
    const KoyomiStatus status = koyomiOfYear(year, koyomi);
    std::vector<MonthTable> tables(static_cast<std::size_t>(last - first + 1));
    std::vector<HolidayMarks> holidayMarks(tables.size());
    for (std::int32_t m = first; m <= last; ++m) {
        const auto i = static_cast<std::size_t>(m - first);
        if (buildMonthTable(year, m, tables[i], a.rules, &holidayMarks[i]) != TableStatus::Ok)
            return fail(err, overflowMessage());
    }
    const auto read = notesOfMonths(year, first, last, notes.groups, context, err,
        status == KoyomiStatus::OutOfRange ? nullptr : &koyomi);
    if (!read)
        return 1;
    const std::vector<MonthNotes> &monthNotes = *read;
    std::ostringstream text;
    text << "date\tweekday\tkind\tholiday\tera\tlunar\trokuyo\tterm\tzassetsu\tgyoji\tevents\n";
    for (std::int32_t m = first; m <= last; ++m) {
        const auto i = static_cast<std::size_t>(m - first);
        writeDayRows(text, year, m, tables[i], holidayMarks[i],
            status == KoyomiStatus::OutOfRange ? nullptr : &koyomi.months[static_cast<std::size_t>(m - 1)],
            monthNotes[i]);
    }
    noteEstimate(err, year, a.rules);
    const std::string zassetsu = notes.groups.zassetsu ? "・雑節" : "";
    if (status == KoyomiStatus::Estimate)
        err << "solnea: 注意: 1900年より前と2100年より後の旧暦・六曜・二十四節気" << zassetsu
            << "は推定です\n";
    if (status == KoyomiStatus::OutOfRange)
        err << "solnea: 注意: 旧暦・六曜・二十四節気" << zassetsu << "は" << kFirstKoyomiYear << "年から"
            << kLastKoyomiYear << "年までしか計算できないため空欄です\n";
    out << text.str();
    return 0;
}

} // namespace solnea
