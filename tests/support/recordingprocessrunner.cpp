// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recordingprocessrunner.h"

namespace solnea {

// Logs every call, even for a program that is not installed, then builds the result from the
// scripted lists; no process is started.
ProcessRunner::Result RecordingProcessRunner::run(const QString &program, const QStringList &arguments)
{
    calls.append({program, arguments});
    Result result;
    result.started = installed.contains(program);
    result.exitCode = result.started && !failing.contains(program) ? 0 : 1;
    const QString line = (QStringList {program} + arguments).join(u' ');
    // A whole-line entry wins even when its output is empty.
    result.output = outputs.contains(line) ? outputs.value(line) : outputs.value(program);
    return result;
}

} // namespace solnea
