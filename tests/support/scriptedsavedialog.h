#pragma once

#include "savedialog.h"

#include <QStringList>

namespace solnea {

// Answers from a list, one per question (empty once it runs out), and keeps what was suggested.
class ScriptedSaveDialog final : public SaveDialog
{
public:
    QString askPdfPath(QWidget *, const QString &suggestedName) override
    {
        suggested.append(suggestedName);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QStringList suggested;
};

} // namespace solnea
