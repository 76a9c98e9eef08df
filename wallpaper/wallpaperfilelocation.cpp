// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/wallpaperfilelocation.h"

#include "platform/basefolders.h"
#include "platform/filename.h"
#include "platform/nativefiles.h"
#include "platform/programfolder.h"

#include <QDir>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace solnea {

// Decides which paths temp.bmp may be written to, in order of preference. The program's folder
// comes first if it passes checks on its location, owner and permissions, then the data folder if
// there is one. The prefixes and root's places are handed in, with defaults from the static
// functions, so the decision itself depends only on them, the file system and the effective user.
WallpaperFileLocation::WallpaperFileLocation(const ProgramFolder &programFolder, QString dataFolder,
    QStringList systemPrefixes, QStringList rootPlaces)
    : m_programFolder(programFolder)
    , m_dataFolder(std::move(dataFolder))
    , m_systemPrefixes(std::move(systemPrefixes))
    , m_rootPlaces(std::move(rootPlaces))
{ }

QString WallpaperFileLocation::defaultDataFolder()
{
    const QString base = BaseFolders::dataHome();
    return base.isEmpty() ? QString() : base + QStringLiteral("/solnea");
}

QStringList WallpaperFileLocation::defaultSystemPrefixes()
{
    return {QStringLiteral("/usr"), QStringLiteral("/opt"), QStringLiteral(SOLNEA_INSTALL_PREFIX)};
}

QStringList WallpaperFileLocation::defaultRootPlaces()
{
    QStringList places {QDir::tempPath()};
    if (const QString home = BaseFolders::home(); !home.isEmpty())
        places.append(home);
    return places;
}

bool WallpaperFileLocation::programFolderIsOurs(const QString &folder) const
{
    if (folder.isEmpty() || hasRawBytes(folder) || !canWriteFolder(folder))
        return false;
    // A write check alone is true for root everywhere.
    const QString clean = QDir::cleanPath(folder);
    for (const QString &prefix : m_systemPrefixes) {
        const QString p = QDir::cleanPath(prefix);
        // The added slash keeps the match to whole folder names: "/usr" covers "/usr/bin" but not
        // "/usrdata". A prefix of "/" rules out every folder.
        if (p == QLatin1String("/") || clean == p || clean.startsWith(p + u'/'))
            return false;
    }
    if (::geteuid() == 0) {
        const bool inside
            = std::any_of(m_rootPlaces.cbegin(), m_rootPlaces.cend(), [&](const QString &place) {
                  const QString p = QDir::cleanPath(place);
                  // A relative place or "/" is ignored; otherwise a home of "/" would admit the
                  // whole file system.
                  return place.startsWith(u'/') && p != QLatin1String("/")
                      && (clean == p || clean.startsWith(p + u'/'));
              });
        if (!inside)
            return false;
    }
    struct stat info {
    };
    // Mode 0755 passes, 0775 fails on the group's write bit. stat() follows links, so the target
    // folder is judged, and a failed stat() counts as not ours.
    return ::stat(encodeFileName(folder).constData(), &info) == 0 && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QStringList WallpaperFileLocation::candidates() const
{
    QStringList paths;
    const QString folder = m_programFolder.path();
    if (programFolderIsOurs(folder))
        paths.append(folder + QStringLiteral("/temp.bmp"));
    if (!m_dataFolder.isEmpty())
        paths.append(m_dataFolder + QStringLiteral("/temp.bmp"));
    return paths;
}

} // namespace solnea
