#include "displaywidth.h"

#include <array>
#include <cstdint>

namespace solnea {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

constexpr std::array<Range, 10> kZeroWidth = {{
    {0x0300, 0x036F},
    {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF},
    {0x200B, 0x200F},
    {0x2060, 0x2064},
    {0x20D0, 0x20FF},
    {0x3099, 0x309A}, // combining voiced marks
    {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF},
}};

// East Asian Wide and Fullwidth blocks of Unicode's EastAsianWidth table, merged.
constexpr std::array<Range, 17> kWide = {{
    {0x1100, 0x115F},
    {0x231A, 0x231B},
    {0x2329, 0x232A},
    {0x2E80, 0x303E},
    {0x3041, 0x33FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},
    {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F},
    {0x20000, 0x3FFFD},
}};

template<std::size_t N> constexpr bool inRanges(const std::array<Range, N> &ranges, char32_t c)
{
    for (const Range &r : ranges) {
        if (c >= r.first && c <= r.last)
            return true;
    }
    return false;
}

int widthOf(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || inRanges(kZeroWidth, c))
        return 0;
    return inRanges(kWide, c) ? 2 : 1;
}

} // namespace

int displayWidth(std::string_view utf8)
{
    int width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1
            : (lead & 0xE0) == 0xC0            ? 2
            : (lead & 0xF0) == 0xE0            ? 3
            : (lead & 0xF8) == 0xF0            ? 4
                                               : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            ++width;
            ++i;
            continue;
        }
        width += widthOf(c);
        i += length;
    }
    return width;
}

} // namespace solnea
