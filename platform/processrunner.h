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

// Writes the calls down and answers from a script: a program is installed when listed, and each
// call succeeds unless its program is listed as failing.
class RecordingProcessRunner final : public ProcessRunner
{
public:
    struct Call {
        QString program;
        QStringList arguments;
    };
    bool has(const QString &program) const override { return installed.contains(program); }
    Result run(const QString &program, const QStringList &arguments) override;

    QStringList installed;
    QStringList failing;
    // What a call prints: by its whole command line ("program arg arg"), else by its program.
    QMap<QString, QByteArray> outputs;
    QList<Call> calls;
};

} // namespace solnea
