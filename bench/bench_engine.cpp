// SPDX-License-Identifier: GPL-3.0-or-later
// buildMonthTable with holidays against the year-by-year summation it replaces.
#include "engine/calendar.h"
#include "engine/daynotes.h"
#include "engine/koyomi.h"
#include "engine/zassetsu.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>

using namespace solnea;

namespace {

// The original way of counting the days before a month: one step per year.
std::int64_t summedDaysBefore(std::int32_t year, std::int32_t month)
{
    // Year 0 is counted and the given year is not. The number of steps grows with the year: 2026
    // for the year 2026, five million for the year 5,000,000.
    std::int64_t days = 0;
    for (std::int32_t y = 0; y < year; ++y)
        days += isLeapYear(y) ? 366 : 365;
    // Adds the whole months before the given one, with February as the remaining case. For
    // September that is 243 days in a common year and 244 in a leap year.
    for (std::int32_t j = 1; j < month; ++j)
        days += isLongMonth(j)                        ? 31
            : (j == 4 || j == 6 || j == 9 || j == 11) ? 30
                                                      : (isLeapYear(year) ? 29 : 28);
    return days;
}

// The table is declared outside the loop and filled again in each pass, so its construction is not
// measured.
void hizuke(benchmark::State &state, std::int32_t year, RuleSet rules)
{
    MonthTable table;
    std::int32_t month = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildMonthTable(year, month, table, rules));
        benchmark::DoNotOptimize(table);
        // Goes from 12 back to 1, so the time is an average over all the months and not that of
        // one with few or many holidays.
        month = month % 12 + 1;
    }
}

void summation(benchmark::State &state, std::int32_t year)
{
    for (auto _ : state) {
        // The compiler has to assume that year changed here. Otherwise it could work the sum out
        // once and leave the loop nothing to measure.
        benchmark::DoNotOptimize(year);
        benchmark::DoNotOptimize(summedDaysBefore(year, 9));
    }
}

// Asks for the same month as summation does, so that the two times compare directly.
void closedForm(benchmark::State &state, std::int32_t year)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(year);
        benchmark::DoNotOptimize(daysBefore(year, 9));
    }
}

// The data of a whole year of `days`: every day's lunar date, 六曜 and solar term, and the month
// tables with their holiday names.
bool yearOfDays(std::int32_t year, KoyomiYear &koyomi, std::array<MonthTable, 12> &tables,
    std::array<HolidayMarks, 12> &marks)
{
    // Any status other than OutOfRange counts as success.
    bool ok = koyomiOfYear(year, koyomi) != KoyomiStatus::OutOfRange;
    // &= does not short-circuit, so all twelve tables are built even after one has failed, and the
    // work measured stays the same. m counts from 0 and months from 1.
    for (std::size_t m = 0; m < 12; ++m)
        ok &= buildMonthTable(year, static_cast<std::int32_t>(m + 1), tables[m], RuleSet::Law, &marks[m])
            == TableStatus::Ok;
    return ok;
}

void daysOfYear(benchmark::State &state, std::int32_t year)
{
    KoyomiYear koyomi;
    std::array<MonthTable, 12> tables;
    std::array<HolidayMarks, 12> marks;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yearOfDays(year, koyomi, tables, marks));
        benchmark::DoNotOptimize(koyomi);
    }
}

// Gives the mean over all calls. The clock is read only before and after the loop, so its own cost
// is spread over them; calls must be above 0. steady_clock is not moved by changes of the system
// time.
template<typename F> double nanosecondsPerCall(F f, int calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / calls;
}

} // namespace

// The 雑節 of a year (ten solar longitudes found), and one month's notes with the 行事.
void zassetsuYear(benchmark::State &state, std::int32_t year)
{
    // A new ZassetsuYear in each pass means that its construction is part of the time.
    for (auto _ : state) {
        ZassetsuYear z;
        benchmark::DoNotOptimize(zassetsuOfYear(year, z));
        benchmark::DoNotOptimize(z);
    }
}

void monthNotes(benchmark::State &state, std::int32_t year, std::int32_t month)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(notesOfMonth(year, month, {true, true, false}));
}

BENCHMARK_CAPTURE(zassetsuYear, y2026, 2026)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(monthNotes, september_2026, 2026, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hizuke, law_2026, 2026, RuleSet::Law);
BENCHMARK_CAPTURE(hizuke, law_5000000, 5000000, RuleSet::Law);
BENCHMARK_CAPTURE(hizuke, classic_2026, 2026, RuleSet::Classic);
BENCHMARK_CAPTURE(hizuke, classic_5000000, 5000000, RuleSet::Classic);
// Closed form and summation are both run for this year; the summation for 2026 beside them shows
// how its cost grows with the year.
BENCHMARK_CAPTURE(closedForm, y5000000, 5000000);
BENCHMARK_CAPTURE(summation, y2026, 2026);
BENCHMARK_CAPTURE(summation, y5000000, 5000000);
BENCHMARK_CAPTURE(daysOfYear, y2026, 2026)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(daysOfYear, y2033, 2033)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Takes the library's own options out of argv. The measurements after Shutdown run whatever
    // benchmarks were selected.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // volatile forces a fresh read in every call, so the results cannot be computed at compile
    // time or moved out of the loops.
    volatile std::int32_t year = 5000000;
    std::int64_t sink = 0;
    // Twenty calls are already a hundred million yearly steps; the closed form is so short that it
    // needs a million calls for a readable time.
    const double summed = nanosecondsPerCall([&] { sink += summedDaysBefore(year, 9); }, 20);
    const double closed = nanosecondsPerCall([&] { sink += daysBefore(year, 9); }, 1000000);
    MonthTable table;
    const double full
        = nanosecondsPerCall([&] { sink += buildMonthTable(year, 9, table) == TableStatus::Ok; }, 1000000);
    // The comparison with 42 changes at most a trailing space. It makes the output depend on sink,
    // so that the compiler cannot drop the calls that add to it.
    std::printf("year 5,000,000: summation %.0f ns, closed form %.1f ns, speed-up %.0fx (goal 10000x)%s\n",
        summed, closed, summed / closed, sink == 42 ? " " : "");
    std::printf("buildMonthTable with holidays: %.1f ns per month table (goal well under 1000 ns)\n", full);
    KoyomiYear koyomi;
    std::array<MonthTable, 12> tables;
    std::array<HolidayMarks, 12> marks;
    // The result is in nanoseconds and is divided by 1000 for printing: 250,000 ns appear as 250.0
    // us.
    const double days = nanosecondsPerCall([&] { sink += yearOfDays(2026, koyomi, tables, marks); }, 2000);
    std::printf(
        "a whole year of days data (2026: lunar dates, 六曜, solar terms, holidays): %.1f us (goal under "
        "1000 us)\n",
        days / 1000.0);
    // The goals are only printed beside the figures; missing one does not change the exit status.
    return 0;
}
