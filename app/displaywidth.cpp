// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/displaywidth.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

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

} // namespace

int displayWidth(std::string_view utf8)
{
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
