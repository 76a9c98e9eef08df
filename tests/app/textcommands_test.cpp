// SPDX-License-Identifier: GPL-3.0-or-later
// The text commands and the help texts, in process and without Qt.
#include "app/commandhelp.h"
#include "app/displaywidth.h"
#include "app/helptable.h"
#include "app/textcommands.h"
#include "app/textout.h"
#include "version.h"

#include <gtest/gtest.h>

#include <iterator>

#include <cstdio>

#include <unistd.h>

#include <fstream>

#include <fcntl.h>

#include <sstream>
#include <streambuf>

using namespace solnea;

namespace {

// Runs the text commands against in-memory streams and checks exit code, output and error text,
// then the parts beneath them: display width, the help table, line wrapping, the colour choice and
// the descriptor writer. Most command tests go through runText, which packs one call into a
// TextRun; an empty code there means the arguments were not handled as text and go on to the Qt
// part. The help test reads the printed text back through secondColumns, which measures with
// displayWidth, so it is only as good as the widths pinned in the first test. Refused output is
// produced by FullBuffer for streams and by /dev/full for the writer.
struct TextRun {
    std::optional<int> code;
    std::string out;
    std::string err;
};

// Both streams are new for each call, so a test sees nothing left over from an earlier command.
TextRun runText(const std::vector<std::string> &args)
{
    std::ostringstream out, err;
    TextRun r;
    r.code = runTextCommand(args, out, err, false);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Standard output on a full disk: every write is refused.
class FullBuffer : public std::streambuf
{
protected:
    // No put area is ever set, so each single character written comes here, and the end-of-file
    // answer makes the ostream set its badbit.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // Strings come this way instead; a count of 0, short of what was asked, counts as a failed
    // write.
    std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
};

// The display column where the second column of each table row starts; -1 for rows without one.
std::vector<int> secondColumns(const std::string &text)
{
    std::vector<int> columns;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A table row has exactly two spaces of indent. Wrapped second-column text is indented
        // further and headings less, so both are passed over; the size test must come before
        // line[2] is read.
        if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ')
            continue;
        // The search starts after the indent, which is itself two spaces. A single space, as in
        // "--rules law|classic", does not end the first column.
        const auto gap = line.find("  ", 2);
        if (gap == std::string::npos)
            continue;
        const auto second = line.find_first_not_of(' ', gap);
        // Columns are counted, not bytes: "  年" and its 19 spaces are 24 bytes but 23 columns.
        columns.push_back(displayWidth(std::string_view(line).substr(0, second)));
    }
    return columns;
}

} // namespace

TEST(DisplayWidth, FullWidthCharactersTakeTwoColumns)
{
    // Each byte that is not valid UTF-8 counts as one column, so e5 b9 gives 2, and 3 with the
    // letter 41 after it. Mixed text adds up: 2026年5月 is 4 + 2 + 1 + 2 = 9.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0}, {"cal 2026", 8}, {"年", 2}, {"2026年5月", 9},
        {"（月がなければ）", 16}, // full-width brackets
        {"ｱｲｳ", 3}, // half-width katakana
        {"e\xcc\x81", 1}, // e and a combining acute accent
        {"\xf0\x9f\x8c\xb8", 2}, // cherry blossom
        {"\xff", 1}, // not UTF-8
        {"\xe5\xb9", 2}, // cut in the middle of a character
        {"令和9年、ソルネア・カレンダー。", 31}, // ideographs, kana, their punctuation
        {"\xe3\x80\xaa", 0}, // a combining tone mark among the CJK symbols
        {"\xe5\xb9\x41", 3}, // a lead byte followed by a byte that does not continue it
        {"\t", 0}, // a control character
    };
    for (const auto &[text, width] : cases)
        EXPECT_EQ(displayWidth(text), width) << text;
}

TEST(HelpTable, SecondColumnLinesUpWhateverTheCharacters)
{
    HelpTable table;
    table.addRow("--rules law|classic", "a");
    table.addRow("年", "b");
    table.addRow("--screen 幅x高さ", "c");
    table.addRow("ｱｲ", "d");
    const std::string text = table.text();
    // The widest first cell takes 19 columns, so with the indent of 2 and a gap of 2 the second
    // column starts at 23. 年 is 2 wide and gets 19 spaces; "--screen 幅x高さ" is 16 wide and gets 5.
    EXPECT_EQ(text,
        "  --rules law|classic  a\n"
        "  年                   b\n"
        "  --screen 幅x高さ     c\n"
        "  ｱｲ                   d\n");

    // A first cell of 27 columns must not push the others out. "short" alone sets the second
    // column at 2 + 5 + 2 = 9, and the wide row puts its second cell on a line of its own, at that
    // same column.
    HelpTable narrow(2, 10);
    narrow.addRow("short", "x");
    narrow.addRow("a first column far too wide", "y");
    EXPECT_EQ(narrow.text(), "  short  x\n  a first column far too wide\n         y\n");
}

// Lines break between words and between Japanese characters, never before closing punctuation
// or after an opening bracket, and a synopsis only between its words.
TEST(HelpTable, WrapsWithinTheWidthWhereALineMayBreak)
{
    // Three full-width characters fill a width of 6. In あいう、えお the comma may not open a line, so う
    // moves down with it; 画像... is 7 wide and splits before 像, since the dots may not be cut off.
    // Under Breaks::Words the same 画像... stays whole. A word wider than the line is left unbroken.
    const std::vector<std::tuple<std::string, int, Breaks, std::string>> cases = {
        {"one two three", 7, Breaks::Japanese, "one two\nthree\n"},
        {"あいうえお", 6, Breaks::Japanese, "あいう\nえお\n"},
        {"あいう、えお", 6, Breaks::Japanese, "あい\nう、え\nお\n"},
        {"あ（いう）え", 6, Breaks::Japanese, "あ（い\nう）え\n"},
        {"既定 1）です", 7, Breaks::Japanese, "既定\n1）です\n"},
        {"画像... 出力", 6, Breaks::Japanese, "画\n像...\n出力\n"},
        {"使い方: a 画像...", 10, Breaks::Words, "使い方: a\n画像...\n"},
        {"  indented words here", 10, Breaks::Japanese, "  indented\n  words\n  here\n"},
        {"first\nsecond", 80, Breaks::Japanese, "first\nsecond\n"},
        {"averyveryverylongword x", 5, Breaks::Japanese, "averyveryverylongword\nx\n"},
    };
    for (const auto &[text, width, breaks, wrapped] : cases)
        EXPECT_EQ(wrapText(text, width, 0, breaks), wrapped) << text;
    // The third argument indents the lines after the first and counts towards the width: two
    // spaces and "c" just fill 3.
    EXPECT_EQ(wrapText("a b c", 3, 2), "a b\n  c\n");
}

TEST(Help, EveryCommandHasOneAlignedHelp)
{
    const std::vector<std::string> commands
        = {"cal", "holidays", "table", "days", "render", "print", "wallpaper"};
    for (const std::string &command : commands) {
        // Help is asked for in three ways, one with an argument before -h, and all must print the
        // same text.
        for (const std::vector<std::string> &args : std::vector<std::vector<std::string>> {
                 {command, "--help"}, {command, "2026", "-h"}, {"help", command}}) {
            const TextRun r = runText(args);
            ASSERT_EQ(r.code, 0) << command;
            EXPECT_EQ(r.err, "");
            // Searching backwards from position 0 can match only at the start, so this is a
            // "starts with" test.
            EXPECT_EQ(r.out.rfind("使い方: solnea " + command + " ", 0), 0u) << r.out;
            EXPECT_EQ(r.out, *commandHelpText(command));
        }
        const std::vector<int> columns = secondColumns(*commandHelpText(command));
        // This stops the test before front() is called on an empty list, and a single row would
        // prove no alignment.
        ASSERT_GE(columns.size(), 2u) << command;
        for (int column : columns)
            EXPECT_EQ(column, columns.front()) << command;
    }
    const TextRun program = runText({"--help"});
    EXPECT_EQ(program.code, 0);
    const std::vector<int> columns = secondColumns(program.out);
    ASSERT_GE(columns.size(), 8u);
    for (int column : columns)
        EXPECT_EQ(column, columns.front()) << program.out;
    for (const std::string &command : commands)
        EXPECT_NE(program.out.find("solnea " + command + " "), std::string::npos) << command;
}

TEST(TextCommands, WhatGoesOnToTheQtPart)
{
    // nullopt: the drawing commands, Qt's options and pictures for the window.
    const std::vector<std::pair<std::vector<std::string>, std::optional<int>>> cases = {
        {{}, std::nullopt},
        {{"render", "--layout", "year"}, std::nullopt},
        {{"print"}, std::nullopt},
        {{"-style", "fusion"}, std::nullopt},
        {{"photo.jpg"}, std::nullopt},
        {{"pictures/photo"}, std::nullopt},
        {{"--version"}, 0},
        {{"render", "--help"}, 0}, // help needs no Qt
        {{"frobnicate"}, 2},
        {{""}, 2},
    };
    for (const auto &[args, code] : cases) {
        const TextRun r = runText(args);
        EXPECT_EQ(r.code, code) << (args.empty() ? "(none)" : args.front());
    }
    // The newline belongs to the match, so the first line must end right after the version; more
    // lines may follow.
    EXPECT_EQ(runText({"--version"}).out.rfind("solnea " SOLNEA_VERSION "\n", 0), 0u);
}

TEST(TextCommands, OutputThatCannotBeWrittenIsAFailure)
{
    const std::vector<std::vector<std::string>> cases = {{"cal", "2026"}, {"holidays", "2026"},
        {"table", "2026", "5"}, {"--help"}, {"cal", "--help"}, {"--version"}};
    for (const auto &args : cases) {
        // A stream's error state sticks, so each command gets its own buffer and stream.
        FullBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(runTextCommand(args, out, err, false), 1) << args.front();
        EXPECT_NE(err.str().find("標準出力に書き込めません"), std::string::npos) << args.front();
    }
    // A usage error stays a usage error.
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    // Month 13 must give 2 even though the stream would refuse output as well.
    EXPECT_EQ(runTextCommand({"cal", "2026", "13"}, out, err, false), 2);
}

TEST(TextCommands, ColourOnlyOnATerminalWithoutNoColor)
{
    const std::vector<std::tuple<bool, const char *, bool>> cases = {
        {true, nullptr, true},
        {true, "", true}, // an empty NO_COLOR does not count
        {true, "1", false},
        {true, "0", false},
        {false, nullptr, false},
        {false, "1", false},
    };
    // Streaming a null char pointer is undefined, hence the "unset" text for the message.
    for (const auto &[terminal, noColor, colour] : cases)
        EXPECT_EQ(wantsColour(terminal, noColor), colour) << terminal << " " << (noColor ? noColor : "unset");
}

TEST(TableCommand, OverflowBlamesWhatOverflows)
{
    // In the first three rows the month number is to blame, and the message must quote it as
    // typed. In the last, 7 is an ordinary month and the message names the point from which no
    // table can be made.
    const std::vector<std::tuple<std::vector<std::string>, std::string, std::string>> cases = {
        {{"table", "0", "76695845"}, "月の番号が大きすぎ", "76695845"},
        {{"table", "-1", "2147483647"}, "月の番号が大きすぎ", "2147483647"},
        {{"table", "5879609", "400"}, "月の番号が大きすぎ", "400"},
        {{"table", "5879610", "7"}, "5879610年7月以降", ""},
    };
    for (const auto &[args, cause, number] : cases) {
        const TextRun r = runText(args);
        EXPECT_EQ(r.code, 2) << args[1] << " " << args[2];
        EXPECT_NE(r.err.find(cause), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(number), std::string::npos) << r.err;
    }
    // The engine's last year must not be mentioned when the month number is at fault.
    EXPECT_EQ(runText({"table", "0", "76695845"}).err.find("5879610年"), std::string::npos);
}

namespace {

// The executable's writer: what goes in comes out whole past its buffer, numbers padded as the
// tables want them; a failed write is known.
TEST(TextOut, WritesEveryByteAndKnowsAFailure)
{
    // mkstemp writes the real name over the X's, so this has to be a writable array.
    char path[] = "/tmp/solnea-textout-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string expected;
    {
        solnea::TextOut out(fd);
        // Each line is 16 bytes, 行 taking three of them, so the loop writes 640000 bytes. For i =
        // 7 the line holds 007 and then -7 padded with spaces to seven places.
        for (int i = 0; i < 40000; ++i) {
            out << "行 " << solnea::Padded {i % 100, 3, '0'} << ' ' << solnea::Padded {-i, 7} << '\n';
            char line[64];
            std::snprintf(line, sizeof line, "行 %03d %7d\n", i % 100, -i);
            expected += line;
        }
        EXPECT_TRUE(out.flush());
    }
    // Opening by name gives a read position of its own, at the start; that of fd is at the end
    // after the writes.
    std::ifstream in(path, std::ios::binary);
    const std::string written {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ::close(fd);
    ::unlink(path);
    EXPECT_GT(written.size(), std::size_t(1) << 17);
    EXPECT_EQ(written, expected);

    // The device opens normally and fails each write with "no space left", so the error comes from
    // the write itself.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    solnea::TextOut out(full);
    out << std::string(100, 'x');
    EXPECT_FALSE(out.flush());
    // The failure outlasts the flush that met it, so a caller may test the writer later.
    EXPECT_FALSE(out);
    ::close(full);
}

} // namespace
