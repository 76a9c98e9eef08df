// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A TextOut as an ostream, for the parts that take one (the events part, the Qt part): made only
// on their way, so the text commands never set up a locale.

#include <ostream>
#include <streambuf>

namespace solnea {

class TextOut;

class TextOutStream : public std::ostream
{
public:
    explicit TextOutStream(TextOut &out);
    ~TextOutStream() override;

private:
    class Buffer : public std::streambuf
    {
    public:
        explicit Buffer(TextOut &out)
            : m_out(out)
        { }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char *text, std::streamsize count) override;
        int sync() override;

    private:
        TextOut &m_out;
    };
    Buffer m_buffer;
};

} // namespace solnea
