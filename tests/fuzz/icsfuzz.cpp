// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the events reader and the store: any bytes are read, the events expanded
// over two years, merged into an empty store as an import does, and the store's text read back;
// what the store writes must read back to the same days.
#include "events/eventcalendar.h"
#include "events/icsreader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using Day = std::tuple<solnea::LocalDate, std::string, std::string>;

std::vector<Day> daysOf(const solnea::EventCalendar &calendar)
{
    std::vector<Day> days;
    calendar.forEachDay({2025, 1, 1}, {2026, 12, 31}, [&](const solnea::EventDay &d) {
        days.emplace_back(d.date, std::string(d.uid), std::string(d.summary));
    });
    std::sort(days.begin(), days.end());
    return days;
}

[[noreturn]] void fail(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    solnea::IcsReadResult read
        = solnea::readIcs(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!read.calendar)
        return 0;
    solnea::EventCalendar imported(std::move(read.calendar));
    (void)daysOf(imported);
    (void)imported.events();

    solnea::EventCalendar store;
    store.merge(std::move(imported));
    const std::string written = store.text();
    solnea::IcsReadResult again = solnea::readIcs(written);
    if (!again.calendar)
        fail("the store's own text does not read back:", again.error);
    const solnea::EventCalendar reread(std::move(again.calendar));
    if (daysOf(store) != daysOf(reread))
        fail("the store's text reads back to other days:", written);
    return 0;
}
