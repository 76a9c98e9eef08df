#pragma once

#include <QString>
#include <QStringList>

namespace solnea {

class ProgramFolder;

// Where temp.bmp goes: the program's folder when the user may write there (a copy run from its
// own folder), otherwise the program's folder under the user's data home. The desktops keep the
// wallpaper's name as text, so a program folder whose name is not valid UTF-8 counts as
// unwritable too.
class WallpaperFileLocation
{
public:
    WallpaperFileLocation(const ProgramFolder &programFolder, QString dataFolder);

    // $XDG_DATA_HOME/solnea, else ~/.local/share/solnea.
    static QString defaultDataFolder();

    // Where to try, best first: the program's folder when it looks writable, then the data folder.
    QStringList candidates() const;

private:
    const ProgramFolder &m_programFolder;
    QString m_dataFolder;
};

} // namespace solnea
