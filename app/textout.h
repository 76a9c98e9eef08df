// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the text commands write, without iostreams: a buffer over a file descriptor (write(2)),
// or a string kept for the caller. An ostream costs a locale on every start, and cal has to start
// as fast as the system's own.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace solnea {

// A number right-aligned in width, filled on the left: out << Padded {day, 2}.
struct Padded {
    std::int64_t value;
    int width;
    char fill = ' ';
};

class TextOut
{
public:
    TextOut() = default; // keeps the text
    explicit TextOut(int fd, bool unitBuffered = false);
    TextOut(const TextOut &) = delete;
    TextOut &operator=(const TextOut &) = delete;
    ~TextOut();

    // Written out before each write here, as standard error waits for standard output.
    void tie(TextOut *first) { m_tied = first; }

    TextOut &operator<<(std::string_view text);
    TextOut &operator<<(const char *text) { return *this << std::string_view(text); }
    TextOut &operator<<(const std::string &text) { return *this << std::string_view(text); }
    TextOut &operator<<(char c) { return *this << std::string_view(&c, 1); }
    TextOut &operator<<(Padded number);
    template<std::integral Number>
    requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) TextOut &operator<<(Number number)
    {
        return *this << Padded {static_cast<std::int64_t>(number), 0};
    }

    // False once a write failed; errno then holds its reason.
    bool flush();
    explicit operator bool() const { return !m_failed; }

    const std::string &text() const { return m_buffer; } // of one that keeps its text

private:
    int m_fd = -1;
    bool m_unitBuffered = false;
    bool m_failed = false;
    TextOut *m_tied = nullptr;
    std::string m_buffer;
};

} // namespace solnea
