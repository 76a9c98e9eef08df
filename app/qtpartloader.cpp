// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qtpartloader.h"

#include "app/exitstatus.h"
#include "app/partlibrary.h"

namespace solnea {

// Looks up solneaQtMain in solnea-qt.so and calls it through a cast pointer; Entry must match that
// function's signature, as no compiler checks it.
int runQtPart(int &argc, char **argv, const CommandWords &words, std::ostream &err)
{
    using Entry = int (*)(int *argc, char **argv, const CommandWords *words);
    const auto entry = reinterpret_cast<Entry>(
        loadPartEntry("solnea-qt.so", "solneaQtMain", "ウィンドウと描画の部分", err));
    return entry ? entry(&argc, argv, &words) : ExitFailure;
}

} // namespace solnea
