#include "atomicfile.h"

#include "filename.h"
#include "systemerror.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace solnea {

AtomicFile::AtomicFile(QString path)
    : m_path(std::move(path))
{ }

QString AtomicFile::reason() const
{
    return japaneseSystemReason(m_error);
}

bool AtomicFile::fail(int error, int fd, const QByteArray &temporary)
{
    m_error = error;
    if (fd >= 0)
        ::close(fd);
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    return false;
}

bool AtomicFile::write(const QByteArray &contents)
{
    m_error = 0;
    const QByteArray target = encodeFileName(m_path);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray base = target.mid(slash + 1);
    if (base.isEmpty())
        return fail(EISDIR, -1, {});

    // O_EXCL with a random name instead of mkstemp: mkstemp's 0600 would hide the file from
    // the desktop's own services when they run as another user, and the umask should apply.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary
            = folder + "/." + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(errno, -1, {});
    }
    if (fd < 0)
        return fail(EEXIST, -1, {});

    struct stat old {
    };
    if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777); // an existing file keeps who may read it

    const char *data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno, fd, temporary);
        }
        data += written;
        left -= written;
    }
    // Delayed allocation can report a full disk only here.
    if (::fsync(fd) != 0)
        return fail(errno, fd, temporary);
    if (::close(fd) != 0)
        return fail(errno, -1, temporary);
    if (m_beforeRename)
        m_beforeRename();
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(errno, -1, temporary);

    // The rename itself reaches the disk with the folder.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

} // namespace solnea
