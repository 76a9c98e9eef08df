// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/startfolder.h"

#include "mainwin/picturefiles.h"
#include "platform/nativefiles.h"

#include <QDir>
#include <QStandardPaths>

namespace solnea {

// Picks the folder to open first, in two steps: probeStartFolder asks the system for the facts,
// and chooseStartFolder only compares them, so the order of preference can be followed without
// touching the disk. Home is the last resort and is returned unchecked.
QString chooseStartFolder(const StartFolderFacts &facts)
{
    if (!facts.lastUsed.isEmpty() && facts.lastUsedEnterable)
        return facts.lastUsed;
    if (facts.programFolderWritable && facts.programFolderHasPictures)
        return facts.programFolder;
    if (!facts.pictures.isEmpty() && facts.picturesEnterable)
        return facts.pictures;
    return facts.home;
}

StartFolderFacts probeStartFolder(const QString &lastUsed, const QString &programFolder)
{
    StartFolderFacts facts;
    facts.lastUsed = lastUsed;
    facts.lastUsedEnterable = !lastUsed.isEmpty() && canEnterFolder(lastUsed);
    facts.programFolder = programFolder;
    facts.programFolderWritable = canWriteFolder(programFolder);
    // The folder is listed only when it is writable, as chooseStartFolder wants both; otherwise
    // programFolderHasPictures stays false without a look.
    if (facts.programFolderWritable) {
        bool listed = false;
        facts.programFolderHasPictures = !listPictureFiles(programFolder, &listed).isEmpty();
    }
    facts.pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    facts.picturesEnterable = !facts.pictures.isEmpty() && canEnterFolder(facts.pictures);
    facts.home = QDir::homePath();
    return facts;
}

} // namespace solnea
