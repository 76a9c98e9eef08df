// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/helptable.h"

#include "app/displaywidth.h"

#include <algorithm>

namespace solnea {

namespace {

constexpr int kGap = 2;

} // namespace

HelpTable::HelpTable(int indent, int widestFirstColumn)
    : m_indent(indent)
    , m_widestFirstColumn(widestFirstColumn)
{ }

void HelpTable::addRow(std::string first, std::string second)
{
    m_rows.emplace_back(std::move(first), std::move(second));
}

std::string HelpTable::text() const
{
    int column = 0;
    for (const auto &row : m_rows) {
        const int width = displayWidth(row.first);
        if (width <= m_widestFirstColumn)
            column = std::max(column, width);
    }
    const std::string indent(static_cast<std::size_t>(m_indent), ' ');
    std::string text;
    for (const auto &[first, second] : m_rows) {
        if (first.empty() && second.empty()) {
            text += '\n';
            continue;
        }
        text += indent + first;
        const int width = displayWidth(first);
        if (second.empty()) {
            text += '\n';
            continue;
        }
        if (width > column)
            text += '\n' + indent + std::string(static_cast<std::size_t>(column), ' ');
        else
            text += std::string(static_cast<std::size_t>(column - width), ' ');
        text += std::string(kGap, ' ') + second + '\n';
    }
    return text;
}

} // namespace solnea
