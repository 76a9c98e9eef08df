// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomicwriter.h"

#include "platform/leftovers.h"
#include "platform/systemreason.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace solnea {

namespace {

// Replaces a regular file in one step: open creates a temporary file beside the target, append
// fills it, and commit syncs it and renames it over the path, so readers find the old contents or
// the new ones. An existing target that is not a regular file, given by path, is collected in
// memory and copied into at commit. Failures of these steps go through fail, which keeps the error
// and discards the unfinished output, so another try has to begin with open.
bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno, yet callers report errno, so it gets one here.
        // Short writes just go round the loop again with the rest.
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

std::string randomPart()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random {std::random_device {}()};
    // The range includes both ends and sizeof counts the closing zero: 62 letters give a size of
    // 63 and picks from 0 to 61.
    std::uniform_int_distribution<int> pick(0, int(sizeof kLetters) - 2);
    std::string part(6, 'x');
    for (char &c : part)
        c = kLetters[pick(random)];
    return part;
}

std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

AtomicWriter::AtomicWriter(std::string path, FileAccess access)
    : m_path(std::move(path))
    , m_access(access)
{ }

AtomicWriter::AtomicWriter(int folder, std::string name, FileAccess access)
    : m_path(std::move(name))
    , m_access(access)
    , m_folder(folder)
{ }

AtomicWriter::~AtomicWriter()
{
    discard();
}

void AtomicWriter::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
    if (!m_temporary.empty())
        ::unlinkat(m_folder >= 0 ? m_folder : AT_FDCWD, m_temporary.c_str(), 0);
    m_temporary.clear();
    Leftovers::forget(m_slot);
    m_slot = -1;
}

std::string AtomicWriter::reason() const
{
    return japaneseReason(m_error);
}

// The error comes in as an argument because the close and unlink in discard may change errno.
bool AtomicWriter::fail(int error)
{
    m_error = error;
    discard();
    return false;
}

bool AtomicWriter::open()
{
    discard();
    m_error = 0;
    const int at = m_folder >= 0 ? m_folder : AT_FDCWD;
    std::string folder;
    std::string base;
    if (m_folder >= 0) {
        if (m_path.empty() || m_path.find('/') != std::string::npos)
            return fail(EINVAL);
        base = m_path;
    } else {
        const auto slash = m_path.rfind('/');
        folder = folderOf(m_path);
        base = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
        if (base.empty())
            return fail(EISDIR);
    }

    struct stat existing {
    };
    const bool exists = ::fstatat(at, m_path.c_str(), &existing, 0) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    m_direct = exists && !S_ISREG(existing.st_mode) && m_folder < 0;
    if (m_direct) {
        // Nothing by name: a buffer that cannot be left behind.
        m_fd = ::memfd_create("solnea-output", MFD_CLOEXEC);
        return m_fd >= 0 || fail(errno);
    }

    if (m_folder >= 0)
        Leftovers::sweepOnce(m_folder);
    else
        Leftovers::sweepOnce(folder);
    // O_EXCL with a name of our pattern instead of mkstemp, whose 0600 would hide a shared file
    // from the desktop's own services, and whose name the sweep could not tell from the user's.
    const mode_t mode = m_access == FileAccess::Private ? 0600 : 0666;
    const std::string prefix = m_folder >= 0 ? std::string() : folder + '/';
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = prefix + Leftovers::temporaryName(base, randomPart());
        m_fd = ::openat(at, m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd < 0 && errno != EEXIST) {
            m_temporary.clear();
            return fail(errno);
        }
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return fail(EEXIST);
    }
    // Held until the rename (through a second descriptor, as close() is checked before it): a
    // sweep by another run leaves the file alone while this process writes it.
    m_lock = Leftovers::hold(m_fd) ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1;
    // The signal handler knows names only: one relative to a folder descriptor goes through /proc.
    m_slot = Leftovers::remember(
        m_folder >= 0 ? "/proc/self/fd/" + std::to_string(m_folder) + '/' + m_temporary : m_temporary);
    // A file the user had made readable to fewer keeps that; a new one gets the umask's mode.
    if (m_access == FileAccess::Shared && exists && ::fchmod(m_fd, existing.st_mode & 0777) != 0)
        return fail(errno);
    return true;
}

bool AtomicWriter::append(const char *data, std::size_t size)
{
    if (m_fd < 0)
        return fail(EBADF);
    return writeAll(m_fd, data, size) || fail(errno);
}

bool AtomicWriter::commit()
{
    if (m_fd < 0)
        return fail(EBADF);
    if (m_direct) {
        if (::lseek(m_fd, 0, SEEK_SET) != 0)
            return fail(errno);
        const int target = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (target < 0)
            return fail(errno);
        // Blocking again for the copy itself: a pipe reader may be slow.
        ::fcntl(target, F_SETFL, ::fcntl(target, F_GETFL) & ~O_NONBLOCK);
        char buffer[65536];
        ssize_t n = 0;
        bool written = true;
        while (written && (n = ::read(m_fd, buffer, sizeof buffer)) > 0)
            written = writeAll(target, buffer, std::size_t(n));
        const int reason = errno;
        const bool closed = ::close(target) == 0;
        if (!written || n < 0 || !closed)
            return fail(!written || n < 0 ? reason : errno);
        discard();
        return true;
    }
    // Delayed allocation can report a full disk only here.
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (m_beforeRename)
        m_beforeRename();
    const int at = m_folder >= 0 ? m_folder : AT_FDCWD;
    if (::renameat(at, m_temporary.c_str(), at, m_path.c_str()) != 0)
        return fail(errno);
    m_temporary.clear();
    Leftovers::forget(m_slot);
    m_slot = -1;
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;

    // The rename itself reaches the disk with the folder.
    if (m_folder >= 0) {
        ::fsync(m_folder);
        return true;
    }
    const int folderFd = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool AtomicWriter::write(std::string_view contents)
{
    // The first step that fails stops the rest, and its error is the one kept.
    return open() && append(contents.data(), contents.size()) && commit();
}

} // namespace solnea
