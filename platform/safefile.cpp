// SPDX-License-Identifier: GPL-3.0-or-later
#include "safefile.h"

#include "filename.h"
#include "systemerror.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace solnea {

namespace {

QString sizeText(qint64 bytes)
{
    constexpr qint64 mib = 1 << 20;
    if (bytes >= 1024 * mib)
        return QStringLiteral("%1 GiB").arg(double(bytes) / (1024 * mib), 0, 'f', 1);
    return QStringLiteral("%1 MiB").arg(double(bytes) / mib, 0, 'f', 1);
}

} // namespace

SafeFile::SafeFile(SafeFile &&) noexcept = default;
SafeFile &SafeFile::operator=(SafeFile &&) noexcept = default;
SafeFile::~SafeFile() = default;

SafeFile SafeFile::open(const QString &path, const Options &options)
{
    return openAt(AT_FDCWD, encodeFileName(path), options);
}

SafeFile SafeFile::openAt(int folder, const QByteArray &name, const Options &options)
{
    SafeFile result;
    result.m_cap = options.maxBytes;
    const auto fail = [&result](Failure failure, int error = 0) {
        result.m_failure = failure;
        result.m_error = error;
        return std::move(result);
    };
    if (name.isEmpty())
        return fail(Failure::System, ENOENT);
    // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait; fstat below then
    // refuses it before a single read.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (options.links == Links::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::openat(folder, name.constData(), flags);
    if (fd < 0) {
        const int error = errno;
        return fail(
            error == ELOOP && options.links == Links::Refuse ? Failure::Link : Failure::System, error);
    }
    struct stat info {
    };
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(Failure::System, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        result.m_type = info.st_mode & S_IFMT;
        return fail(Failure::NotRegular);
    }
    result.m_size = info.st_size;
    result.m_modified = info.st_mtim.tv_sec;
    if (options.maxBytes >= 0 && info.st_size > options.maxBytes) {
        ::close(fd);
        return fail(Failure::TooLarge);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto device = std::make_unique<QFile>();
    if (!device->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(Failure::System, EIO);
    }
    result.m_device = std::move(device);
    return result;
}

std::unique_ptr<QFile> SafeFile::takeDevice()
{
    return std::move(m_device);
}

QString SafeFile::reason() const
{
    switch (m_failure) {
    case Failure::None:
        return {};
    case Failure::System:
        return japaneseSystemReason(m_error);
    case Failure::Link:
        return QStringLiteral("シンボリックリンクなので開きません");
    case Failure::TooLarge:
        return QStringLiteral("大きすぎます（%1、上限 %2）").arg(sizeText(m_size), sizeText(m_cap));
    case Failure::NotRegular:
        break;
    }
    switch (m_type) {
    case S_IFDIR:
        return QStringLiteral("フォルダーで、ファイルではありません");
    case S_IFIFO:
        return QStringLiteral("名前付きパイプで、通常のファイルではありません");
    case S_IFSOCK:
        return QStringLiteral("ソケットで、通常のファイルではありません");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("デバイスで、通常のファイルではありません");
    default:
        return QStringLiteral("通常のファイルではありません");
    }
}

} // namespace solnea
