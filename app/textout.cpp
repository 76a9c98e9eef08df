// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/textout.h"

#include <cerrno>
#include <charconv>
#include <unistd.h>

namespace solnea {

namespace {

// Gathers text in memory and writes it to a file descriptor once 65536 bytes are waiting, after
// each piece when unit-buffered, or on flush() and destruction. With a negative descriptor nothing
// is written and the text stays for the caller. After a failed write, flush() writes nothing more.
constexpr std::size_t kBufferSize = 1 << 16;

} // namespace

TextOut::TextOut(int fd, bool unitBuffered)
    : m_fd(fd)
    , m_unitBuffered(unitBuffered)
{ }

TextOut::~TextOut()
{
    flush();
}

TextOut &TextOut::operator<<(std::string_view text)
{
    if (m_tied)
        m_tied->flush();
    m_buffer.append(text);
    if (m_fd >= 0 && (m_unitBuffered || m_buffer.size() >= kBufferSize))
        flush();
    return *this;
}

TextOut &TextOut::operator<<(Padded number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number.value).ptr;
    const auto length = static_cast<int>(end - digits);
    if (number.width > length)
        m_buffer.append(static_cast<std::size_t>(number.width - length), number.fill);
    return *this << std::string_view(digits, static_cast<std::size_t>(length));
}

bool TextOut::flush()
{
    if (m_fd < 0 || m_failed)
        return !m_failed;
    std::size_t done = 0;
    while (done < m_buffer.size()) {
        // write() may take fewer bytes than asked: if it takes 65536 of 70000, done moves there
        // and the next turn sends the other 4464.
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    m_buffer.clear();
    return !m_failed;
}

} // namespace solnea
