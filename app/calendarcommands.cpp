// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/calendarcommands.h"

#include "app/arguments.h"
#include "app/commandwords.h"
#include "app/displaywidth.h"
#include "app/textout.h"
#include "engine/calendar.h"
#include "engine/era.h"
#include "engine/holidaylist.h"
#include "engine/koyomi.h"
#include "engine/zassetsu.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace solnea {

namespace {

// Runs the cal, holidays, table and days commands, from parsed words to finished text. Each
// command reads its options and operands, has the engine build the month tables, and writes to out
// after the last step that can fail, so a refused command prints no partial result. cal, holidays
// and days collect their text in a local TextOut for this, while table writes directly once its
// one month is built. Usage errors go through fail; remarks about estimated dates go to err, which
// keeps out readable by other programs.
constexpr const char *kRed = "\x1b[31m";
constexpr const char *kBlue = "\x1b[34m";
constexpr const char *kReset = "\x1b[0m";
constexpr const char *kToday = "\x1b[7m"; // reverse video, as cal(1) marks today
constexpr const char *kMarked = "\x1b[4m"; // underlined: a day with an event
// Indexed by weekday with Sunday at 0, so a table's dayColumn, which starts at 1, needs 1
// subtracted first.
constexpr std::array<const char *, 7> kWeekdayNames = {"日", "月", "火", "水", "木", "金", "土"};
constexpr int kCalendarWidth = 20; // seven columns of two cells and six separators

std::string overflowMessage()
{
    // The year after the last full one is still usable up to June, which is why the message names
    // its July.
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

// The result of refuseUsage is the exit code of the command, so callers return it directly.
int fail(TextOut &err, const CommandWords &words, const std::string &message)
{
    return refuseUsage(err, words.command, message);
}

// The classic rules get no remark, since the estimate concerns the equinox days of the law's
// rules.
void noteEstimate(TextOut &err, std::int32_t year, RuleSet rules)
{
    if (rules == RuleSet::Law && equinoxIsEstimate(year))
        err << "solnea: 注意: 2151年以降の春分の日・秋分の日は近似式を延長した推定です\n";
}

// One computed month, kept until printing so that cal can build all its months before it writes
// the first.
struct Month {
    MonthTable table;
    std::vector<NamedHoliday> holidays;
};

// --notes GROUPS, or the command's own groups without it.
struct NotesOption {
    NoteGroups groups;
    // When this is set, groups still holds the defaults and must not be used.
    std::string error;
};

// A value that parses replaces the defaults as a whole and adds nothing to them: cal with --notes
// gyoji no longer lists events.
NotesOption readNotesOption(const CommandWords &words, NoteGroups defaults)
{
    NotesOption o {defaults, {}};
    if (const std::string *value = words.value("--notes")) {
        const auto groups = parseNoteGroups(*value);
        if (groups)
            o.groups = *groups;
        else
            o.error = "--notes に使えるのは zassetsu、gyoji、events、kichijitsu（コンマ区切り）か none です: "
                + *value;
    }
    return o;
}

// A status other than these two writes nothing.
void noteZassetsuRange(TextOut &err, KoyomiStatus status)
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
    // first and last are an inclusive range. The initial 1 to 12 stands for a year without a
    // month; a given month sets both to the same number.
    std::int32_t first = 1;
    std::int32_t last = 12;
    std::string error;
};

// yearRequired false: no numbers at all mean the month of today (cal).
CalendarRequest readCalendarRequest(const CommandWords &words, bool yearRequired = true,
    std::int32_t todayYear = 0, std::int32_t todayMonth = 0)
{
    CalendarRequest r;
    // cal passes yearRequired false, so an empty operand list gets past the count check and is
    // handled below.
    const CalendarArguments a = parseCalendarArguments(words, {"年", "月"}, yearRequired ? 1 : 0);
    r.error = a.error;
    if (!r.error.empty())
        return r;
    r.rules = a.rules;
    if (a.numbers.empty()) {
        // A today that is unknown, with year 0, cannot stand in for the missing operands, so the
        // user is asked for a year.
        if (todayYear == 0 || todayMonth < 1 || todayMonth > 12)
            r.error = "今日の日付が分からないため、年を指定してください";
        r.year = todayYear;
        r.first = r.last = todayMonth;
        return r;
    }
    r.year = a.numbers[0];
    // There are one or two numbers at this point, because more than the two names were refused
    // during parsing.
    if (a.numbers.size() == 2) {
        if (a.numbers[1] < 1 || a.numbers[1] > 12)
            r.error = "月は1から12で指定してください: " + std::to_string(a.numbers[1]);
        // A month out of range is stored here as well, so callers must test error before they use
        // the range.
        r.first = r.last = a.numbers[1];
    }
    return r;
}

// buildMonthTable has to run first: it fills both the table and the marks from which holidaysOf
// makes the named list. False means that the month could not be computed, and out is then not to
// be printed.
bool buildMonth(std::int32_t year, std::int32_t month, RuleSet rules, Month &out)
{
    HolidayMarks marks;
    if (buildMonthTable(year, month, out.table, rules, &marks) != TableStatus::Ok)
        return false;
    out.holidays = holidaysOf(month, out.table, marks, HolidayWording::Display);
    return true;
}

// The kind decides, not the weekday, so a Saturday of kind KindHoliday is red. A null result means
// no colour code at all, and callers test for it before writing.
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
    // Borrowed, not owned: it points into the vector that runCalCommand keeps, which must stay
    // unchanged while the month is printed. Null when no groups were chosen.
    const MonthNotes *notes = nullptr;
    NoteGroups listed; // the groups listed under the month
    bool mondayFirst = false;
};

// The column a day of the week takes, 1 to 7, from its column in a Sunday-first table.
std::int32_t shownColumn(std::int32_t sundayFirstColumn, bool mondayFirst)
{
    // With Monday first, Sunday moves from 1 to 7, Monday from 2 to 1 and Saturday from 7 to 6.
    return !mondayFirst ? sundayFirstColumn : sundayFirstColumn == 1 ? 7 : sundayFirstColumn - 1;
}

// Writes the centred title, the weekday line, the grid of days, the holidays and then the chosen
// notes. The grid is three cells per day, two for the number and one for the gap, and the gap
// doubles as the place for the event star.
void printMonth(TextOut &out, std::int32_t year, std::int32_t month, const Month &built, bool colour,
    bool era, const MonthMarks &marks)
{
    const std::string title
        = era ? monthTitleWithEras(year, month) : std::to_string(year) + "年" + std::to_string(month) + "月";
    // A title 9 cells wide gets (20 - 9) / 2 = 5 spaces. A title with eras can be wider than the
    // calendar; the max keeps the count from going negative and turning into a huge string length.
    out << std::string(std::max(0, (kCalendarWidth - displayWidth(title)) / 2), ' ') << title << '\n';

    for (std::size_t c = 0; c < kWeekdayNames.size(); ++c) {
        // With Monday first, column 0 gives weekday 1 and column 6 gives (6 + 1) % 7 = 0, Sunday.
        // The colours below follow the weekday, so they move with it.
        const std::size_t weekday = marks.mondayFirst ? (c + 1) % 7 : c;
        const char *col = !colour ? nullptr : weekday == 0 ? kRed : weekday == 6 ? kBlue : nullptr;
        out << (c ? " " : "") << (col ? col : "") << kWeekdayNames[weekday] << (col ? kReset : "");
    }
    out << '\n';

    const MonthTable &t = built.table;
    // days is indexed by the day number itself, so the bound is dayCount inclusive. Null notes
    // mean no events.
    const auto hasEvent = [&](std::int32_t d) {
        return marks.notes && d <= marks.notes->dayCount
            && !marks.notes->days[static_cast<std::size_t>(d)].events.empty();
    };
    for (std::int32_t d = 1; d <= t.dayCount; ++d) {
        const std::int32_t column = shownColumn(t.dayColumn[d], marks.mondayFirst);
        // Without colour a day with an event takes the * in the gap after it.
        const bool starBefore = !colour && d > 1 && hasEvent(d - 1);
        // Day 1 in column 4 is indented by 3 * 3 = 9 spaces. Later days write either the line
        // break or the one-cell gap before themselves, so no line ends in a stray space.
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
        // The codes stand outside the two padded cells, so they do not disturb the width. Colour,
        // reverse video and underline can be combined, and one reset ends them all.
        out << (col ? col : "") << (today ? kToday : "") << (marked ? kMarked : "") << Padded {d, 2}
            << (styled ? kReset : "");
    }
    // The loop writes a day's star when it reaches the next day, and the last day has none.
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
    // One line per day that has notes, with the groups in a fixed order: zassetsu, kichijitsu,
    // gyoji, events. The pairs hold pointers, so no group is copied before its flag is tested.
    for (std::int32_t d = 1; d <= marks.notes->dayCount; ++d) {
        const DayExtras &n = marks.notes->days[static_cast<std::size_t>(d)];
        std::vector<std::string> names;
        for (const auto &[on, group] : {std::pair {marks.listed.zassetsu, &n.zassetsu},
                 std::pair {marks.listed.kichijitsu, &n.kichijitsu}, std::pair {marks.listed.gyoji, &n.gyoji},
                 std::pair {marks.listed.events, &n.events}}) {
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
    NoteGroups groups, const CalendarContext &context, TextOut &err, const KoyomiYear *koyomi)
{
    std::vector<MonthNotes> notes;
    ZassetsuYear zassetsu;
    // If the group was not chosen, the status is set to OutOfRange and no year is computed. Either
    // way the empty ZassetsuYear is then not handed on below.
    const KoyomiStatus status = groups.zassetsu ? zassetsuOfYear(year, zassetsu) : KoyomiStatus::OutOfRange;
    for (std::int32_t m = first; m <= last; ++m) {
        notes.push_back(notesOfMonth(year, m, groups,
            groups.zassetsu && status != KoyomiStatus::OutOfRange ? &zassetsu : nullptr,
            koyomi ? &koyomi->months[static_cast<std::size_t>(m - 1)] : nullptr));
        // Each month carries the year's status, so a caller can read it from whichever month comes
        // first.
        if (groups.zassetsu)
            notes.back().zassetsuStatus = status;
    }
    // Called once with the whole run of months, after they all exist. An empty function means that
    // there are no events to add and is no failure.
    if (groups.events && context.addEvents && !context.addEvents(notes, err))
        return std::nullopt;
    return notes;
}

} // namespace

namespace {

// The months cal shows, in order: one, the three around one (-3) or a year's twelve.
struct ShownMonth {
    std::int32_t year;
    std::int32_t month;
};

// Fills shown and returns an empty string, or returns the message to refuse with. shown may
// already hold months when a message comes back, so it is not to be used then.
std::string shownMonths(const CommandWords &words, const CalendarRequest &a, std::vector<ShownMonth> &shown)
{
    const bool one = words.has("-1");
    const bool three = words.has("-3");
    const bool wholeYear = words.has("-y");
    // The message names two options that clash; with all three given it names -1 and -3.
    if (int(one) + int(three) + int(wholeYear) > 1)
        return std::string(one && three ? "-1 と -3" : one ? "-1 と -y" : "-3 と -y") + " は一緒に使えません";
    const bool monthGiven = words.operands.size() == 2;
    if (wholeYear && monthGiven)
        return "-y には月を指定できません（12か月を表示します）: " + words.operands[1];
    // -1 and -3 need a month to start from, either today's or a given one. A year alone spans
    // twelve months, so "-3 2027" is refused.
    const bool oneMonth = words.operands.empty() || monthGiven;
    if ((one || three) && !oneMonth)
        return std::string(one ? "-1" : "-3") + " には年と月を指定するか、どちらも省いてください";
    if (wholeYear) {
        for (std::int32_t m = 1; m <= 12; ++m)
            shown.push_back({a.year, m});
        return {};
    }
    if (!three) {
        // Without options this follows the request: twelve months for a year alone, one month
        // otherwise.
        for (std::int32_t m = a.first; m <= a.last; ++m)
            shown.push_back({a.year, m});
        return {};
    }
    for (int step = -1; step <= 1; ++step) {
        // Months are counted from January of year 0, in 64 bits because year * 12 can exceed 32.
        // January 2027 with step -1 gives 2027 * 12 + 0 - 1 = 24323, which is year 2026, month
        // 24323 - 24312 + 1 = 12.
        const std::int64_t index = std::int64_t(a.year) * 12 + (a.first - 1) + step;
        // Division in C++ rounds toward zero, so negative indexes are rounded down by hand: index
        // -1 gives -((1 + 11) / 12) = -1, and the month is -1 + 12 + 1 = 12.
        const std::int64_t year = index >= 0 ? index / 12 : -((-index + 11) / 12);
        // This range check also makes the casts below lossless. The year after the last full one
        // passes, and buildMonth decides which of its months fit.
        if (year < std::numeric_limits<std::int32_t>::min() || year > kLastFullYear + 1)
            return overflowMessage();
        shown.push_back({std::int32_t(year), std::int32_t(index - year * 12 + 1)});
    }
    return {};
}

// The last of -m and -s decides, as later words override earlier ones.
bool mondayFirst(const CommandWords &words)
{
    bool monday = false;
    for (const auto &[name, value] : words.options) {
        if (name == "-m" || name == "-s")
            monday = name == "-m";
    }
    return monday;
}

} // namespace

// Settles notes, request and shown months in that order, each with its own refusal, then computes
// months and notes, and prints last. months, monthNotes and shown share one index.
int runCalCommand(const CommandWords &words, TextOut &out, TextOut &err, const CalendarContext &context)
{
    const bool era = words.has("--era");
    const NotesOption notes = readNotesOption(words, NoteGroups {false, false, true});
    if (!notes.error.empty())
        return fail(err, words, notes.error);
    const CalendarRequest a = readCalendarRequest(words, false, context.todayYear, context.todayMonth);
    if (!a.error.empty())
        return fail(err, words, a.error);
    // A year of 0 or less is more often a slip (or another cal's option) than meant: it is
    // taken as written only after "--".
    if (words.plainOperands > 0 && a.year <= 0)
        return fail(err, words,
            "0以下の年は -- の後に書きます（solnea cal -- " + words.operands[0] + "）: " + words.operands[0]);
    std::vector<ShownMonth> shown;
    if (const std::string problem = shownMonths(words, a, shown); !problem.empty())
        return fail(err, words, problem);

    // Everything is computed before anything is printed, so an error leaves no half calendar.
    std::vector<Month> months(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!buildMonth(shown[i].year, shown[i].month, a.rules, months[i]))
            return fail(err, words, overflowMessage());
    }
    // The notes of each year once, for the run of its months shown.
    std::vector<MonthNotes> monthNotes;
    // The months shown are consecutive, so equal years stand side by side. "-3 2027 1" makes two
    // runs, December 2026 and then January and February 2027, and each run reads its year once.
    for (std::size_t i = 0; i < shown.size();) {
        std::size_t next = i;
        while (next < shown.size() && shown[next].year == shown[i].year)
            ++next;
        const std::int32_t year = shown[i].year;
        noteEstimate(err, year, a.rules);
        if (notes.groups.any()) {
            auto read = notesOfMonths(
                year, shown[i].month, shown[next - 1].month, notes.groups, context, err, nullptr);
            // The reason has already been said on err by addEvents. This is a failure at run time,
            // not a usage error, hence 1.
            if (!read)
                return 1;
            // Each run holds at least one month, so front exists.
            if (notes.groups.zassetsu)
                noteZassetsuRange(err, read->front().zassetsuStatus);
            // Runs are appended in the order shown, which keeps monthNotes[i] in step with
            // shown[i]. The vector stays empty when no group was chosen.
            monthNotes.insert(monthNotes.end(), read->begin(), read->end());
        }
        i = next;
    }
    TextOut text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i != 0)
            text << '\n';
        MonthMarks marks;
        // Today is highlighted just in the month that contains it, so -3 marks one of the three.
        if (shown[i].year == context.todayYear && shown[i].month == context.todayMonth)
            marks.today = context.todayDay;
        if (!monthNotes.empty())
            marks.notes = &monthNotes[i];
        marks.listed = notes.groups;
        marks.mondayFirst = mondayFirst(words);
        printMonth(text, shown[i].year, shown[i].month, months[i], context.colour, era, marks);
    }
    out << text.text();
    return 0;
}

// Goes through the twelve months and writes one dated line per holiday. A year that runs out of
// range partway, in July, drops the lines collected so far and is refused as a whole.
int runHolidaysCommand(const CommandWords &words, TextOut &out, TextOut &err)
{
    // --display-names: the calendar's words (振替休日, 国民の休日) instead of the law's 休日.
    const HolidayWording wording
        = words.has("--display-names") ? HolidayWording::Display : HolidayWording::Law;
    const CalendarArguments a = parseCalendarArguments(words, {"年"}, 1);
    if (!a.error.empty())
        return fail(err, words, a.error);
    const std::int32_t year = a.numbers[0];
    TextOut text;
    for (std::int32_t m = 1; m <= 12; ++m) {
        std::vector<NamedHoliday> holidays;
        if (holidaysOfMonth(year, m, a.rules, holidays, wording) != TableStatus::Ok)
            return fail(err, words, overflowMessage());
        for (const NamedHoliday &h : holidays) {
            // The sign is written apart from the digits so that the zeros come after it: -660
            // becomes -0660.
            if (year < 0)
                text << '-';
            text << Padded {year < 0 ? -static_cast<std::int64_t>(year) : year, 4, '0'} << '-'
                 << Padded {m, 2, '0'} << '-' << Padded {h.day, 2, '0'} << '\t' << h.name << '\n';
        }
    }
    noteEstimate(err, year, a.rules);
    out << text.text();
    return 0;
}

// Unlike cal and days, table does not limit the month to 12, so it reads its numbers directly and
// not through readCalendarRequest.
int runTableCommand(const CommandWords &words, TextOut &out, TextOut &err)
{
    const CalendarArguments a = parseCalendarArguments(words, {"年", "月"}, 2);
    if (!a.error.empty())
        return fail(err, words, a.error);
    MonthTable table;
    // Both numbers go into the message, as here either a late year or a large month number can be
    // the cause.
    if (buildMonthTable(a.numbers[0], a.numbers[1], table, a.rules) != TableStatus::Ok)
        return fail(err, words, overflowMessage(a.numbers[0], a.numbers[1]));
    out << table.dayCount << '\n';
    for (std::int32_t d = 1; d <= table.dayCount; ++d)
        out << d << ' ' << table.dayColumn[d] << ' ' << table.dayKind[d] << '\n';
    return 0;
}

namespace {

// YYYY-MM-DD; years past 9999 keep all their digits, negative years get a minus sign.
void writeDate(TextOut &out, std::int32_t year, std::int32_t month, std::int32_t day)
{
    if (year < 0)
        out << '-';
    // Negated in 64 bits, because the smallest 32-bit year has no positive counterpart in 32 bits.
    out << Padded {year < 0 ? -static_cast<std::int64_t>(year) : year, 4, '0'} << '-'
        << Padded {month, 2, '0'} << '-' << Padded {day, 2, '0'};
}

// Writes twelve fields per day in the order of the header line in runDaysCommand. A field without
// a value stays empty but keeps its tab, so the columns do not shift; a change here needs the same
// change in the header.
void writeDayRows(TextOut &out, std::int32_t year, std::int32_t month, const MonthTable &table,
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
            out << '\t';
            if (k.moon)
                out << moonPhaseMark(*k.moon);
        } else {
            // Three tabs separate four empty fields: lunar, rokuyo, term and moon.
            out << "\t\t\t";
        }
        // A group that was not chosen has no names here and leaves its column empty.
        const DayExtras &n = notes.days[static_cast<std::size_t>(d)];
        out << '\t' << joinNotes(n.zassetsu) << '\t' << joinNotes(n.gyoji) << '\t' << joinNotes(n.events)
            << '\n';
    }
}

} // namespace

// Tables and notes are complete before the first row is made, and the remarks about range come
// after the last step that can fail.
int runDaysCommand(const CommandWords &words, TextOut &out, TextOut &err, const CalendarContext &context)
{
    // The default set must leave kichijitsu off, since the test below would otherwise refuse days
    // without --notes.
    const NotesOption notes = readNotesOption(words, NoteGroups::all());
    if (!notes.error.empty())
        return fail(err, words, notes.error);
    // days has a column for each group it lists; 吉日 have theirs on the calendars.
    if (notes.groups.kichijitsu)
        return fail(
            err, words, "--notes kichijitsu は days では使えません（吉日は cal と各カレンダーに載せます）");
    const CalendarRequest a = readCalendarRequest(words);
    if (!a.error.empty())
        return fail(err, words, a.error);
    const std::int32_t year = a.year;
    const std::int32_t first = a.first;
    const std::int32_t last = a.last;

    // The year's new moons and terms are computed once, whichever months are printed.
    KoyomiYear koyomi;
    const KoyomiStatus status = koyomiOfYear(year, koyomi);
    // One slot per month printed: for May alone first and last are both 5, which gives one slot at
    // index 0.
    std::vector<MonthTable> tables(static_cast<std::size_t>(last - first + 1));
    std::vector<HolidayMarks> holidayMarks(tables.size());
    for (std::int32_t m = first; m <= last; ++m) {
        const auto i = static_cast<std::size_t>(m - first);
        if (buildMonthTable(year, m, tables[i], a.rules, &holidayMarks[i]) != TableStatus::Ok)
            return fail(err, words, overflowMessage());
    }
    // Null tells notesOfMonths that there is no koyomi for this year, so the unfilled structure is
    // not read.
    const auto read = notesOfMonths(year, first, last, notes.groups, context, err,
        status == KoyomiStatus::OutOfRange ? nullptr : &koyomi);
    if (!read)
        return 1;
    const std::vector<MonthNotes> &monthNotes = *read;
    TextOut text;
    text << "date\tweekday\tkind\tholiday\tera\tlunar\trokuyo\tterm\tmoon\tzassetsu\tgyoji\tevents\n";
    for (std::int32_t m = first; m <= last; ++m) {
        const auto i = static_cast<std::size_t>(m - first);
        // tables, holidayMarks and monthNotes count from first, but koyomi.months covers the whole
        // year and counts from January.
        writeDayRows(text, year, m, tables[i], holidayMarks[i],
            status == KoyomiStatus::OutOfRange ? nullptr : &koyomi.months[static_cast<std::size_t>(m - 1)],
            monthNotes[i]);
    }
    noteEstimate(err, year, a.rules);
    // The remarks below mention zassetsu when that column was asked for, so noteZassetsuRange is
    // not called as well.
    const std::string zassetsu = notes.groups.zassetsu ? "・雑節" : "";
    if (status == KoyomiStatus::Estimate)
        err << "solnea: 注意: 1900年より前と2100年より後の旧暦・六曜・二十四節気" << zassetsu
            << "は推定です\n";
    if (status == KoyomiStatus::OutOfRange)
        err << "solnea: 注意: 旧暦・六曜・二十四節気" << zassetsu << "は" << kFirstKoyomiYear << "年から"
            << kLastKoyomiYear << "年までしか計算できないため空欄です\n";
    out << text.text();
    return 0;
}

} // namespace solnea
