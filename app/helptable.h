// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace solnea {

// Two columns of a --help text, the second starting at one terminal column for every row however
// wide the characters of the first are. A first column too wide for the limit gets its second
// column on the next line.
class HelpTable
{
public:
    explicit HelpTable(int indent = 2, int widestFirstColumn = 34);

    void addRow(std::string first, std::string second);
    std::string text() const;

private:
    int m_indent;
    int m_widestFirstColumn;
    std::vector<std::pair<std::string, std::string>> m_rows;
};

} // namespace solnea
