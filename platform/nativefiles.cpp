// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/nativefiles.h"

#include "platform/filename.h"
#include "platform/safefile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace solnea {

// Lists, tests and opens files by paths that go through encodeFileName on the way to the system
// calls and decodeFileName on the way back; openForReading leaves the opening to SafeFile. The
// folder tests hold only for the moment of the call, so a later open or write can still fail.
std::optional<QStringList> listFolder(const QString &folder, EntryKind kind, int *error)
{
    const int fd = ::open(encodeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the stream owns fd, and closedir closes both; only a failed fdopendir leaves fd
    // to be closed by hand.
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        // Saved before close(), which may overwrite errno.
        if (error)
            *error = errno;
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue; // hidden, "." and ".."
        bool folderEntry = entry->d_type == DT_DIR;
        bool fileEntry = entry->d_type == DT_REG;
        // Some file systems leave the type unknown, so those entries are looked up like links.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {
            };
            if (::fstatat(fd, entry->d_name, &info, 0) != 0)
                continue; // a dangling link
            folderEntry = S_ISDIR(info.st_mode);
            fileEntry = S_ISREG(info.st_mode);
        }
        if (kind == EntryKind::Files ? fileEntry : folderEntry)
            names.append(decodeFileName(QByteArray(entry->d_name)));
    }
    ::closedir(dir);
    return names;
}

bool isFolder(const QString &path)
{
    struct stat info {
    };
    return ::stat(encodeFileName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool canEnterFolder(const QString &folder)
{
    return isFolder(folder) && ::access(encodeFileName(folder).constData(), R_OK | X_OK) == 0;
}

bool canWriteFolder(const QString &folder)
{
    // Creating an entry takes search permission on the folder as well as write permission.
    return isFolder(folder) && ::access(encodeFileName(folder).constData(), W_OK | X_OK) == 0;
}

std::unique_ptr<QFile> openForReading(const QString &path, QString *reason)
{
    SafeFile file = SafeFile::open(path);
    if (!file.isOpen() && reason)
        *reason = file.reason();
    return file.takeDevice();
}

QString executableFolder()
{
    // Qt decodes the link's target and loses bytes that are not UTF-8; read it as bytes.
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), size_t(target.size()));
    // readlink cuts a long target without an error, so a full buffer counts as a failure.
    if (length <= 0 || length >= target.size())
        return QCoreApplication::applicationDirPath();
    target.truncate(length);
    const qsizetype slash = target.lastIndexOf('/');
    // "/opt/app/solnea" has its last slash at 8 and gives "/opt/app"; "/solnea" has it at 0 and
    // gives "/", not an empty name.
    return decodeFileName(slash <= 0 ? QByteArray("/") : target.left(slash));
}

} // namespace solnea
