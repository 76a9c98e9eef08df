// SPDX-License-Identifier: GPL-3.0-or-later
// A whole run of the solnea executable, as a shell loop or a prompt calls it: the text commands
// should cost about as much as any small tool, the drawing commands pay for loading Qt.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

void runOnce(benchmark::State &state, std::vector<std::string> words, int expectedStatus = 0)
{
    words.insert(words.begin(), SOLNEA_EXECUTABLE);
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("solnea could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus) {
            state.SkipWithError("solnea failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

} // namespace

BENCHMARK_CAPTURE(runOnce, cal_month, std::vector<std::string> {"cal", "2026", "5"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runOnce, cal_year, std::vector<std::string> {"cal", "2026"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runOnce, holidays, std::vector<std::string> {"holidays", "2026"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runOnce, table, std::vector<std::string> {"table", "2026", "5"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runOnce, help, std::vector<std::string> {"--help"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// For comparison, the smallest run that loads the Qt part: Qt starts, then the option is refused.
BENCHMARK_CAPTURE(runOnce, qt_part, std::vector<std::string> {"-platform", "offscreen", "--bogus"}, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
