#include "atomicwrite.h"

#include "systemreason.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace solnea {

namespace {

std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool failWith(int code, std::string &error, const std::string &what)
{
    error = what + "（" + japaneseReason(code) + "）";
    return false;
}

} // namespace

bool makeParentFolders(const std::string &path, std::string &error)
{
    const std::string folder = folderOf(path);
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return failWith(errno, error, part + " を作れません");
    }
    return true;
}

bool writeFileAtomically(const std::string &path, std::string_view data, std::string &error,
    const std::function<void()> &beforeRename)
{
    const std::string folder = folderOf(path);
    const auto slash = path.rfind('/');
    std::string pattern
        = folder + "/." + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return failWith(errno, error, folder + " に書き込めません");
    const auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(name.data());
        return failWith(code, error, path + " を書き込めません");
    };
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return abandon(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(name.data());
        return failWith(code, error, path + " を書き込めません");
    }
    if (beforeRename)
        beforeRename();
    if (::rename(name.data(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(name.data());
        return failWith(code, error, path + " を置き換えられません");
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace solnea
