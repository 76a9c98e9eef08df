// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/twelvemonthassignment.h"

#include <algorithm>

namespace solnea {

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
    m_cursor = (m_cursor + 1) % 12;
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
