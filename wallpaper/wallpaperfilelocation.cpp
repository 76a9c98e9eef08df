#include "wallpaperfilelocation.h"

#include "filename.h"
#include "nativefiles.h"
#include "programfolder.h"

#include <QDir>

namespace solnea {

WallpaperFileLocation::WallpaperFileLocation(const ProgramFolder &programFolder, QString dataFolder)
    : m_programFolder(programFolder)
    , m_dataFolder(std::move(dataFolder))
{ }

QString WallpaperFileLocation::defaultDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/solnea");
}

QStringList WallpaperFileLocation::candidates() const
{
    QStringList paths;
    const QString folder = m_programFolder.path();
    if (!hasRawBytes(folder) && canWriteFolder(folder))
        paths.append(folder + QStringLiteral("/temp.bmp"));
    paths.append(m_dataFolder + QStringLiteral("/temp.bmp"));
    return paths;
}

} // namespace solnea
