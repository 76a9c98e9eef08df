// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/picturefiles.h"

#include "platform/nativefiles.h"
#include "platform/picturenames.h"

#include <algorithm>

namespace solnea {

// Judges pictures by name alone and lists those of a folder.
bool isPictureFile(const QString &path)
{
    return isPictureName(path);
}

QStringList listPictureFiles(const QString &folder, bool *ok)
{
    // An empty folder name counts as a failure, while a folder without pictures gives an empty
    // list with ok true.
    const std::optional<QStringList> entries
        = folder.isEmpty() ? std::nullopt : listFolder(folder, EntryKind::Files);
    *ok = entries.has_value();
    if (!entries)
        return {};
    QStringList names = *entries;
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const QString &n) { return !isPictureName(n); }),
        names.end());
    // Sorted before the folder is prepended, so that names alone decide the order.
    NaturalOrder().sort(names);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    for (QString &n : names)
        n.prepend(prefix);
    return names;
}

} // namespace solnea
