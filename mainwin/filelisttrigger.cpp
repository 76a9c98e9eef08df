// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelisttrigger.h"

namespace solnea {

FileListTrigger::FileListTrigger(QObject *parent)
    : QObject(parent)
{ }

// An equal path raises nothing. The new path is stored before the signal, so slots already read
// it.
void FileListTrigger::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
}

} // namespace solnea
