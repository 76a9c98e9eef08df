// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/programrun.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace solnea::bench {

// Runs a program as a child process and measures it from outside: wall time from just before the
// fork until the wait returns, CPU time and peak memory from what wait4 reports for that child
// alone. medianRun picks one whole run, so its figures belong together.
ProgramRun runProgram(const QString &program, const QStringList &arguments)
{
    std::vector<QByteArray> words {QFile::encodeName(program)};
    for (const QString &a : arguments)
        words.push_back(QFile::encodeName(a));
    // These point into words, which must not change before execv.
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        execv(argv[0], argv.data());
        // Reached only if execv fails; 127 makes ok false.
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return {timer.nsecsElapsed() / 1e6, usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0, cpu};
}

ProgramRun medianRun(std::vector<ProgramRun> runs)
{
    std::sort(runs.begin(), runs.end(), [](const ProgramRun &a, const ProgramRun &b) { return a.ms < b.ms; });
    // runs must not be empty.
    return runs[runs.size() / 2];
}

} // namespace solnea::bench
