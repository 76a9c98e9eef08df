// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/boxnumber.h"

#include <limits>

namespace solnea {

namespace {

// Turns the text of a number box into a 32-bit integer without going through floating point. The
// text is first mapped character by character to ASCII digits, signs, point and space, then
// trimmed and scanned once from left to right: sign, whole part, fraction. Other characters pass
// through unchanged, and one that fits none of these parts stops the scan short of the end, which
// refuses the text.
QString toHalfWidth(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            out.append(QChar(static_cast<char16_t>(u'0' + (u - 0xFF10))));
        else if (u == 0xFF0E)
            out.append(u'.');
        else if (u == 0xFF0D || u == 0x2212)
            out.append(u'-');
        else if (u == 0xFF0B)
            out.append(u'+');
        else if (u == 0x3000)
            out.append(u' ');
        else
            out.append(c);
    }
    return out;
}

} // namespace

std::optional<std::int32_t> boxNumber(const QString &raw)
{
    const QString text = toHalfWidth(raw).trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    // Whole part, in 64 bits; anything past 32 bits is refused below.
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 2;
    std::int64_t whole = 0;
    qsizetype digits = 0;
    // isDigit() is also true for the digits of other scripts; the bound of 128 keeps those out, as
    // subtracting u'0' would give them a wrong value.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        // Checked after each digit, so whole can't overflow however long the text is.
        if (whole > kLimit)
            return std::nullopt;
    }
    // Fraction: only its first digit and whether anything non-zero follows decide the rounding.
    int firstFraction = 0;
    bool restNonZero = false;
    qsizetype fractionDigits = 0;
    if (i < text.size() && text[i] == u'.') {
        for (++i; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++fractionDigits) {
            const int d = text[i].unicode() - u'0';
            if (fractionDigits == 0)
                firstFraction = d;
            else if (d != 0)
                restNonZero = true;
        }
    }
    // A left-over character refuses "12a", and a lone "." is refused for having no digit, while
    // "5." and ".5" pass.
    if (i != text.size() || digits + fractionDigits == 0)
        return std::nullopt;

    // 2013.5 has an odd whole part and becomes 2014; 2012.5 stays, but 2012.51 sets restNonZero
    // and becomes 2013. The sign comes afterwards, so -2013.5 gives -2014.
    if (firstFraction > 5 || (firstFraction == 5 && (restNonZero || whole % 2 != 0)))
        ++whole;
    const std::int64_t value = negative ? -whole : whole;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace solnea
