// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/textoutstream.h"

#include "app/textout.h"

#include <string_view>

namespace solnea {

// Passes an ostream's output straight to a TextOut, which does the buffering: with no put area
// set, text arrives through overflow() and xsputn(). The base starts without a buffer because
// m_buffer is built after it; rdbuf() then attaches it and clears the bad state.
TextOutStream::TextOutStream(TextOut &out)
    : std::ostream(nullptr)
    , m_buffer(out)
{
    rdbuf(&m_buffer);
}

TextOutStream::~TextOutStream()
{
    flush();
}

TextOutStream::Buffer::int_type TextOutStream::Buffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    m_out << traits_type::to_char_type(c);
    return m_out ? c : traits_type::eof();
}

std::streamsize TextOutStream::Buffer::xsputn(const char *text, std::streamsize count)
{
    m_out << std::string_view(text, static_cast<std::size_t>(count));
    return m_out ? count : 0;
}

int TextOutStream::Buffer::sync()
{
    return m_out.flush() ? 0 : -1;
}

} // namespace solnea
