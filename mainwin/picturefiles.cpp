#include "picturefiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace solnea {

bool isPictureFile(const QString &path)
{
    static const QLatin1String three[] = {QLatin1String("jpg"), QLatin1String("bmp"), QLatin1String("gif"),
        QLatin1String("JPG"), QLatin1String("BMP"), QLatin1String("GIF")};
    for (const QLatin1String &end : three) {
        if (path.endsWith(end, Qt::CaseSensitive))
            return true;
    }
    return path.endsWith(QLatin1String("jpeg"), Qt::CaseSensitive)
        || path.endsWith(QLatin1String("JPEG"), Qt::CaseSensitive);
}

bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Compare the runs as numbers without converting: skip leading zeros, then length, then digits.
            qsizetype si = i;
            qsizetype sj = j;
            while (si + 1 < ei && a[si] == u'0')
                ++si;
            while (sj + 1 < ej && b[sj] == u'0')
                ++sj;
            if (ei - si != ej - sj)
                return ei - si < ej - sj;
            const int c = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj));
            if (c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const int c = QStringView(a).mid(i, 1).compare(QStringView(b).mid(j, 1), Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b;
}

QStringList listPictureFiles(const QString &folder, bool *ok)
{
    const QDir dir(folder);
    *ok = !folder.isEmpty() && dir.exists() && dir.isReadable();
    if (!*ok)
        return {};
    QStringList names = dir.entryList(QDir::Files, QDir::NoSort);
    names.erase(
        std::remove_if(names.begin(), names.end(), [&](const QString &n) { return !isPictureFile(n); }),
        names.end());
    std::sort(names.begin(), names.end(), naturalLess);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &n : names)
        paths.append(dir.absoluteFilePath(n));
    return paths;
}

} // namespace solnea
