// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solnea {

// Two columns of a --help text, the second starting at one terminal column for every row however
// wide the characters of the first are, and wrapped to stay within width columns. A first column
// too wide for the limit gets its second column on the next line.
class HelpTable
{
public:
    explicit HelpTable(int indent = 2, int widestFirstColumn = 34, int width = 80);

    void addRow(std::string first, std::string second);
    std::string text() const;

private:
    int m_indent;
    int m_widestFirstColumn;
    int m_width;
    std::vector<std::pair<std::string, std::string>> m_rows;
};

// The lines of text (paragraphs split at '\n') broken to at most width columns: between words,
// and between Japanese characters where a line may break (never before 、。） and the like).
// A paragraph's leading spaces indent its continuation lines too, hangingIndent more columns on
// top of them. A synopsis (words) breaks between words only. Each line ends in '\n'.
enum class Breaks { Japanese, Words };
std::string wrapText(
    std::string_view text, int width, int hangingIndent = 0, Breaks breaks = Breaks::Japanese);

} // namespace solnea
