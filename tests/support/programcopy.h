// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace solnea::testing {

// The program's files copied into folder, its first one made executable: a run of the copy finds
// its parts beside it and writes its temp.bmp there, never into the build.
inline bool copyProgram(const QString &folder, const QStringList &files)
{
    if (files.isEmpty() || !QDir().mkpath(folder))
        return false;
    for (const QString &file : files)
        if (!QFile::copy(file, folder + u'/' + QFileInfo(file).fileName()))
            return false;
    return QFile::setPermissions(folder + u'/' + QFileInfo(files.front()).fileName(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace solnea::testing
