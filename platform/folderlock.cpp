// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folderlock.h"

#include "platform/filename.h"
#include "platform/systemreason.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace solnea {

// Opens the folder, checks its owner, then polls for the lock. m_fd is set only once the lock is
// taken, so every early return leaves held() false with a reason.
FolderLock::FolderLock(const QString &path, int waitMilliseconds)
{
    const int fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_reason = QString::fromStdString(japaneseReason(errno));
        return;
    }
    struct stat info {
    };
    // Checked on the open descriptor, so the folder examined is the very one locked, even if the
    // path is renamed meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        m_reason = QStringLiteral("フォルダーがほかの人のものです");
        return;
    }
    const QDeadlineTimer deadline(waitMilliseconds);
    // A wait of 0 still gets one try, since the deadline is read only after a failure.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close() may overwrite errno before the reason is chosen.
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) || deadline.hasExpired()) {
            ::close(fd);
            m_reason = error == EWOULDBLOCK ? QStringLiteral("ほかのソルネアが保存中のまま終わりません")
                                            : QString::fromStdString(japaneseReason(error));
            return;
        }
        QThread::msleep(10);
    }
    m_fd = fd;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace solnea
