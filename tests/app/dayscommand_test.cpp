// SPDX-License-Identifier: GPL-3.0-or-later
// solnea days: one tab-separated line per day with the old-calendar columns.
#include "app/textcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>

using namespace solnea;

namespace {

struct DaysRun {
    std::optional<int> code;
    std::vector<std::string> lines;
    std::string err;
};

// The caller gives just the words after "days". getline drops the line ends, so a final newline
// adds no empty entry, and a run that prints nothing gives an empty vector.
DaysRun runDays(const std::vector<std::string> &words)
{
    std::vector<std::string> args = {"days"};
    args.insert(args.end(), words.begin(), words.end());
    std::ostringstream out, err;
    DaysRun r;
    r.code = runTextCommand(args, out, err, false);
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);)
        r.lines.push_back(line);
    r.err = err.str();
    return r;
}

constexpr const char *kHeader
    = "date\tweekday\tkind\tholiday\tera\tlunar\trokuyo\tterm\tmoon\tzassetsu\tgyoji\tevents";

struct RowCase {
    std::vector<std::string> words;
    std::string row; // the whole line of the day the row starts with
    bool noted; // a note on standard error (estimates, values left out)
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter; the
// date alone keeps that text short and readable.
void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.row.substr(0, c.row.find('\t'));
}

class DayRow : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(DayRow, HoldsEveryColumnOfThatDay)
{
    const RowCase c = GetParam();
    const DaysRun r = runDays(c.words);
    // The code is an optional, so an empty one also fails here: words that were not taken as a
    // text command do not pass for success.
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.front(), kHeader);
    const std::string date = c.row.substr(0, c.row.find('\t'));
    // rfind with position 0 is a prefix test. The tab is part of the prefix, so the whole first
    // column has to match.
    const auto found = std::find_if(
        r.lines.begin(), r.lines.end(), [&](const std::string &l) { return l.rfind(date + "\t", 0) == 0; });
    ASSERT_NE(found, r.lines.end()) << date;
    EXPECT_EQ(*found, c.row);
    // Checked both ways: a note that is missing fails just like one that was not expected.
    EXPECT_EQ(!r.err.empty(), c.noted) << r.err;
}

// Two tabs in a row are an empty column. In the first row the gap after 先勝 is the term, ● is the
// moon, and the last three columns are empty, which makes 12 columns with 11 tabs.
INSTANTIATE_TEST_SUITE_P(PublishedDays, DayRow,
    ::testing::Values(RowCase {{"2026", "2"}, "2026-02-17\t火\t0\t\t令和8年\t1月1日\t先勝\t\t●\t\t\t", false},
        RowCase {{"2026", "2"}, "2026-02-23\t月\t3\t天皇誕生日\t令和8年\t1月7日\t先勝\t\t\t\t\t", false},
        RowCase {{"2026", "3"}, "2026-03-20\t金\t3\t春分の日\t令和8年\t2月2日\t先負\t春分\t\t\t\t", false},
        RowCase {{"2025", "7"}, "2025-07-25\t金\t0\t\t令和7年\t閏6月1日\t赤口\t\t●\t\t\t", false},
        RowCase {{"2033", "12"}, "2033-12-22\t木\t0\t\t令和15年\t閏11月1日\t大安\t\t●\t\t\t", false},
        RowCase {
            {"2019", "5"}, "2019-05-01\t水\t3\t休日（祝日扱い）\t令和元年\t3月27日\t大安\t\t\t\t\t", false},
        RowCase {{"2019", "5"}, "2019-05-06\t月\t3\t休日\t令和元年\t4月2日\t大安\t立夏\t\t\t\t", false},
        RowCase {{"--rules", "classic", "2026", "1"},
            "2026-01-01\t木\t3\t\t令和8年\t11月13日\t大安\t\t\t\t\t", false},
        RowCase {{"2026"}, "2026-12-22\t火\t0\t\t令和8年\t11月14日\t赤口\t冬至\t\t\t\t", false},
        // The calendar reform: 明治5年12月3日 of the old calendar became 1873-01-01.
        RowCase {{"1873", "1"}, "1873-01-01\t水\t0\t\t明治6年\t12月3日\t友引\t\t\t\t\t", true},
        RowCase {{"1872", "12"}, "1872-12-31\t火\t0\t\t\t\t\t\t\t\t大晦日\t", true},
        // 雑節 and 行事 after the term and the moon (●◐○◑ on the day of its phase).
        RowCase {{"2026", "2"}, "2026-02-03\t火\t0\t\t令和8年\t12月16日\t先負\t\t\t節分\t\t", false},
        RowCase {{"2026", "3"}, "2026-03-17\t火\t0\t\t令和8年\t1月29日\t大安\t\t\t彼岸入り\t\t", false},
        RowCase {{"2026", "7"}, "2026-07-20\t月\t3\t海の日\t令和8年\t6月7日\t赤口\t\t\t土用入り\t\t", false},
        RowCase {{"--notes", "gyoji", "2026", "7"},
            "2026-07-20\t月\t3\t海の日\t令和8年\t6月7日\t赤口\t\t\t\t\t", false},
        RowCase {
            {"2026", "12"}, "2026-12-24\t木\t0\t\t令和8年\t11月16日\t友引\t\t○\t\tクリスマス・イブ\t", false},
        RowCase {{"2201", "1"}, "2201-01-01\t木\t3\t元日\t令和183年\t\t\t\t\t\t\t", true}));

TEST(DaysCommand, PrintsOneLinePerDayOfTheMonthOrYear)
{
    const std::vector<std::pair<std::vector<std::string>, std::size_t>> cases
        = {{{"2026", "2"}, 28}, {{"2024", "2"}, 29}, {{"2026"}, 365}, {{"2024"}, 366}};
    for (const auto &[words, days] : cases) {
        const DaysRun r = runDays(words);
        // One more than the days, for the header: 2024 2 gives 29 + 1 = 30 lines. It is an
        // assertion because r.lines[1] is read below.
        ASSERT_EQ(r.lines.size(), days + 1) << words.front();
        for (const std::string &line : r.lines)
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 11) << line;
        // The "-0" pads a one-digit month, so {"2026", "2"} expects 2026-02-01; a case with month
        // 10 or later would need another form.
        EXPECT_EQ(r.lines[1].substr(0, 10),
            words.size() == 2 ? words[0] + "-0" + words[1] + "-01" : words[0] + "-01-01");
    }
}

TEST(DaysCommand, BadWordsGiveTheReasonCode2AndNoRows)
{
    const std::vector<std::vector<std::string>> cases = {{}, {"abc"}, {"2026", "13"}, {"2026", "0"},
        {"2026", "5", "1"}, {"--rules", "modern", "2026"}, {"5879610"}, {"2147483648"}};
    for (const auto &words : cases) {
        const DaysRun r = runDays(words);
        // front() on an empty vector is undefined, and the first case has no words.
        const std::string what = words.empty() ? "(none)" : words.front();
        EXPECT_EQ(r.code, 2) << what;
        EXPECT_TRUE(r.lines.empty()) << what;
        ASSERT_EQ(r.err.rfind("solnea days: ", 0), 0u) << what;
        // What follows the first newline has to be exactly the help line, so the reason takes one
        // line. With no newline at all, npos + 1 is 0 and the whole text is compared, which fails.
        EXPECT_EQ(r.err.substr(r.err.find('\n') + 1), "詳しくは solnea days --help\n") << what;
    }
}

// Standard output on a full disk: every write is refused.
class FullBuffer : public std::streambuf
{
protected:
    // Returning eof makes the stream set badbit. No put area is set up either, so a single
    // character also ends up here.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
};

TEST(DaysCommand, OutputThatCannotBeWrittenIsAFailure)
{
    // The stream keeps a pointer to the buffer and does not own it, so the buffer is declared
    // first and destroyed last.
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(runTextCommand({"days", "2026"}, out, err, false), 1);
    EXPECT_NE(err.str().find("標準出力に書き込めません"), std::string::npos);
}

} // namespace
