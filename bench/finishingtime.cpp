// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/finishingtime.h"

#include "platform/pdffinishing.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <vector>

namespace solnea::bench {

// Times finishPdfFile on the same file over and over; the first failure, or a tries of zero or
// less, gives -1.
double finishingMs(const QString &pdf, int tries)
{
    std::vector<double> runs;
    for (int i = 0; i < tries; ++i) {
        QElapsedTimer timer;
        timer.start();
        QString problem;
        if (!finishPdfFile(pdf, std::nullopt, &problem))
            return -1;
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (runs.empty())
        return -1;
    std::sort(runs.begin(), runs.end());
    // An even number of runs gives the upper middle one: the third shortest of 4.
    return runs[runs.size() / 2];
}

} // namespace solnea::bench
