// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace solnea::testing {

// A tmpfs of a few pages on a temporary folder, to make a disk run full. Mounting needs root
// (CAP_SYS_ADMIN); without it mounted() is false and the test skips.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes = 256 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes a file that takes every free byte, so the next write fails with ENOSPC.
    void fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// The whole contents of a file, or a null array when it cannot be read.
QByteArray fileBytes(const QString &path);

} // namespace solnea::testing
