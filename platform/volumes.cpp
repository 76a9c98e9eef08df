// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/volumes.h"

#include "platform/basefolders.h"

#include <QStorageInfo>

namespace solnea {

// Builds the drive list: the root and the home folder come first, then the mounted volumes that
// pass two filters. The first filter drops a volume by its file system type, the second by where
// it is mounted.
bool isPseudoFileSystem(const QByteArray &type)
{
    static const QByteArrayList pseudo = {
        "proc",
        "sysfs",
        "devtmpfs",
        "devpts",
        "tmpfs",
        "cgroup",
        "cgroup2",
        "pstore",
        "securityfs",
        "debugfs",
        "tracefs",
        "configfs",
        "fusectl",
        "mqueue",
        "hugetlbfs",
        "bpf",
        "autofs",
        "binfmt_misc",
        "efivarfs",
        "rpc_pipefs",
        "nsfs",
        "overlay",
        "squashfs",
        "ramfs",
        "fuse.gvfsd-fuse",
        "fuse.portal",
        "fuse.lxcfs",
        "selinuxfs",
        "none",
        "rootfs",
    };
    // Compares the whole name, so "fuse.portal" is dropped while another "fuse." type such as
    // "fuse.sshfs" stays.
    return pseudo.contains(type);
}

QList<Volume> MountedVolumes::volumes() const
{
    QList<Volume> list;
    list.append({QStringLiteral("/ (ルート)"), QStringLiteral("/")});
    // The home of the XDG rules (from the password database without HOME); none, no entry.
    if (const QString home = BaseFolders::home(); !home.isEmpty())
        list.append({QStringLiteral("ホーム (%1)").arg(home), home});
    // The root is skipped here because it already heads the list.
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
        const QString root = info.rootPath();
        if (!info.isValid() || !info.isReady() || root == QLatin1String("/")
            || isPseudoFileSystem(info.fileSystemType()))
            continue;
        // The type test can't catch these: /boot/efi usually holds an ordinary vfat. A disk under
        // /run/media still passes.
        if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys"))
            || root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run/user"))
            || root.startsWith(QLatin1String("/boot/efi")))
            continue;
        // Without a name, displayName() gives the mount path, and the path is then shown once:
        // "DATA" at /mnt/data becomes "DATA (/mnt/data)", an unnamed volume just "/mnt/data".
        const QString label = info.name().isEmpty() ? info.displayName() : info.name();
        list.append({label == root ? root : QStringLiteral("%1 (%2)").arg(label, root), root});
    }
    return list;
}

} // namespace solnea
