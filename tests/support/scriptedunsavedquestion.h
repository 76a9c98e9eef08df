// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwin/unsavedquestion.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace solnea {

// Answers from a list, one per question (キャンセル once it runs out), and keeps the names asked
// about.
class ScriptedUnsavedQuestion final : public UnsavedQuestion
{
public:
    UnsavedAnswer ask(QWidget *, const QString &documentName) override
    {
        asked.append(documentName);
        return answers.isEmpty() ? UnsavedAnswer::Cancel : answers.takeFirst();
    }
    QList<UnsavedAnswer> answers;
    QStringList asked;
};

} // namespace solnea
