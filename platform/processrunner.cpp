// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processrunner.h"

#include <QProcess>
#include <QStandardPaths>

namespace solnea {

// Looks a program up on the PATH of a stored environment, starts it with an empty standard input,
// and hands back its output and exit code. run() does its own lookup, so has() need not be called
// first. Failures come back in the result, not as exceptions.
QProcessRunner::QProcessRunner(QProcessEnvironment environment, int timeoutMs)
    : m_environment(std::move(environment))
    , m_timeoutMs(timeoutMs)
{ }

QString QProcessRunner::find(const QString &program) const
{
    // When the stored environment has no PATH, the empty list makes Qt search this process's own
    // PATH.
    const QStringList path = m_environment.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts);
    return QStandardPaths::findExecutable(program, path.isEmpty() ? QStringList() : path);
}

bool QProcessRunner::has(const QString &program) const
{
    return !find(program).isEmpty();
}

ProcessRunner::Result QProcessRunner::run(const QString &program, const QStringList &arguments)
{
    Result result;
    const QString executable = find(program);
    if (executable.isEmpty())
        return result;
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(executable, arguments);
    if (!process.waitForStarted(m_timeoutMs))
        return result;
    result.started = true;
    // An overrunning program is killed and reaped; started stays true but the exit code stays -1,
    // so ok() is false.
    if (!process.waitForFinished(m_timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

} // namespace solnea
