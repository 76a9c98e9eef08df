// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFile;

namespace solnea {

// File-system calls on the exact bytes of a path (see filename.h), for names Qt's own calls
// skip or cannot open.
enum class EntryKind { Files, Folders };

// The names of a folder's files or subfolders (symbolic links count as what they point to),
// without hidden ones and without "." and "..", in no order. nullopt when the folder cannot be
// listed; *error then holds errno.
std::optional<QStringList> listFolder(const QString &folder, EntryKind kind, int *error = nullptr);

bool isFolder(const QString &path);
// A folder the user may list and enter.
bool canEnterFolder(const QString &folder);
// A folder the user may create files in.
bool canWriteFolder(const QString &folder);

// The regular file opened for reading (see SafeFile: a FIFO or a device is refused, not waited
// on), or null and why in Japanese.
std::unique_ptr<QFile> openForReading(const QString &path, QString *reason = nullptr);

// The folder of the running executable, with the exact bytes of its name.
QString executableFolder();

} // namespace solnea
