// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/savedialog.h"

#include <QStringList>

namespace solnea {

// Answers from a list, one per question (empty once it runs out), and keeps what was suggested.
class ScriptedSaveDialog final : public SaveDialog
{
public:
    QString askPdfPath(QWidget *, const QString &suggestedName, const QString &folder = {}) override
    {
        suggested.append(suggestedName);
        folders.append(folder);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString askCalendarPath(QWidget *, const QString &suggestedPath, bool) override
    {
        suggested.append(suggestedPath);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString askFolder(QWidget *, const QString &start) override
    {
        folders.append(start);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QStringList suggested;
    QStringList folders;
};

} // namespace solnea
