// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/benchphotos.h"

#include "tools/picturegen/testpictures.h"

#include <QDir>
#include <QtConcurrent>

namespace solnea::bench {

// Settles the file names first, then draws and saves the photos on Qt's global pool, so the
// returned list stays in index order whichever photo is done first.
QStringList writeTwelvePhotos(const QDir &folder, int firstSeed, bool everyThirdTall, QSize landscape)
{
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths << folder.filePath(QStringLiteral("photo%1.jpg").arg(i));
    QList<int> months;
    for (int i = 0; i < 12; ++i)
        months << i;
    QtConcurrent::blockingMap(months, [&](int i) {
        // Photos 2, 5, 8 and 11 are the tall ones, 4000 x 6000 at the default size.
        const bool tall = everyThirdTall && i % 3 == 2;
        const QSize size = tall ? landscape.transposed() : landscape;
        picturegen::photoLike(size.width(), size.height(), firstSeed + i, 20).save(paths[i], "JPEG", 90);
    });
    return paths;
}

} // namespace solnea::bench
