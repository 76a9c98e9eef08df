// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <vector>

namespace solnea::bench {

// One run of a program: its wall time, CPU time (user and system: what the run costs on a machine
// busy with other work), peak memory and whether it succeeded.
struct ProgramRun {
    double ms = 0;
    long peakKb = 0;
    bool ok = false;
    double cpuMs = 0;
};

// Forked directly, so that the child's peak memory can be read from its own wait status; its
// standard output goes to /dev/null.
ProgramRun runProgram(const QString &program, const QStringList &arguments);

// The run of median wall time.
ProgramRun medianRun(std::vector<ProgramRun> runs);

} // namespace solnea::bench
