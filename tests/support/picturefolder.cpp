// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/picturefolder.h"

#include "tools/picturegen/testpictures.h"

#include <QDir>
#include <QImage>

namespace solnea::testing {

// Makes picture files for tests: numberedNames builds a list of names, and writePictures generates
// one image per name and encodes it by the name's ending.
void writePictures(const QString &folder, const QStringList &names, int width, int height)
{
    // Restarts at 1 on each call, so the third name gets seed 3 whatever the folder.
    std::uint32_t seed = 1;
    for (const QString &name : names) {
        const QImage img = picturegen::photoLike(width, height, seed++, 0);
        const QString path = QDir(folder).filePath(name);
        const QString lower = name.toLower();
        if (lower.endsWith(QLatin1String("gif")))
            picturegen::writeGif(img, path);
        else if (lower.endsWith(QLatin1String("bmp")))
            img.save(path, "BMP");
        else
            img.save(path, "JPEG");
    }
}

// numberedNames(2, ".gif") gives photo1.gif and photo2.gif; zero or less gives an empty list.
QStringList numberedNames(int n, const QString &suffix)
{
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names.append(QStringLiteral("photo%1%2").arg(i).arg(suffix));
    return names;
}

} // namespace solnea::testing
