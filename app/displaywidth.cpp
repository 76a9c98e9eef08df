// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/displaywidth.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cwchar>
#include <locale.h>
#include <optional>

namespace solnea {

namespace {

// The C library's character tables for UTF-8, whatever locale the user runs in (C, POSIX…).
locale_t utf8Locale()
{
    static const locale_t locale = [] {
        locale_t l = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        return l ? l : ::newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(nullptr));
    }();
    return locale;
}

struct Block {
    char32_t first;
    char32_t last;
    int columns;
};

// Blocks whose every character takes the same columns in any Unicode version: printable ASCII,
// kana, the common ideographs, full- and half-width forms. Calendars and help text are made of
// these, and loading the C library's tables would cost a command more than all its other work.
constexpr std::array kSteadyBlocks
    = {Block {0x20, 0x7e, 1}, Block {0x3000, 0x3029, 2}, Block {0x3041, 0x3096, 2}, Block {0x309b, 0x30ff, 2},
        Block {0x4e00, 0x9fff, 2}, Block {0xff01, 0xff60, 2}, Block {0xff61, 0xff9f, 1}};

// The width when every character is in a steady block; none otherwise.
std::optional<int> steadyWidth(std::string_view utf8)
{
    int width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead & 0xf0) == 0xe0 ? 3 : 0;
        if (length == 0 || i + length > utf8.size())
            return std::nullopt; // two- and four-byte characters are in no steady block
        char32_t c = length == 1 ? lead : lead & 0x0fu;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xc0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3fu);
        }
        const auto block = std::find_if(kSteadyBlocks.begin(), kSteadyBlocks.end(),
            [c](const Block &b) { return c >= b.first && c <= b.last; });
        if (block == kSteadyBlocks.end())
            return std::nullopt;
        width += block->columns;
        i += length;
    }
    return width;
}

} // namespace

int displayWidth(std::string_view utf8)
{
    if (const auto width = steadyWidth(utf8))
        return *width;
    const locale_t locale = utf8Locale();
    if (!locale)
        return int(utf8.size());
    const locale_t before = ::uselocale(locale);
    int width = 0;
    std::mbstate_t state {};
    std::size_t i = 0;
    while (i < utf8.size()) {
        wchar_t c = 0;
        const std::size_t length = std::mbrtowc(&c, utf8.data() + i, utf8.size() - i, &state);
        if (length == std::size_t(-1) || length == std::size_t(-2) || length == 0) {
            ++width; // a byte that is not UTF-8, or a NUL
            ++i;
            state = {};
            continue;
        }
        const int columns = ::wcwidth(c);
        width += columns > 0 ? columns : 0; // control characters take none
        i += length;
    }
    ::uselocale(before);
    return width;
}

} // namespace solnea
