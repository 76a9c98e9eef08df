// SPDX-License-Identifier: GPL-3.0-or-later
// solnea days for a whole year with 500 recurring events of the user's (birthdays every year,
// monthly and weekly ones, some timed in other zones), a whole run of the executable each time:
// the events file read by libical, every series expanded over the year.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// A data folder with an events.ics of `count` recurring events; removed at exit.
std::string makeEventsHome(int count)
{
    char pattern[] = "/tmp/solnea-bench-events-XXXXXX";
    if (!::mkdtemp(pattern))
        return {};
    const std::string home = pattern;
    ::mkdir((home + "/solnea").c_str(), 0700);
    std::ofstream out(home + "/solnea/events.ics", std::ios::binary);
    out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\n";
    const char *zones[] = {"America/New_York", "Europe/London", "Asia/Tokyo"};
    for (int i = 0; i < count; ++i) {
        char line[256];
        out << "BEGIN:VEVENT\r\n";
        std::snprintf(line, sizeof line, "UID:bench-%d@example.com\r\n", i);
        out << line << "DTSTAMP:20260101T000000Z\r\n";
        if (i % 5 < 3) { // birthdays and anniversaries from decades ago
            std::snprintf(line, sizeof line, "DTSTART;VALUE=DATE:%04d%02d%02d\r\nRRULE:FREQ=YEARLY\r\n",
                1940 + i % 80, 1 + i % 12, 1 + i % 28);
        } else if (i % 5 == 3) { // monthly, from some years back
            std::snprintf(line, sizeof line, "DTSTART;VALUE=DATE:%04d%02d%02d\r\nRRULE:FREQ=MONTHLY\r\n",
                2015 + i % 10, 1 + i % 12, 1 + i % 28);
        } else { // weekly and timed, with an exception
            std::snprintf(line, sizeof line,
                "DTSTART;TZID=%s:%04d%02d%02dT%02d3000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY\r\n"
                "EXDATE;TZID=%s:%04d%02d%02dT%02d3000\r\n",
                zones[i % 3], 2020 + i % 5, 1 + i % 12, 1 + i % 28, i % 24, zones[i % 3], 2020 + i % 5,
                1 + i % 12, 1 + i % 28, i % 24);
        }
        out << line;
        std::snprintf(line, sizeof line, "SUMMARY:予定 %d\r\nEND:VEVENT\r\n", i);
        out << line;
    }
    out << "END:VCALENDAR\r\n";
    return home;
}

std::string g_home; // made once in main, removed after the runs

void runDays(benchmark::State &state, std::vector<std::string> words)
{
    const std::string &home = g_home;
    if (home.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    words.insert(words.begin(), SOLNEA_EXECUTABLE);
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0 && std::string(*e).rfind("TZ=", 0) != 0)
            env.emplace_back(*e);
    }
    env.push_back("XDG_DATA_HOME=" + home);
    env.push_back("TZ=Asia/Tokyo");
    std::vector<char *> envp;
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("solnea could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("solnea failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

} // namespace

BENCHMARK_CAPTURE(runDays, days_year_500_events, std::vector<std::string> {"days", "2026"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runDays, days_year_no_notes, std::vector<std::string> {"days", "--notes", "none", "2026"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runDays, cal_month_500_events, std::vector<std::string> {"cal", "2026", "5"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    g_home = makeEventsHome(500);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_home.empty())
        std::filesystem::remove_all(g_home);
    return 0;
}
