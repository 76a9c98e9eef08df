// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `solnea print WORDS` run in this process through the command line's own call; header only, so
// a test that links the command line needs nothing more.

#include "app/commandline.h"

#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <vector>

namespace solnea::testing {

struct PrintRun {
    int code = -1;
    QString err;
};

inline PrintRun runPrint(const QStringList &words)
{
    std::vector<std::string> args {"print"};
    for (const QString &w : words)
        args.push_back(w.toStdString());
    std::ostringstream out, err;
    const auto code = runCommandLine(args, out, err, false);
    return {code.value_or(-1), QString::fromStdString(err.str())};
}

} // namespace solnea::testing
