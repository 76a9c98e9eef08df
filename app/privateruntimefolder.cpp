// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/privateruntimefolder.h"

#include "platform/leftovers.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace solnea {

namespace {

// Folders of runs that ended without removing theirs (kill -9): "solnea-PID-XXXXXX" of this user
// whose process is gone.
void sweepFoldersOfEndedRuns(const QString &temp)
{
    const QStringList names
        = QDir(temp).entryList({QStringLiteral("solnea-*-??????")}, QDir::Dirs | QDir::Hidden);
    for (const QString &name : names) {
        // "solnea-4321-Ab3xYz" gives three parts and process 4321; a name with another dash in it
        // gives 0 and is skipped below.
        const QStringList parts = name.split(u'-');
        bool ok = false;
        const pid_t pid = parts.size() == 3 ? pid_t(parts[1].toInt(&ok)) : 0;
        struct stat info {
        };
        const QString path = temp + u'/' + name;
        // lstat does not follow links, so a symbolic link with a fitting name fails the directory
        // test and is left alone.
        if (!ok || pid <= 0 || ::lstat(QFile::encodeName(path).constData(), &info) != 0
            || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        // Signal 0 only asks whether the process exists. A refusal with EPERM means that it does,
        // so only ESRCH lets the folder go.
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            QDir(path).removeRecursively();
    }
}

} // namespace

PrivateRuntimeFolder::PrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString temp = QDir::tempPath();
    sweepFoldersOfEndedRuns(temp);
    QByteArray folder
        = QFile::encodeName(temp) + "/solnea-" + QByteArray::number(qint64(::getpid())) + "-XXXXXX";
    // mkdtemp writes the final name into this buffer. When it fails, m_folder stays empty and the
    // destructor has nothing to undo.
    if (!::mkdtemp(folder.data()))
        return;
    m_folder = QFile::decodeName(folder);
    m_slot = Leftovers::remember(folder.toStdString(), true);
    qputenv("XDG_RUNTIME_DIR", folder);
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    // Empty also when XDG_RUNTIME_DIR was already set: that value is not this object's to unset.
    if (m_folder.isEmpty())
        return;
    Leftovers::forget(m_slot);
    QDir(m_folder).removeRecursively();
    qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace solnea
