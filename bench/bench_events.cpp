// SPDX-License-Identifier: GPL-3.0-or-later
// solnea days for a whole year with 500 recurring events of the user's (birthdays every year,
// monthly and weekly ones, some timed in other zones), and with 5,000 of an office calendar
// (meetings on weekdays with COUNT, monthly ones until some date, from decades ago); an import of
// 100,000 events and of a file with 128,000 lines libical does not know. A whole run of the
// executable each time, from its start: the events file read by libical, every series expanded.
// With --against OTHER_SOLNEA [RUNS]: days of this build and another in turns, and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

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

// A new data folder (empty when it cannot be made) and its events.ics begun.
std::string newEventsHome(std::ofstream &out)
{
    char pattern[] = "/tmp/solnea-bench-events-XXXXXX";
    if (!::mkdtemp(pattern))
        return {};
    const std::string home = pattern;
    ::mkdir((home + "/solnea").c_str(), 0700);
    out.open(home + "/solnea/events.ics", std::ios::binary);
    out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\n";
    return home;
}

// A data folder with an events.ics of `count` recurring events; removed at exit.
std::string makeEventsHome(int count)
{
    std::ofstream out;
    const std::string home = newEventsHome(out);
    if (home.empty())
        return {};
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

// An office calendar of `count` series from decades ago: weekly meetings on a few weekdays with
// COUNT, monthly ones with UNTIL, some yearly, timed in a zone.
std::string makeOfficeHome(int count)
{
    std::ofstream out;
    const std::string home = newEventsHome(out);
    if (home.empty())
        return {};
    const char *rules[] = {"FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=3000", "FREQ=MONTHLY;UNTIL=20301231T000000Z",
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20291231T000000Z", "FREQ=YEARLY;COUNT=80",
        "FREQ=MONTHLY;BYDAY=2TU;COUNT=600", "FREQ=WEEKLY;COUNT=2500"};
    for (int i = 0; i < count; ++i) {
        char line[512];
        std::snprintf(line, sizeof line,
            "BEGIN:VEVENT\r\nUID:office-%d@example.com\r\nDTSTAMP:20260101T000000Z\r\n"
            "DTSTART;TZID=Asia/Tokyo:%04d%02d%02dT%02d0000\r\nDURATION:PT1H\r\nRRULE:%s\r\n"
            "SUMMARY:会議 %d\r\nEND:VEVENT\r\n",
            i, 1970 + i % 50, 1 + i % 12, 1 + i % 28, 8 + i % 10, rules[i % 6], i);
        out << line;
    }
    out << "END:VCALENDAR\r\n";
    return home;
}

// A file to import of `count` events, every `unknown`-th line one libical does not know.
std::string makeImportFile(const std::string &folder, int count, int unknownPerEvent)
{
    const std::string path = folder + "/import.ics";
    std::ofstream out(path, std::ios::binary);
    out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\n";
    for (int i = 0; i < count; ++i) {
        char line[256];
        std::snprintf(line, sizeof line,
            "BEGIN:VEVENT\r\nUID:import-%d@example.com\r\nDTSTAMP:20260101T000000Z\r\n"
            "DTSTART;VALUE=DATE:%04d%02d%02d\r\nSUMMARY:予定 %d\r\nDESCRIPTION:\r\n",
            i, 1990 + i % 40, 1 + i % 12, 1 + i % 28, i);
        out << line;
        for (int k = 0; k < unknownPerEvent; ++k)
            out << "FOO-" << k << ":bar\r\n";
        out << "END:VEVENT\r\n";
    }
    out << "END:VCALENDAR\r\n";
    return path;
}

std::string g_home; // made once in main, removed after the runs
std::string g_office;
std::string g_imports; // a data folder whose events.ics each import run starts without
std::string g_bigImport, g_unknownImport;

// The environment of a run in home: this one's without its own data folder and zone.
std::vector<std::string> environmentIn(const std::string &home)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0 && std::string(*e).rfind("TZ=", 0) != 0)
            env.emplace_back(*e);
    }
    env.push_back("XDG_DATA_HOME=" + home);
    env.push_back("TZ=Asia/Tokyo");
    return env;
}

void runIn(benchmark::State &state, const std::string &home, std::vector<std::string> words,
    const std::string &removeBefore = {})
{
    if (home.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    words.insert(words.begin(), SOLNEA_EXECUTABLE);
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environmentIn(home);
    std::vector<char *> envp;
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        if (!removeBefore.empty()) {
            state.PauseTiming();
            std::filesystem::remove(removeBefore);
            state.ResumeTiming();
        }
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

// One run of program with words in home, its output to /dev/null: the wall time from the moment
// it is started to its end in ms, or -1 when it failed.
double wallOfRun(const std::string &program, const std::string &home, std::vector<std::string> words)
{
    words.insert(words.begin(), program);
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environmentIn(home);
    std::vector<char *> envp;
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    if (started)
        waitpid(pid, &status, 0);
    const double ms
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// solnea days 2026 of this build and another (an older build, say) taken in turns, each first in
// every other round: medians of `runs` from each process's start.
int daysAgainst(const std::string &other, int runs)
{
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    std::printf(
        "solnea days 2026 from process start, medians of %d in turns (load %s)\n", runs, load.c_str());
    const std::string programs[] = {SOLNEA_EXECUTABLE, other};
    for (const auto &[name, home] :
        {std::pair {"500 events", g_home}, std::pair {"5000 office events", g_office}}) {
        std::vector<double> ms[2];
        for (int k = 0; k < runs; ++k) {
            for (int turn = 0; turn < 2; ++turn) {
                const int side = (turn + k) % 2;
                const double run = wallOfRun(programs[side], home, {"days", "2026"});
                if (run < 0) {
                    std::fprintf(stderr, "%s failed\n", programs[side].c_str());
                    return 1;
                }
                ms[side].push_back(run);
            }
        }
        for (auto &v : ms)
            std::sort(v.begin(), v.end());
        const double self = ms[0][ms[0].size() / 2], them = ms[1][ms[1].size() / 2];
        std::printf("  %-20s this ms %8.2f   other ms %8.2f   ratio %.3f\n", name, self, them, self / them);
    }
    std::getline(std::ifstream("/proc/loadavg"), load);
    std::printf("  (load after %s)\n", load.c_str());
    return 0;
}

void runDays(benchmark::State &state, std::vector<std::string> words)
{
    runIn(state, g_home, std::move(words));
}

void runOffice(benchmark::State &state, std::vector<std::string> words)
{
    runIn(state, g_office, std::move(words));
}

void runImport(benchmark::State &state, const std::string *file)
{
    runIn(state, g_imports, {"events", "import", *file}, g_imports + "/solnea/events.ics");
}

} // namespace

BENCHMARK_CAPTURE(runDays, days_year_500_events, std::vector<std::string> {"days", "2026"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runOffice, days_year_5000_office_events, std::vector<std::string> {"days", "2026"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runDays, days_year_no_notes, std::vector<std::string> {"days", "--notes", "none", "2026"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runDays, cal_month_500_events, std::vector<std::string> {"cal", "2026", "5"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runImport, import_100000_events, &g_bigImport)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(runImport, import_128000_unknown_lines, &g_unknownImport)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char **argv)
{
    // bench_events --against OTHER_SOLNEA [RUNS]: days from process start beside another build.
    if (argc >= 3 && std::string(argv[1]) == "--against") {
        g_home = makeEventsHome(500);
        g_office = makeOfficeHome(5000);
        const int status = daysAgainst(argv[2], argc >= 4 ? std::atoi(argv[3]) : 21);
        std::filesystem::remove_all(g_home);
        std::filesystem::remove_all(g_office);
        return status;
    }
    benchmark::Initialize(&argc, argv);
    g_home = makeEventsHome(500);
    g_office = makeOfficeHome(5000);
    char pattern[] = "/tmp/solnea-bench-import-XXXXXX";
    if (::mkdtemp(pattern)) {
        g_imports = pattern;
        ::mkdir((g_imports + "/solnea").c_str(), 0700);
        g_bigImport = makeImportFile(g_imports, 100000, 0);
        std::filesystem::rename(g_bigImport, g_imports + "/big.ics");
        g_bigImport = g_imports + "/big.ics";
        g_unknownImport = makeImportFile(g_imports, 2000, 64);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string &folder : {g_home, g_office, g_imports}) {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    return 0;
}
