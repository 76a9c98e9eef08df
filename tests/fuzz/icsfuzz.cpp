// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the events reader and the store: any bytes are read, the events expanded
// over two years, merged into an empty store as an import does, and the store's text read back;
// what the store writes must read back to the same days; the warnings name the same lines and
// the events are the same however the reader finds and builds them.
#include "events/eventcalendar.h"
#include "events/icsreader.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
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

// The first few days only one side has, for the message.
std::string differences(const std::vector<Day> &before, const std::vector<Day> &after)
{
    std::vector<Day> lost;
    std::vector<Day> gained;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
    std::string text;
    const auto list = [&](const char *what, const std::vector<Day> &days) {
        for (std::size_t i = 0; i < days.size() && i < 5; ++i) {
            const auto &[date, uid, summary] = days[i];
            char line[64];
            std::snprintf(line, sizeof line, "%s %04d-%02d-%02d ", what, date.year, date.month, date.day);
            text += line + uid + " | " + summary + "\n";
        }
    };
    list("lost", lost);
    list("gained", gained);
    return text + std::to_string(before.size()) + " days before, " + std::to_string(after.size())
        + " after\n";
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
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    solnea::IcsReadResult read = solnea::readIcs(text);
    solnea::IcsReadResult marked = solnea::readIcsMarkingLines(text);
    // Events built without libical's parser are those it builds.
    const auto textOf = [](const solnea::IcalComponentPtr &c) {
        return c ? std::string(icalcomponent_as_ical_string(c.get())) : std::string();
    };
    if (textOf(read.calendar) != textOf(marked.calendar) || textOf(read.readable) != textOf(marked.readable))
        fail("the events built apart differ from libical's:",
            textOf(read.calendar) + "----\n" + textOf(marked.calendar));
    if (read.error != marked.error || read.warnings != marked.warnings) {
        std::string said;
        for (const std::string &w : read.warnings)
            said += "placed: " + w + "\n";
        for (const std::string &w : marked.warnings)
            said += "marked: " + w + "\n";
        fail("the lines found by order are not those libical was told:",
            said + read.error + "\n" + marked.error);
    }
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
    const std::vector<Day> before = daysOf(store);
    const std::vector<Day> after = daysOf(reread);
    if (before != after)
        fail("the store's text reads back to other days:", differences(before, after) + written);
    return 0;
}
