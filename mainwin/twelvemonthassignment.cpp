// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/twelvemonthassignment.h"

#include <algorithm>

namespace solnea {

// Keeps one picture path per page, an empty string meaning none, with a cursor and a stack of
// earlier states. assign, clear, assignToAll and assignEach call remember() before they write, so
// undo can pop pictures and cursor together; moveCursor and restore leave the stack alone.
bool TwelveMonthAssignment::complete() const
{
    return std::none_of(m_pictures.begin(), m_pictures.end(), [](const QString &p) { return p.isEmpty(); });
}

void TwelveMonthAssignment::moveCursor(int page)
{
    if (page >= 0 && page < 12)
        m_cursor = page;
}

void TwelveMonthAssignment::assign(const QString &path)
{
    remember();
    m_pictures[static_cast<std::size_t>(m_cursor)] = path;
    for (int step = 1; step < 12; ++step) {
        // The search wraps round: from page 10 it tries 11, 0, 1 and on to 9. If none is empty,
        // the cursor stays.
        const int next = (m_cursor + step) % 12;
        if (m_pictures[static_cast<std::size_t>(next)].isEmpty()) {
            m_cursor = next;
            return;
        }
    }
}

void TwelveMonthAssignment::clear(int page)
{
    if (page < 0 || page >= 12 || m_pictures[static_cast<std::size_t>(page)].isEmpty())
        return;
    remember();
    m_pictures[static_cast<std::size_t>(page)].clear();
}

void TwelveMonthAssignment::restore(const std::array<QString, 12> &pictures, int cursor)
{
    m_pictures = pictures;
    moveCursor(cursor);
}

void TwelveMonthAssignment::assignToAll(const QString &path)
{
    remember();
    m_pictures.fill(path);
}

void TwelveMonthAssignment::undo()
{
    if (m_history.empty())
        return;
    m_pictures = m_history.back().pictures;
    m_cursor = m_history.back().cursor;
    m_history.pop_back();
}

void TwelveMonthAssignment::assignEach(const std::array<QString, 12> &pictures)
{
    remember();
    m_pictures = pictures;
    m_cursor = 0;
}

} // namespace solnea
