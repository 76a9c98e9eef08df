// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace solnea {

// A holiday key: month and day as four characters, "0101" for 1 January. Keys are equal only
// when both texts are exactly four characters and equal; a month or day that does not give a
// two-character part (a month of 100, a negative month) makes a key that matches nothing.
// The four characters are kept packed in one integer so that comparing keys is one compare.
class DateKey
{
public:
    constexpr DateKey() = default;

    static constexpr DateKey of(std::int32_t month, std::int32_t day)
    {
        DateKey key;
        // "0" + v below 10 (negative numbers included), else v alone: two characters only for 0..99
        if (month < 0 || month > 99 || day < 0 || day > 99)
            return key;
        key.m_code = pack(month) << 16 | pack(day);
        key.m_valid = true;
        return key;
    }

    constexpr bool isEmpty() const { return !m_valid; }

    std::string text() const
    {
        if (!m_valid)
            return {};
        std::string t(4, '0');
        for (int i = 0; i < 4; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<char>(m_code >> (24 - 8 * i) & 0xFF);
        return t;
    }

    // Same month part: the first two characters.
    constexpr bool sameMonth(const DateKey &other) const
    {
        return m_valid && other.m_valid && (m_code >> 16) == (other.m_code >> 16);
    }

    friend constexpr bool operator==(const DateKey &a, const DateKey &b)
    {
        return a.m_valid && b.m_valid && a.m_code == b.m_code;
    }

private:
    static constexpr std::uint32_t pack(std::int32_t v)
    {
        return static_cast<std::uint32_t>('0' + v / 10) << 8 | static_cast<std::uint32_t>('0' + v % 10);
    }

    std::uint32_t m_code = 0;
    bool m_valid = false;
};

} // namespace solnea
