/*
 * Collects a command's output in a temporary file and delivers it at commit, by rename for a
 * regular file or by copying the bytes for a device or pipe. The calls go in the order open, write
 * (or a writer using one of the paths), commit. open decides between the two ways of delivery, and
 * commit follows that choice. Failures go through one helper that fills the caller's message and
 * returns false. Whatever was not renamed into place is removed by the destructor.
 */
#include "outputfile.h"

#include "systemreason.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace solnea {

namespace {

// a/b/out.png gives a/b, out.png gives the current folder, and /out.png gives / because cutting at
// the slash would leave an empty string.
std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped and retries
// after a signal. On false, errno holds the reason, and a result of zero bytes is turned into EIO
// for that purpose.
bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

OutputFile::OutputFile(std::string path)
    : m_path(std::move(path))
{ }

OutputFile::~OutputFile()
{
    // A successful rename has already closed the descriptor and set it to -1; after copying to a
    // device it is still open here.
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

bool OutputFile::fail(std::string *problem, int errorNumber)
{
    *problem = "書き込めません（" + japaneseReason(errorNumber) + "）: " + m_path;
    return false;
}

bool OutputFile::open(std::string *problem)
{
    struct stat existing {
    };
    // stat follows symbolic links, so a link to a device counts as a device.
    const bool exists = ::stat(m_path.c_str(), &existing) == 0;
    m_direct = exists && !S_ISREG(existing.st_mode);
    if (exists && S_ISDIR(existing.st_mode))
        return fail(problem, EISDIR);
    // A device gets its bytes only at commit, so the temporary file goes to the private temp folder.
    const char *tmp = std::getenv("TMPDIR");
    const std::string folder = m_direct ? (tmp && *tmp ? tmp : "/tmp") : folderOf(m_path);
    // For a regular file the temporary one shares its folder, because rename cannot cross file
    // systems: a/out.png gives a/.out.png.XXXXXX.
    std::string pattern = folder + "/." + (m_direct ? std::string("solnea") : nameOf(m_path)) + ".XXXXXX";
    // mkostemp replaces the X characters in place, so it needs a writable buffer ending in NUL.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0)
        return fail(problem, errno);
    // Set only once the file exists, so the destructor has nothing to unlink after a failed
    // mkostemp.
    m_temporary = name.data();
    // The new file gets the old one's permissions, or those of a freshly created file.
    mode_t mode = 0;
    if (exists && !m_direct) {
        mode = existing.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so the second call puts it back. A mask of 022
        // gives 0644, where mkostemp alone would leave 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(m_fd, mode) != 0)
        return fail(problem, errno);
    return true;
}

bool OutputFile::write(const char *data, std::size_t size, std::string *problem)
{
    if (m_fd < 0 || !writeAll(m_fd, data, size))
        return fail(problem, m_fd < 0 ? EBADF : errno);
    return true;
}

bool OutputFile::commit(std::string *problem)
{
    if (m_fd < 0)
        return fail(problem, EBADF);
    if (m_direct) {
        // Writing left the offset at the end; the copy has to start from the first byte.
        if (::lseek(m_fd, 0, SEEK_SET) != 0)
            return fail(problem, errno);
        const int target = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
        if (target < 0)
            return fail(problem, errno);
        char buffer[65536];
        ssize_t n = 0;
        bool written = true;
        while (written && (n = ::read(m_fd, buffer, sizeof buffer)) > 0)
            written = writeAll(target, buffer, static_cast<std::size_t>(n));
        // close may overwrite errno, so the reason for a failed read or write is saved first. The
        // later errno counts only when close itself failed.
        const int reason = errno;
        const bool closed = ::close(target) == 0;
        if (!written || n < 0 || !closed)
            return fail(problem, !written || n < 0 ? reason : errno);
        m_committed = false; // the temporary file is only a buffer here
        return true;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    if (::fsync(m_fd) != 0)
        return fail(problem, errno);
    const int fd = m_fd;
    // Cleared before close is checked, so the destructor cannot close the same number twice,
    // whatever close returns.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(problem, errno);
    // Replaces the old file in one step. On failure m_committed stays false and the destructor
    // removes the temporary file.
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        return fail(problem, errno);
    m_committed = true;
    return true;
}

} // namespace solnea
