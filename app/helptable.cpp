// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/helptable.h"

#include "app/displaywidth.h"

#include <algorithm>
#include <array>

namespace solnea {

namespace {

// Wraps mixed Japanese and ASCII text by terminal columns and sets rows in two columns with it.
// wrapText splits at newlines, and wrapParagraph fills each line with as many of the pieces from
// piecesOf as fit. HelpTable collects its rows first and measures them in text(), because the
// start of the second column depends on all of them.
constexpr int kGap = 2;

// Japanese punctuation a line may not start with, and what may not end one.
constexpr std::array<std::string_view, 17> kNoBreakBefore
    = {"、", "。", "，", "．", "）", "」", "』", "】", "・", "：", "；", "！", "？", "ー", "…", "ぁ", "っ"};
constexpr std::array<std::string_view, 4> kNoBreakAfter = {"（", "「", "『", "【"};

std::size_t characterLength(unsigned char lead)
{
    // A stray continuation byte (0x80 to 0xbf) counts as one, so the reader still moves forward
    // over malformed text.
    return lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
}

template<std::size_t N> bool oneOf(const std::array<std::string_view, N> &set, std::string_view s)
{
    return std::find(set.begin(), set.end(), s) != set.end();
}

struct Piece {
    std::string text;
    // Kept apart from the text because the space is dropped when the piece starts a new line.
    bool spaceBefore = false;
};

// The pieces a line may break between: an ASCII word, or one Japanese character, with the
// punctuation that must stay beside its neighbour joined to it.
std::vector<Piece> piecesOf(std::string_view text, Breaks breaks)
{
    std::vector<Piece> pieces;
    bool space = false;
    bool glueNext = false;
    std::string lastCharacter;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            space = true;
            ++i;
            continue;
        }
        std::size_t end = i;
        const bool ascii = static_cast<unsigned char>(text[i]) < 0x80;
        if (ascii) {
            while (end < text.size() && text[end] != ' ' && static_cast<unsigned char>(text[end]) < 0x80)
                ++end;
        } else {
            // min keeps a character cut short at the end of the text within bounds.
            end = std::min(text.size(), i + characterLength(static_cast<unsigned char>(text[i])));
        }
        const std::string_view piece = text.substr(i, end - i);
        // An ASCII run is judged by its first character alone, so ")." after a kanji joins it as a
        // whole.
        const bool closing = ascii ? std::string_view(".,:;)!?").find(piece.front()) != std::string_view::npos
                                   : oneOf(kNoBreakBefore, piece);
        // A space allows a break whatever the punctuation around it. With Breaks::Words everything
        // not parted by a space is joined, so Japanese text breaks at spaces only.
        const bool glued = !pieces.empty() && !space && (glueNext || closing || breaks == Breaks::Words);
        if (glued)
            pieces.back().text += piece;
        else
            pieces.push_back({std::string(piece), space && !pieces.empty()});
        // An opening bracket holds on to what follows: （, 年 and ） end up as the one piece （年）.
        glueNext = !ascii && oneOf(kNoBreakAfter, piece);
        space = false;
        i = end;
    }
    return pieces;
}

void wrapParagraph(std::string_view paragraph, int width, int hangingIndent, Breaks breaks, std::string &out)
{
    // The paragraph's own indent is repeated on its later lines, with the hanging indent added.
    // For a paragraph of spaces alone, min turns npos into its length.
    const std::size_t lead = std::min(paragraph.find_first_not_of(' '), paragraph.size());
    const std::string first(lead, ' ');
    const std::string next(lead + static_cast<std::size_t>(std::max(0, hangingIndent)), ' ');
    std::string line = first;
    bool empty = true;
    for (const Piece &p : piecesOf(paragraph.substr(lead), breaks)) {
        const std::string joined = (p.spaceBefore && !empty ? " " : "") + p.text;
        // With a width of 20 and 19 columns used, a two-column kanji would make 21 and starts the
        // next line. The first piece is placed even when it is too wide, so no blank line comes
        // before it.
        if (!empty && displayWidth(line) + displayWidth(joined) > width) {
            out += line + '\n';
            line = next + p.text;
        } else {
            line += joined;
        }
        empty = false;
    }
    out += line + '\n';
}

} // namespace

std::string wrapText(std::string_view text, int width, int hangingIndent, Breaks breaks)
{
    std::string out;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        wrapParagraph(text.substr(0, end), width, hangingIndent, breaks, out);
        // Steps over the newline as well, so one at the very end of the text adds no empty line.
        text.remove_prefix(std::min(text.size(), end + 1));
    }
    return out;
}

HelpTable::HelpTable(int indent, int widestFirstColumn, int width)
    : m_indent(indent)
    , m_widestFirstColumn(widestFirstColumn)
    , m_width(width)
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
        // A wider entry does not push the column out. With a limit of 24 and widths of 10, 18 and
        // 30 the column is 18, and the third row starts its second text on a new line.
        if (width <= m_widestFirstColumn)
            column = std::max(column, width);
    }
    const std::string indent(static_cast<std::size_t>(m_indent), ' ');
    // An indent of 2 and a column of 18 give 22, which leaves 58 of 80 columns; the wrapping below
    // never gets less than 20.
    const int secondStart = m_indent + column + kGap;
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
        // The second column wrapped as its own paragraph, then set after the first.
        const std::string lines = wrapText(second, std::max(20, m_width - secondStart));
        const std::string pad(static_cast<std::size_t>(secondStart), ' ');
        // In the other branch width is at most column, so the fill is at least kGap spaces.
        if (width > column)
            text += '\n' + pad;
        else
            text += std::string(static_cast<std::size_t>(secondStart - m_indent - width), ' ');
        for (std::size_t at = 0; at < lines.size();) {
            // wrapText ends each line with a newline, so this find succeeds every time.
            const std::size_t end = lines.find('\n', at);
            if (at != 0)
                text += pad;
            text += lines.substr(at, end - at + 1);
            at = end + 1;
        }
    }
    return text;
}

} // namespace solnea
