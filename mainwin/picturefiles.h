// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace solnea {

// A picture file by its name's ending, in any case: every format Qt's image plugins read.
bool isPictureFile(const QString &path);

// The picture files of a folder (files only, no subfolders, not hidden), full paths in natural
// order of their names. Names that are not valid UTF-8 are kept byte for byte (see filename.h).
// ok is false when the folder cannot be listed.
QStringList listPictureFiles(const QString &folder, bool *ok);

} // namespace solnea
