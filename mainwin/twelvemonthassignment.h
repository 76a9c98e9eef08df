// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <vector>

namespace solnea {

// Which picture each page of a twelve-month calendar gets. Pages are counted from the start month
// (0..11). Each picture given goes to the page the cursor is on and moves the cursor on to the
// next page still without one, so clicking pictures in turn fills the months in order; once every
// page has one the cursor stays, and a pick replaces the page it shows. Every change can be taken
// back.
class TwelveMonthAssignment
{
public:
    const QString &pictureOf(int page) const { return m_pictures[static_cast<std::size_t>(page)]; }
    int cursor() const { return m_cursor; }
    // Every page has a picture.
    bool complete() const;
    bool canUndo() const { return !m_history.empty(); }

    void moveCursor(int page);
    void assign(const QString &path);
    void assignToAll(const QString &path);
    // Every page's picture at once (a calendar opened), as one change to take back.
    void assignEach(const std::array<QString, 12> &pictures);
    void undo();
    // The page's picture taken away, as one change to take back.
    void clear(int page);
    // Pictures and cursor as they were at another step, outside this history.
    void restore(const std::array<QString, 12> &pictures, int cursor);
    const std::array<QString, 12> &pictures() const { return m_pictures; }

private:
    struct State {
        std::array<QString, 12> pictures;
        int cursor;
    };
    void remember() { m_history.push_back({m_pictures, m_cursor}); }

    std::array<QString, 12> m_pictures;
    int m_cursor = 0;
    std::vector<State> m_history;
};

} // namespace solnea
