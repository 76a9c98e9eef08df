// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/smalldisk.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace solnea::testing {

// Mounts a size-limited tmpfs over a temporary folder, lets a test fill it, and unmounts it at the
// end. Check mounted before fill, which writes until the disk under the folder takes no more.
SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_dir.isValid() || ::geteuid() != 0)
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData())
        == 0;
}

SmallDisk::~SmallDisk()
{
    // Runs before m_dir removes the folder; the lazy unmount works even while a file on it is
    // open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    // A short write counts as progress; the loop ends when nothing more is taken.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) { }
    // The last partial page too.
    while (::write(fd, block.constData(), 1) > 0) { }
    ::close(fd);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace solnea::testing
