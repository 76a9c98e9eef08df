// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace solnea {

// An exclusive lock between the program's runs on a folder of its own (this user's; flock(2) on
// the folder itself, so nothing is added to it), held while the object lives
// and gone with the process whatever ends it. A run that holds it for longer than a few seconds
// is not waited for: held() is then false.
class FolderLock
{
public:
    explicit FolderLock(const QString &path, int waitMilliseconds = 5000);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool held() const { return m_fd >= 0; }
    // Why it is not held, in Japanese.
    QString reason() const { return m_reason; }

private:
    int m_fd = -1;
    QString m_reason;
};

} // namespace solnea
