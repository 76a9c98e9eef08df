// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace solnea {

// What decides the first folder shown.
struct StartFolderFacts {
    QString lastUsed; // remembered from the last run; empty the first time
    bool lastUsedEnterable = false;
    QString programFolder;
    bool programFolderWritable = false; // a copy run from its own folder, not an installed one
    bool programFolderHasPictures = false;
    QString pictures; // the user's Pictures folder
    bool picturesEnterable = false;
    QString home;
};

// The last folder used; the first time, the program's folder when the user may write there and it
// holds pictures, otherwise the user's Pictures folder, otherwise home.
QString chooseStartFolder(const StartFolderFacts &facts);

// The facts as the system has them now.
StartFolderFacts probeStartFolder(const QString &lastUsed, const QString &programFolder);

} // namespace solnea
