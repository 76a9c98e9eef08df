// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace solnea {

// Runs an outside program with an argument list (never through a shell) and a time limit.
class ProcessRunner
{
public:
    struct Result {
        bool started = false; // false: not installed, or could not be run
        int exitCode = -1;
        QByteArray output;
        bool ok() const { return started && exitCode == 0; }
    };

    virtual ~ProcessRunner() = default;
    virtual bool has(const QString &program) const = 0;
    virtual Result run(const QString &program, const QStringList &arguments) = 0;
};

class QProcessRunner final : public ProcessRunner
{
public:
    explicit QProcessRunner(
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(), int timeoutMs = 15000);
    bool has(const QString &program) const override;
    Result run(const QString &program, const QStringList &arguments) override;

private:
    QString find(const QString &program) const;

    QProcessEnvironment m_environment;
    int m_timeoutMs;
};

} // namespace solnea
