// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/processrunner.h"

#include <QList>
#include <QMap>

namespace solnea {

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
