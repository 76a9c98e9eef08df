// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwin/printchoice.h"

#include <QList>

#include <optional>

namespace solnea {

// Answers with the choices it is given (cancelled once they run out), and keeps what it offered:
// the page counts shown for each choice of cover and overview.
class ScriptedPrintChoice final : public PrintChoice
{
public:
    std::optional<PrintChoices> ask(
        QWidget *, const PrintChoices &offered, bool overviewOffered, const PageCount &pages) override
    {
        this->offered.append(offered);
        this->overviewOffered = overviewOffered;
        shownCounts = {pages(false, false), pages(true, false), pages(false, true), pages(true, true)};
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }
    QList<PrintChoices> answers;
    QList<PrintChoices> offered;
    bool overviewOffered = false;
    QList<int> shownCounts; // without extras, with the cover, the overview, both
};

} // namespace solnea
