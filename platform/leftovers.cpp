// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/leftovers.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace solnea::Leftovers {

namespace {

// The table has a fixed size because a signal handler must not allocate memory.
constexpr int kSlots = 32;
constexpr char kMark[] = ".solnea-";
constexpr int kRandomLength = 6;

// State 1 claims a slot while its path is copied. The handler acts on 2 and 3 only, so it never
// uses a half-written path.
struct Slot {
    std::atomic<int> state {0}; // 0 free, 1 being written, 2 a file, 3 a folder
    char path[PATH_MAX] {};
};

Slot g_slots[kSlots];
const int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT};

// Same index as kCaught: the action each signal had before.
struct sigaction g_before[sizeof kCaught / sizeof kCaught[0]];

// Runs as a signal handler, so only async-signal-safe calls belong here. Files go before folders,
// since rmdir fails on a folder that is not empty.
void removeAll(int signalNumber)
{
    for (Slot &slot : g_slots) {
        if (slot.state.load() == 2)
            ::unlink(slot.path);
    }
    for (Slot &slot : g_slots) {
        if (slot.state.load() == 3)
            ::rmdir(slot.path);
    }
    // Then whatever the signal did before (its default ending, with status and core file, or a
    // handler of someone else's), as if it had not been caught here.
    for (size_t i = 0; i < sizeof kCaught / sizeof kCaught[0]; ++i) {
        // The signal is blocked while its handler runs, so the one raised below arrives after the
        // return and meets this restored action.
        if (kCaught[i] == signalNumber)
            ::sigaction(signalNumber, &g_before[i], nullptr);
    }
    ::raise(signalNumber);
}

void installOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (size_t i = 0; i < sizeof kCaught / sizeof kCaught[0]; ++i) {
            // The old action is saved before the handler is installed, because the handler reads
            // it.
            if (::sigaction(kCaught[i], nullptr, &g_before[i]) != 0 || g_before[i].sa_handler == SIG_IGN)
                continue; // ignored on purpose (nohup): stays so
            struct sigaction action {
            };
            action.sa_handler = removeAll;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND;
            ::sigaction(kCaught[i], &action, nullptr);
        }
    });
}

} // namespace

// Also -1 for an empty path or one that does not fit with its final NUL. A relative path holds
// only while the working directory stays the same.
int remember(const std::string &path, bool folder)
{
    if (path.empty() || path.size() >= PATH_MAX)
        return -1;
    installOnce();
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        // The exchange from 0 to 1 succeeds for one thread only, so two never share a slot.
        if (!g_slots[i].state.compare_exchange_strong(expected, 1))
            continue;
        std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
        g_slots[i].state.store(folder ? 3 : 2);
        return i;
    }
    return -1;
}

// Accepts the -1 of remember(). Until this is called, a signal removes whatever bears the path.
void forget(int slot)
{
    if (slot >= 0 && slot < kSlots)
        g_slots[slot].state.store(0);
}

// Base "cal.pdf", process 4321 and "aB3xY9" give ".cal.pdf.solnea-4321-aB3xY9".
std::string temporaryName(const std::string &base, const std::string &random)
{
    return '.' + base + kMark + std::to_string(long(::getpid())) + '-' + random;
}

bool hold(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool isTemporaryName(const std::string &name, long *pid)
{
    // From the end: six letters or digits, '-', the process id, the mark; a name before it.
    const std::size_t size = name.size();
    // The shortest name has 18 bytes: 1 dot, 1 of base, 8 of mark, 1 digit, 1 hyphen and 6 random.
    if (size < 1 + 1 + (sizeof kMark - 1) + 1 + 1 + kRandomLength || name[0] != '.')
        return false;
    const std::size_t random = size - kRandomLength;
    for (std::size_t i = random; i < size; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    if (name[random - 1] != '-')
        return false;
    const std::size_t end = random - 1;
    std::size_t digits = end;
    while (digits > 0 && end - digits < 10 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    // std::to_string writes no leading zero. This also refuses process 0, which kill() would take
    // for the caller's whole process group.
    if (digits == end || name[digits] == '0')
        return false;
    long number = 0;
    for (std::size_t i = digits; i < end; ++i)
        number = number * 10 + long(name[i] - '0');
    if (digits < (sizeof kMark - 1) + 2
        || name.compare(digits - (sizeof kMark - 1), sizeof kMark - 1, kMark) != 0)
        return false;
    if (pid)
        *pid = number;
    return true;
}

int sweep(const std::string &folder, std::chrono::seconds maxAge)
{
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return 0;
    const int removed = sweep(folderFd, maxAge);
    ::close(folderFd);
    return removed;
}

int sweep(int folder, std::chrono::seconds maxAge)
{
    // A fresh descriptor, since closedir() closes the one it reads and reading moves its position;
    // the caller's stays untouched.
    const int folderFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return 0;
    DIR *dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return 0;
    }
    const time_t before = ::time(nullptr) - time_t(maxAge.count());
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        long pid = 0;
        // Files of this process may still be in the making.
        if (!isTemporaryName(entry->d_name, &pid) || pid == long(::getpid()))
            continue;
        struct stat info {
        };
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        // A writer that runs holds its lock; the process number alone could be another's by now.
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {
        };
        // The name may have come to mean another file between fstatat and openat, so device and
        // inode must agree.
        const bool same
            = ::fstat(fd, &opened) == 0 && opened.st_ino == info.st_ino && opened.st_dev == info.st_dev;
        const bool free = same && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Only ESRCH proves the process gone; EPERM means it runs under another user.
        const bool gone = ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        // Between making the file and locking it a running writer holds no lock yet: a number in
        // use waits for the age.
        if (free && (gone || info.st_mtime < before) && ::unlinkat(folderFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

int sweepOnce(const std::string &folder)
{
    static std::mutex guard;
    static std::set<std::string> swept;
    {
        const std::lock_guard lock(guard);
        // The folder is marked before its sweep and the lock released, so a second caller gets 0
        // at once, even while the first still sweeps.
        if (!swept.insert(folder).second)
            return 0;
    }
    return sweep(folder);
}

int sweepOnce(int folder)
{
    struct stat info {
    };
    // A failed fstat marks nothing, so the next call tries again.
    if (::fstat(folder, &info) != 0)
        return 0;
    static std::mutex guard;
    // Separate from the set of names above: a folder reached both ways is swept once for each.
    static std::set<std::pair<dev_t, ino_t>> swept;
    {
        const std::lock_guard lock(guard);
        if (!swept.insert({info.st_dev, info.st_ino}).second)
            return 0;
    }
    return sweep(folder);
}

} // namespace solnea::Leftovers
