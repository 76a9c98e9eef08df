// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/readonlyfile.h"

#include "platform/systemreason.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace solnea {

namespace {

// Opens a file, judges it by its descriptor and reads it whole, keeping the cause of a failure in
// the object instead of throwing. open() goes through openAt(), which returns either an open
// descriptor or a closed object with its failure set. readAll() then uses the descriptor up, and
// reason() and message() turn the stored failure, error number, file type and sizes into Japanese
// text. One object at a time owns a descriptor, and -1 stands for none.
std::string sizeText(std::int64_t bytes)
{
    constexpr std::int64_t mib = 1 << 20;
    char text[32];
    // 1610612736 bytes give "1.5 GiB", 1572864 give "1.5 MiB".
    if (bytes >= 1024 * mib)
        std::snprintf(text, sizeof text, "%.1f GiB", double(bytes) / double(1024 * mib));
    else
        std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / double(mib));
    return text;
}

} // namespace

// The source is left with -1, so its destructor cannot close the descriptor that now belongs here.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_size(other.m_size)
    , m_modified(other.m_modified)
    , m_cap(other.m_cap)
    , m_type(other.m_type)
    , m_failure(other.m_failure)
    , m_error(other.m_error)
    , m_reading(other.m_reading)
{ }

ReadOnlyFile &ReadOnlyFile::operator=(ReadOnlyFile &&other) noexcept
{
    // Without this check a self-move would close the very descriptor it is meant to keep.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_size = other.m_size;
        m_modified = other.m_modified;
        m_cap = other.m_cap;
        m_type = other.m_type;
        m_failure = other.m_failure;
        m_error = other.m_error;
        m_reading = other.m_reading;
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile()
{
    close();
}

// Resetting to -1 makes a second call harmless. Size and failure stay, since reason() needs them
// after the close.
void ReadOnlyFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int ReadOnlyFile::release()
{
    return std::exchange(m_fd, -1);
}

ReadOnlyFile ReadOnlyFile::open(const std::string &path, const Options &options)
{
    return openAt(AT_FDCWD, path, options);
}

ReadOnlyFile ReadOnlyFile::openAt(int folder, const std::string &name, const Options &options)
{
    ReadOnlyFile result;
    result.m_cap = options.maxBytes;
    // errno is passed in as an argument, so it is read before close() can change it. The explicit
    // move is needed because result is captured by reference and the class cannot be copied.
    const auto fail = [&result](Failure failure, int error = 0) {
        result.close();
        result.m_failure = failure;
        result.m_error = error;
        return std::move(result);
    };
    if (name.empty())
        return fail(Failure::System, ENOENT);
    // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait; fstat below then
    // refuses it before a single read.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (options.links == Links::Refuse)
        flags |= O_NOFOLLOW;
    result.m_fd = ::openat(folder, name.c_str(), flags);
    if (result.m_fd < 0) {
        const int error = errno;
        // With O_NOFOLLOW a link as the last step gives ELOOP. When links are followed, the same
        // error means too many links and stays a system failure.
        return fail(
            error == ELOOP && options.links == Links::Refuse ? Failure::Link : Failure::System, error);
    }
    struct stat info {
    };
    if (::fstat(result.m_fd, &info) != 0)
        return fail(Failure::System, errno);
    if (!S_ISREG(info.st_mode)) {
        result.m_type = info.st_mode & S_IFMT;
        return fail(Failure::NotRegular);
    }
    result.m_size = info.st_size;
    result.m_modified = info.st_mtim.tv_sec;
    // A file of exactly maxBytes passes; a cap of 0 admits only an empty one. The size is stored
    // first, for the message.
    if (options.maxBytes >= 0 && info.st_size > options.maxBytes)
        return fail(Failure::TooLarge);
    // Only the O_NONBLOCK bit is cleared; the other status flags are read first and put back.
    const int status = ::fcntl(result.m_fd, F_GETFL);
    if (status < 0 || ::fcntl(result.m_fd, F_SETFL, status & ~O_NONBLOCK) != 0)
        return fail(Failure::System, errno);
    return result;
}

ReadOnlyFile ReadOnlyFile::systemFailure(int error)
{
    ReadOnlyFile result;
    result.m_failure = Failure::System;
    result.m_error = error;
    return result;
}

bool ReadOnlyFile::readAll(std::string &text)
{
    text.clear();
    if (m_fd < 0) {
        // Reached on a default object, after release(), or on a second readAll(). An earlier
        // failure from the open is kept as it is.
        if (m_failure == Failure::None) {
            m_failure = Failure::System;
            m_error = EBADF;
        }
        return false;
    }
    // Stays set if a read fails, so that message() says the file could not be read rather than
    // opened.
    m_reading = true;
    const auto fail = [this](Failure failure, int error = 0) {
        close();
        m_failure = failure;
        m_error = error;
        return false;
    };
    // Only a hint to save reallocations; the loop trusts the end of file, not this size.
    if (m_size > 0)
        text.reserve(static_cast<std::size_t>(m_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        // A signal interrupted the read before any byte came, so it is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(Failure::System, errno);
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the same cap.
        if (m_cap >= 0 && static_cast<std::int64_t>(text.size()) > m_cap) {
            // The size read so far replaces the one from fstat, which was within the cap and would
            // make the message contradict itself.
            m_size = static_cast<std::int64_t>(text.size());
            text.clear();
            return fail(Failure::TooLarge);
        }
    }
    m_size = static_cast<std::int64_t>(text.size());
    close();
    m_reading = false;
    return true;
}

// An empty name counts as missing too, because openAt() gives it ENOENT.
bool ReadOnlyFile::missing() const
{
    return m_failure == Failure::System && m_error == ENOENT && !m_reading;
}

std::string ReadOnlyFile::reason() const
{
    switch (m_failure) {
    case Failure::None:
        return {};
    case Failure::System:
        return japaneseReason(m_error);
    case Failure::Link:
        return "シンボリックリンクなので開きません";
    case Failure::TooLarge:
        return "大きすぎます（" + sizeText(m_size) + "、上限 " + sizeText(m_cap) + "）";
    case Failure::NotRegular:
        break;
    }
    // Reached only for NotRegular, the one failure for which openAt() fills m_type.
    switch (m_type) {
    case S_IFDIR:
        return "フォルダーで、ファイルではありません";
    case S_IFIFO:
        return "名前付きパイプで、通常のファイルではありません";
    case S_IFSOCK:
        return "ソケットで、通常のファイルではありません";
    case S_IFCHR:
    case S_IFBLK:
        return "デバイスで、通常のファイルではありません";
    default:
        return "通常のファイルではありません";
    }
}

std::string ReadOnlyFile::message(const std::string &name) const
{
    switch (m_failure) {
    case Failure::None:
        return {};
    case Failure::System:
        return name + (m_reading ? " を読めません（" : " を開けません（") + reason() + "）";
    // The other refusals are statements about the file itself, so they follow the name directly,
    // without brackets.
    default:
        return name + " は" + reason();
    }
}

} // namespace solnea
