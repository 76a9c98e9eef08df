// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace solnea {

class ProgramFolder;

// Where temp.bmp goes: the program's own folder only for a copy the user runs from a folder of
// their own (a build folder), never a system program folder (/usr, /opt, the install prefix),
// one of another owner, or one that others may write to; otherwise the program's folder under
// the user's data home. Root owns every system folder: for root the program's folder counts as
// its own only inside its home or its temporary folder (never /srv/x/ or the like). The desktops keep the
// wallpaper's name as text, so a program folder whose name is not valid UTF-8 is passed over too.
class WallpaperFileLocation
{
public:
    WallpaperFileLocation(const ProgramFolder &programFolder, QString dataFolder,
        QStringList systemPrefixes = defaultSystemPrefixes(), QStringList rootPlaces = defaultRootPlaces());

    // $XDG_DATA_HOME/solnea, else ~/.local/share/solnea; empty without a home.
    static QString defaultDataFolder();
    static QStringList defaultSystemPrefixes();
    static QStringList defaultRootPlaces(); // the home and the temporary folder

    // Where to try, best first; empty when there is nowhere.
    QStringList candidates() const;

private:
    bool programFolderIsOurs(const QString &folder) const;

    const ProgramFolder &m_programFolder;
    QString m_dataFolder;
    QStringList m_systemPrefixes;
    QStringList m_rootPlaces;
};

} // namespace solnea
