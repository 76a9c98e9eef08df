// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandhelp.h"
#include "app/commandline.h"
#include "app/commandwords.h"
#include "app/displaywidth.h"
#include "version.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace solnea;

namespace {

// What one in-process run leaves behind: the exit code and the two streams' text. A code of -1
// stands for a command line that ended with no exit code, as one with no words at all does.
struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the command line inside the test process, with string streams in place of the terminal, and
// args hold no program name. Colour is the caller's word here and not detected, so a test chooses
// it. Text that code writes straight to std::cerr, as layoutWallPage does with its remarks, goes
// past the err stream given here.
CliRun run(const std::vector<std::string> &args, bool colour = false)
{
    std::ostringstream out;
    std::ostringstream err;
    CliRun r;
    r.code = runCommandLine(args, out, err, colour).value_or(-1);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A 2 x 1 24-bit BMP: enough for the preview and the page to stretch.
bool writeTinyBmp(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1,
        0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0x13, 0x0b, 0, 0, 0x13, 0x0b, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 255, 0, 0, 0, 0, 255, 0, 0};
    // The result is kept instead of returned at once, so that a short write still reaches the
    // fclose below.
    const bool written = std::fwrite(bmp, 1, sizeof bmp, f) == sizeof bmp;
    // fclose stands first because && would skip it after a failed write and leave the file open.
    // Its own result counts too: buffered bytes may reach the disk only now, and a full disk shows
    // here.
    return std::fclose(f) == 0 && written;
}

// Bad usage (2) says what and then where the usage is; a failure (1) says only what, on one line.
void expectMessage(const CliRun &r, int code, const std::string &command)
{
    // An empty text has to fail here. Further down find gives npos and size() - 1 wraps round to
    // the same value, so the one-line check would pass on no message at all. The ASSERT leaves
    // only this helper; the calling test goes on with its next case.
    ASSERT_FALSE(r.err.empty());
    if (code != 2) {
        // The first newline being the last character means exactly one line, and one that is
        // ended.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        return;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test; the tests below
    // use the same form.
    EXPECT_EQ(r.err.rfind("solnea " + command + ": ", 0), 0u) << r.err;
    const std::string hint = "詳しくは solnea " + command + " --help\n";
    // The reason's line plus the hint must make up the whole text. With a second line of reason,
    // or anything between the two, the first newline comes too early and the sum falls short.
    EXPECT_EQ(r.err.find('\n') + 1 + hint.size(), r.err.size()) << r.err;
    EXPECT_TRUE(r.err.ends_with(hint)) << r.err;
}

} // namespace

// Pins the whole output, blanks included. 1 May 2026 is a Friday, so five empty columns of three
// characters come before " 1", and the last row ends after 31 with no padding. The title takes 9
// columns, 年 and 月 being two wide, and has five blanks before it over a week of 20. 3 May is a
// holiday on a Sunday and the 4th and 5th are holidays themselves, so the substitute falls on the
// 6th.
TEST(CalCommand, OneMonthLikeCal)
{
    const CliRun r = run({"cal", "2026", "5"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
        "     2026年5月\n"
        "日 月 火 水 木 金 土\n"
        "                1  2\n"
        " 3  4  5  6  7  8  9\n"
        "10 11 12 13 14 15 16\n"
        "17 18 19 20 21 22 23\n"
        "24 25 26 27 28 29 30\n"
        "31\n"
        "5月3日 憲法記念日\n"
        "5月4日 みどりの日\n"
        "5月5日 こどもの日\n"
        "5月6日 振替休日\n");
}

// The same month with the flag off and on. 31 is the terminal's red and 34 its blue, and the
// padding of a one-digit day lies inside the coloured part, hence " 2" and " 3" between the codes.
TEST(CalCommand, ColoursOnlyForATerminal)
{
    const CliRun plain = run({"cal", "2026", "5"});
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
    const CliRun coloured = run({"cal", "2026", "5"}, true);
    EXPECT_NE(coloured.out.find("\x1b[31m日\x1b[0m"), std::string::npos);
    EXPECT_NE(coloured.out.find("\x1b[34m土\x1b[0m"), std::string::npos);
    EXPECT_NE(coloured.out.find("\x1b[34m 2\x1b[0m"), std::string::npos); // Saturday
    EXPECT_NE(coloured.out.find("\x1b[31m 3\x1b[0m"), std::string::npos); // Sunday holiday
    EXPECT_NE(coloured.out.find("\x1b[31m 6\x1b[0m"), std::string::npos); // substitute
    // Blanks on both sides of the 7 show that no colour code touches a plain weekday.
    EXPECT_NE(coloured.out.find(" 7 "), std::string::npos); // plain Thursday
}

TEST(CalCommand, WholeYearAndRuleSets)
{
    const CliRun year = run({"cal", "2026"});
    EXPECT_EQ(year.code, 0);
    // The newline in the searched text ties each title to the end of its line, and m is printed on
    // failure to tell which month is gone.
    for (int m = 1; m <= 12; ++m)
        EXPECT_NE(year.out.find("2026年" + std::to_string(m) + "月\n"), std::string::npos) << m;
    EXPECT_NE(year.out.find("8月11日 山の日"), std::string::npos);

    // The classic rules list 23 December 2026 with no name, so the newline follows the date
    // directly; the law's rules do not list that day. The two runs also put --rules before the
    // operands and after them, apart and joined.
    const CliRun classic = run({"cal", "--rules", "classic", "2026", "12"});
    EXPECT_EQ(classic.code, 0);
    EXPECT_NE(classic.out.find("12月23日\n"), std::string::npos);
    EXPECT_EQ(run({"cal", "2026", "12", "--rules=law"}).out.find("12月23日"), std::string::npos);
}

// Rows are date, tab, name, and the comparison covers the full year, so an extra, lost or
// misplaced day fails. 22 September is there because it lies between two holidays, the 21st and
// the 23rd.
TEST(HolidaysCommand, OneLinePerHolidayInDateOrder)
{
    const CliRun r = run({"holidays", "2026"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
        "2026-01-01\t元日\n2026-01-12\t成人の日\n2026-02-11\t建国記念の日\n2026-02-23\t天皇誕生日\n"
        "2026-03-20\t春分の日\n2026-04-29\t昭和の日\n2026-05-03\t憲法記念日\n2026-05-04\tみどりの日\n"
        "2026-05-05\tこどもの日\n2026-05-06\t休日\n2026-07-20\t海の日\n2026-08-11\t山の日\n"
        "2026-09-21\t敬老の日\n2026-09-22\t休日\n2026-09-23\t秋分の日\n2026-10-12\tスポーツの日\n"
        "2026-11-03\t文化の日\n2026-11-23\t勤労感謝の日\n");
    // Plain output calls both the substitute and the day between two holidays 休日; --display-names
    // tells them apart.
    const CliRun shown = run({"holidays", "--display-names", "2026"});
    EXPECT_NE(shown.out.find("2026-05-06\t振替休日\n"), std::string::npos);
    EXPECT_NE(shown.out.find("2026-09-22\t国民の休日\n"), std::string::npos);
    // 1 January 2012 was a Sunday. Under the classic rules it keeps its row with an empty name
    // after the tab, and the 2nd becomes the day off.
    const CliRun classic = run({"holidays", "--rules", "classic", "2012"});
    EXPECT_NE(classic.out.find("2012-01-01\t\n2012-01-02\t休日\n"), std::string::npos);
    // A year this far ahead succeeds and still puts a remark on err, so text on err does not by
    // itself mean failure.
    const CliRun far = run({"holidays", "3000"});
    EXPECT_EQ(far.code, 0);
    EXPECT_NE(far.err.find("推定"), std::string::npos);
}

// The first line is the number of days, then each day has its number, its column from 1 for
// Sunday, and its kind. 1 January 2012, a Sunday, gives "1 1 2". The 21 characters compared are
// "31" with its newline, 3, and three rows of 6.
TEST(TableCommand, CountThenDayColumnKind)
{
    const CliRun r = run({"table", "2012", "1"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.substr(0, 21), "31\n1 1 2\n2 2 3\n3 3 0\n");
    // Unlike cal, which refuses month 13, table takes month numbers outside 1 to 12.
    const CliRun m13 = run({"table", "2011", "13"});
    EXPECT_EQ(m13.code, 0);
    EXPECT_EQ(m13.out.substr(0, 3), "30\n");
    // The smallest 32-bit number is a usable month, so the month's arithmetic has to hold at that
    // end. The next line is the other edge: June of 5879610 is accepted, while July of that year
    // is among the refused cases of the next test.
    EXPECT_EQ(run({"table", "2011", "-2147483648"}).code, 0);
    EXPECT_EQ(run({"table", "5879610", "6"}).code, 0);
}

TEST(CommandLine, BadArgumentsGiveTheReasonTheHintAndCode2)
{
    // Besides missing and surplus words, these probe the number reading: a number must fill its
    // word (1x, +-5), 2147483648 is one past the 32-bit range, and the twenty nines do not fit 64
    // bits either. 5879610 alone is refused by cal and holidays because the supported dates end
    // within that year.
    const std::vector<std::vector<std::string>> cases = {
        {"days"}, // cal alone is this month
        {"cal", "abc"},
        {"cal", "--notes", "holidays", "2026"},
        {"cal", "2026", "13"},
        {"cal", "2026", "0"},
        {"cal", "2026", "1x"},
        {"cal", "2147483648"},
        {"cal", "99999999999999999999"},
        {"cal", "5879610"},
        {"cal", "5879610", "7"},
        {"cal", "--rules", "modern", "2026"},
        {"cal", "--rules"},
        {"cal", "2026", "5", "1"},
        {"cal", "--month", "5"},
        {"holidays", "5879610"},
        {"holidays"},
        {"table", "2026"},
        {"table", "5879610", "7"},
        {"table", "-1", "2147483647"},
        {"table", "2026", "+-5"},
        {"frobnicate"},
    };
    for (const auto &args : cases) {
        const CliRun r = run(args);
        std::string joined;
        for (const auto &a : args)
            joined += a + " ";
        EXPECT_EQ(r.code, 2) << joined;
        EXPECT_EQ(r.out, "") << joined;
        // An unknown word names no command, so the message and its hint speak for the program
        // itself.
        const std::string who = args.front() == "frobnicate" ? "solnea" : "solnea " + args.front();
        EXPECT_EQ(r.err.rfind(who + ": ", 0), 0u) << joined << r.err;
        // The last hint must begin right after the first newline, which leaves one line for the
        // reason. Should both be absent, 0 is compared with npos and the check still fails.
        EXPECT_EQ(r.err.find('\n') + 1, r.err.rfind("詳しくは " + who + " --help\n")) << joined << r.err;
    }
}

TEST(CommandLine, HelpAndNoArguments)
{
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char *command : {"cal", "holidays", "table"})
        EXPECT_NE(help.out.find(std::string("solnea ") + command), std::string::npos);
    // Called directly instead of through run, which would turn the missing value into -1. No words
    // at all is not an error but a run without an exit code.
    std::ostringstream out, err;
    EXPECT_FALSE(runCommandLine({}, out, err, false).has_value());
}

// The other tests call runCommandLine in this process; this one starts the built program through a
// shell, so main's own handling of the exit status and of colour is covered as well. 2>&1 brings
// both streams into the one pipe.
TEST(Executable, ExitCodesOfTheRealProgram)
{
    const auto status = [](const std::string &args, std::string *output) {
        FILE *p = popen((std::string(SOLNEA_EXECUTABLE) + " " + args + " 2>&1").c_str(), "r");
        char buffer[4096];
        std::string text;
        // The pipe is read to its end before pclose, which waits for the child: a child blocked on
        // a full pipe would not finish. pclose gives a wait status, and WEXITSTATUS takes the exit
        // code out of it.
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p))
            text.append(buffer, n);
        if (output)
            *output = text;
        return WEXITSTATUS(pclose(p));
    };
    std::string out;
    EXPECT_EQ(status("cal 2026 5", &out), 0);
    EXPECT_NE(out.find("5月6日 振替休日"), std::string::npos);
    EXPECT_EQ(out.find('\x1b'), std::string::npos); // a pipe is no terminal
    EXPECT_EQ(status("cal 2026 13", &out), 2);
    EXPECT_EQ(status("table 5879610 7", &out), 2);
}

// Draws a year and a month to PNG files and then goes through the refusals. The picture is written
// before the table of bad cases, so a row expecting 2 fails for its own words and not for want of
// a picture.
TEST(RenderCommand, WritesTheInnerAreaWithoutADisplay)
{
    const std::string folder = ::testing::TempDir() + "solnea-render";
    std::filesystem::create_directories(folder);
    const std::string picture = folder + "/wide.bmp";
    ASSERT_EQ(run({"render"}).code, 2); // nothing given
    ASSERT_TRUE(writeTinyBmp(picture));
    const CliRun year = run({"render", "--layout", "year", "--year", "2026", "--screen", "800x600", picture,
        folder + "/year.png"});
    EXPECT_EQ(year.code, 0) << year.err;
    // Only the width is compared, 800 from --screen; the height is left open.
    EXPECT_NE(year.out.find("year.png: 800x"), std::string::npos);
    const CliRun month = run(
        {"render", "--layout", "month", "--year", "2026", "--month", "5", picture, folder + "/month.png"});
    EXPECT_EQ(month.code, 0) << month.err;
    // Without --screen the image comes out 1024 wide.
    EXPECT_NE(month.out.find("month.png: 1024x"), std::string::npos);

    // Words that cannot be used are bad usage (2); a picture or output that fails is a runtime failure (1).
    const std::vector<std::pair<std::vector<std::string>, int>> bad = {
        {{"render", "--layout", "week", "--year", "2026", picture, folder + "/x.png"}, 2},
        {{"render", "--layout", "month", "--year", "2026", picture, folder + "/x.png"}, 2},
        {{"render", "--layout", "month", "--year", "2026", "--month", "13", picture, folder + "/x.png"}, 2},
        {{"render", "--layout", "year", "--year", "abc", picture, folder + "/x.png"}, 2},
        {{"render", "--layout", "year", "--year", "2026", "--screen", "big", picture, folder + "/x.png"}, 2},
        {{"render", "--layout", "year", "--year", "2026", "--screen", "0x0", picture, folder + "/x.png"}, 2},
        {{"render", "--layout", "year", "--year", "5879610", picture, folder + "/x.png"}, 2},
        {{"render", "--layout", "year", "--year", "2026", folder + "/missing.jpg", folder + "/x.png"}, 1},
        {{"render", "--layout", "year", "--year", "2026", picture}, 2},
        {{"render", "--layout", "year", "--year", "2026", picture, "/nonexistent-folder/x.png"}, 1},
        {{"render", "--layout", "year", "--year", "2026", "--frame", picture, folder + "/x.png"}, 2},
    };
    // args[2] is there in every row of this table; a row of fewer than three words would read past
    // the end.
    for (const auto &[args, code] : bad) {
        const CliRun r = run(args);
        EXPECT_EQ(r.code, code) << args[2] << " " << args.back();
        expectMessage(r, code, "render");
    }
}

// Prints to a PDF, so no printer is needed, then checks which refusals count as bad usage and
// which as failures at run time.
TEST(PrintCommand, WritesOnePdfPageOrRefusesBadArguments)
{
    const std::string folder = ::testing::TempDir() + "solnea-print";
    std::filesystem::create_directories(folder);
    const std::string picture = folder + "/p.bmp";
    ASSERT_TRUE(writeTinyBmp(picture));
    const std::string pdf = folder + "/out.pdf";
    // The folder outlives a test run, and a PDF left from an earlier one would pass the header
    // check below although nothing was written.
    std::remove(pdf.c_str());
    const CliRun ok
        = run({"print", "--layout", "month", "--year", "2026", "--month", "5", picture, "--pdf", pdf});
    EXPECT_EQ(ok.code, 0) << ok.err;
    FILE *f = std::fopen(pdf.c_str(), "rb");
    ASSERT_TRUE(f);
    // Five zeroed bytes for the four read, so the last stays as the terminator that EXPECT_STREQ
    // needs.
    char head[5] = {};
    EXPECT_EQ(std::fread(head, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_STREQ(head, "%PDF");

    const std::vector<std::pair<std::vector<std::string>, int>> bad = {
        {{"print"}, 2},
        {{"print", "--layout", "year", picture}, 2},
        {{"print", "--layout", "year", "--year", "2026"}, 2},
        {{"print", "--layout", "year", "--year", "2026", folder + "/missing.jpg", "--pdf", pdf}, 1},
        {{"print", "--layout", "year", "--year", "5879610", picture, "--pdf", pdf}, 2},
        {{"print", "--layout", "year", "--year", "2026", picture, "--pdf", "/nonexistent-folder/x.pdf"}, 1},
        {{"print", "--layout", "year", "--year", "2026", picture, "--screen", "800x600"}, 2},
        // An empty name is no PDF: it must not fall back to the default printer.
        {{"print", "--layout", "year", "--year", "2026", picture, "--pdf", ""}, 2},
    };
    for (const auto &[args, code] : bad) {
        const CliRun r = run(args);
        // The last word names the case here, since the first row is a single word and has no
        // args[2].
        EXPECT_EQ(r.code, code) << args.back();
        expectMessage(r, code, "print");
    }
}

// The command tables read as they say: every option of every command, joined or apart, after --
// or not, and every mistake told the one way. The cases come from the tables themselves, so an
// option added to a table is covered here or fails for want of a sample value.
namespace {

std::string joined(const std::vector<std::string> &args)
{
    std::string text;
    for (const std::string &a : args)
        text += (text.empty() ? "" : " ") + a;
    return text;
}

// The table's entry with an empty name is the program itself. The result is the same prefix that
// the messages and their hints carry, so tests compare against it directly.
std::string who(const CommandEntry &c)
{
    return c.name.empty() ? "solnea" : "solnea " + std::string(c.name);
}

// A value each option that takes any word reads as usable.
const std::map<std::string, std::string> kSampleValues = {
    {"--year", "2026"},
    {"--month", "5"},
    {"--start-month", "4"},
    {"--screen", "320x240"},
    {"--notes", "gyoji"},
    {"--today", "2026-05-03"},
    {"--focus", "0.5,0.3"},
    {"--end", "2026-05-04"},
    {"--bleed", "3"},
    {"--paper", "A4"},
    {"--cover-photo", "@p.png"},
    {"--title", "山田商店"},
    {"--imprint", "山田商店"},
    {"--imprint-logo", "@p.png"},
    {"--imprint-csv", "@customers.csv"},
    {"--calendar", "@calendar.solnea-calendar"},
    {"--pdf", "@out.pdf"},
    {"--name", "家族"},
    {"--color", "#d2691e"},
    {"--caldav", "https://dav.example/"},
    {"--user", "haruko"},
};

// The values to try an option with. None come back for a flag, and also for a word option without
// an entry in kSampleValues: the first CommandTable test fails on that, while the test that runs
// the commands passes over it, so a new word option needs its sample above.
std::vector<std::string> valuesOf(const OptionEntry &o)
{
    if (o.value == OptionValue::None)
        return {};
    if (o.value == OptionValue::Word) {
        const auto sample = kSampleValues.find(std::string(o.name));
        return sample == kSampleValues.end() ? std::vector<std::string> {} : std::vector {sample->second};
    }
    std::vector<std::string> choices;
    // An option with no choices of its own has them in its value name. "year|month" is cut at 4
    // into "year", then from 5 to the end at 10 into "month", and at becomes 11, which ends the
    // loop. Running up to and including size() means an empty list still gives one empty choice.
    std::string list(o.choices.empty() ? o.valueName : o.choices);
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t bar = std::min(list.find('|', at), list.size());
        choices.push_back(list.substr(at, bar - at));
        at = bar + 1;
    }
    return choices;
}

// A picture and a saved calendar for the drawing commands, made once per process.
std::string folder()
{
    // The function's static is filled on the first call and only read afterwards. The process
    // number in the name keeps test processes that run side by side out of each other's files.
    static const std::string path = [] {
        const std::string f = ::testing::TempDir() + "solnea-table-" + std::to_string(::getpid());
        std::filesystem::create_directories(f);
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(QString::fromStdString(f + "/p.png"));
        // The stream is a local of the lambda, so it is flushed and closed before path has its
        // value and before a command can read the calendar.
        std::ofstream calendar(f + "/calendar.solnea-calendar");
        calendar << R"({"format": "solnea-calendar", "version": 1, "year": 2026, "months": [)";
        // Twelve months with the same picture; the comma goes before each but the first, as JSON
        // allows none after the last.
        for (int m = 0; m < 12; ++m)
            calendar << (m ? ", " : "") << R"({"picture": "p.png"})";
        calendar << "]}\n";
        // An unnamed stream closes at the end of the statement, so the file is complete at once.
        std::ofstream(f + "/customers.csv") << "name,tel,file\n山田商店,03-0000-0000,yamada\n";
        return f;
    }();
    return path;
}

// "@name", alone or after "=", is that file in the folder.
std::vector<std::string> placed(std::vector<std::string> args)
{
    // args is a copy, so the caller keeps the short "@" words for its failure messages.
    for (std::string &a : args) {
        const std::size_t at = a.find('@');
        // Position 0 is tested first, so that a[at - 1] is not read before the start, and npos is
        // ruled out before it too. In "--pdf=@out.pdf" the @ is at 6 with = before it, and the
        // word becomes "--pdf=", the folder, "/out.pdf". An @ in the middle of other text is left
        // as it is.
        if (at == 0 || (at != std::string::npos && a[at - 1] == '='))
            a = a.substr(0, at) + folder() + "/" + a.substr(at + 1);
    }
    return args;
}

} // namespace

// Reads the words without running a command, so it can cover the commands that change the user's
// files as well.
TEST(CommandTable, EveryOptionTakesItsValueJoinedOrApart)
{
    for (const CommandEntry &c : commandTable()) {
        for (const OptionEntry &o : c.options) {
            const std::string name(o.name);
            if (name == "--help" || name == "--version")
                continue;
            if (o.value == OptionValue::None) {
                const CommandWords flag = readCommandWords(c, {name});
                EXPECT_EQ(flag.error, "") << who(c) << " " << name;
                // Has to stop the test: the next line reads options[0].
                ASSERT_EQ(flag.options.size(), 1u) << who(c) << " " << name;
                EXPECT_EQ(flag.options[0].first, name);
                // A flag takes no value, so one joined to it is an error and not ignored.
                EXPECT_NE(readCommandWords(c, {name + "=yes"}).error, "") << who(c) << " " << name;
                continue;
            }
            const std::vector<std::string> values = valuesOf(o);
            ASSERT_FALSE(values.empty()) << who(c) << " " << name << ": give it a sample value here";
            for (const std::string &value : values) {
                // The "x" after the value guards the boundary: an option that took too many or too
                // few words would leave other options or operands behind.
                const CommandWords apart = readCommandWords(c, {name, value, "x"});
                const CommandWords together = readCommandWords(c, {name + "=" + value, "x"});
                EXPECT_EQ(apart.error, "") << who(c) << " " << name << " " << value;
                EXPECT_EQ(together.error, "") << who(c) << " " << name << "=" << value;
                const std::vector<std::pair<std::string, std::string>> expected = {{name, value}};
                EXPECT_EQ(apart.options, expected) << who(c) << " " << name;
                EXPECT_EQ(together.options, expected) << who(c) << " " << name;
                EXPECT_EQ(together.operands, std::vector<std::string> {"x"});
            }
            // An empty joined value is the user's, for the command to judge; a missing one is not.
            EXPECT_NE(readCommandWords(c, {name}).error.find(name), std::string::npos)
                << who(c) << " " << name;
            // A value outside the choices has to be repeated in the message, so the user sees
            // which word was refused.
            if (o.value == OptionValue::Choice) {
                EXPECT_NE(readCommandWords(c, {name + "=bogus"}).error.find("bogus"), std::string::npos)
                    << who(c) << " " << name;
            }
        }
    }
}

// The same words joined by '=' give the same run: output, messages and status.
TEST(CommandTable, JoinedValuesRunAsSeparateOnes)
{
    // Each command's words the options are added to; a later value overrides the base's.
    const std::vector<std::string> page = {"--layout", "year", "--year", "2026", "--month", "5"};
    // Looked up with at(), which throws for a command that has no entry, so a new command in the
    // table fails here until it gets its words.
    const std::map<std::string, std::vector<std::string>> bases = {
        {"cal", {"2026", "5"}},
        {"holidays", {"2026"}},
        {"table", {"2026", "5"}},
        {"days", {"2026", "5"}},
        {"render",
            {"--layout", "month", "--year", "2026", "--month", "5", "--screen", "320x240", "@p.png",
                "@out.png"}},
    };
    // The print options tried with the twelve-month layout instead of the year page; an option
    // that needs it and is missing here is run with --layout year.
    const std::vector<std::string> twelveOnly = {"--start-month", "--paper", "--orientation", "--week-start",
        "--overview", "--bleed", "--cover", "--hanging", "--rows", "--marks", "--cover-photo", "--title"};
    // The company's band belongs to the wall look.
    const std::vector<std::string> wallOnly = {"--imprint", "--imprint-logo"};
    const std::vector<std::string> deskOnly = {"--months-per-card", "--imposition"};
    int runs = 0;
    for (const CommandEntry &c : commandTable()) {
        // The events and the wallpaper change the user's files: their runs are elsewhere.
        if (c.name == "events" || c.name == "wallpaper" || c.part == CommandPart::Window)
            continue;
        for (const OptionEntry &o : c.options) {
            const std::vector<std::string> values = valuesOf(o);
            // Passes over flags, which have no joined form to compare.
            if (values.empty())
                continue;
            const std::string name(o.name);
            // One value of each (the choices are read alike, as the test above shows); print's
            // layout the twelve months, the one-page layouts being every other case's base.
            const std::string &value
                = c.name == "print" && name == "--layout" ? values.back() : values.front();
            std::vector<std::string> base;
            if (c.name != "print") {
                base = bases.at(std::string(c.name));
            } else if (name == "--calendar") {
                // No layout or year is given with --calendar, and the saved calendar in the folder
                // names its own year and pictures.
                base = {"--pdf", "@out.pdf"};
            } else if (name == "--imprint-csv") {
                base = {"--layout", "twelve", "--year", "2026", "@p.png", "--pdf", "@customers"};
            } else {
                const bool twelve = value == "twelve"
                    || std::find(twelveOnly.begin(), twelveOnly.end(), name) != twelveOnly.end();
                const bool desk
                    = value == "desk" || std::find(deskOnly.begin(), deskOnly.end(), name) != deskOnly.end();
                base = page;
                // Both assignments hang on the one if through the comma. For --start-month, page
                // becomes --layout twelve --year 2026, the month cut off by resize(4). When
                // --layout itself is tried, base[1] gets the value under test, so the two layouts
                // in the words agree.
                if (twelve || desk)
                    base[1] = desk ? "desk" : "twelve", base.resize(4);
                base.insert(base.end(), {"@p.png", "--pdf", "@out.pdf"});
            }
            if (std::find(wallOnly.begin(), wallOnly.end(), name) != wallOnly.end())
                base.insert(base.end(), {"--style", "wall"});
            // The option comes straight after the command and before the base's words, the same in
            // both forms, so the only difference between the runs is the "=".
            std::vector<std::string> apart = {std::string(c.name), name, value};
            std::vector<std::string> together = {std::string(c.name), name + "=" + value};
            apart.insert(apart.end(), base.begin(), base.end());
            together.insert(together.end(), base.begin(), base.end());
            const CliRun a = run(placed(apart));
            const CliRun t = run(placed(together));
            // Success is required of the first run, because two runs that failed alike would pass
            // the three comparisons after it.
            EXPECT_EQ(a.code, 0) << joined(apart) << "\n" << a.err;
            EXPECT_EQ(t.code, a.code) << joined(together) << "\n" << t.err;
            // Both runs write to the same path, so a file name in the output cannot make them
            // differ.
            EXPECT_EQ(t.out, a.out) << joined(together);
            EXPECT_EQ(t.err, a.err) << joined(together);
            ++runs;
        }
    }
    // Guards against a loop that skips everything and passes without one comparison.
    EXPECT_GT(runs, 20);
}

// Every way words go wrong, in every command: status 2, the reason, and the one hint.
TEST(CommandTable, EveryMistakeSaysWhatAndWhereTheHelpIs)
{
    for (const CommandEntry &c : commandTable()) {
        // The program's own entry has no command word, so its mistakes are given as the first
        // word.
        const std::vector<std::string> lead
            = c.name.empty() ? std::vector<std::string> {} : std::vector {std::string(c.name)};
        // The program's own --help takes one word, the command to explain.
        std::vector<std::pair<std::vector<std::string>, std::string>> mistakes
            = {{{"--bogus"}, "不明なオプション --bogus"}, {{"-Z"}, "不明なオプション -Z"},
                {{"--help", "extra"},
                    c.name.empty() ? "不明なコマンド extra" : "--help の後に引数は要りません: extra"}};
        for (const OptionEntry &o : c.options) {
            const std::string name(o.name);
            if (name == "--help" || name == "--version")
                continue;
            // Short options take no "=": -3=1 is no option at all.
            if (o.value == OptionValue::None)
                mistakes.push_back({{name + "=1"},
                    name.starts_with("--") ? name + " は値を取りません: " + name + "=1"
                                           : "不明なオプション " + name + "=1"});
            else
                mistakes.push_back(
                    {{name}, name + " の後に " + std::string(o.valueName) + " を指定してください"});
            // Only the beginning of the reason is listed, the option's name and は; the rest of the
            // line is not compared.
            if (o.value == OptionValue::Choice)
                mistakes.push_back({{name, "bogus"}, name + " は "});
        }
        for (const auto &[words, reason] : mistakes) {
            std::vector<std::string> args = lead;
            args.insert(args.end(), words.begin(), words.end());
            const CliRun r = run(args);
            EXPECT_EQ(r.code, 2) << joined(args);
            EXPECT_EQ(r.out, "") << joined(args);
            EXPECT_EQ(r.err.rfind(who(c) + ": " + reason, 0), 0u) << joined(args) << "\n" << r.err;
            EXPECT_TRUE(r.err.ends_with("\n詳しくは " + who(c) + " --help\n")) << joined(args) << "\n"
                                                                               << r.err;
            // Two newlines, one for the reason and one for the hint. With the start and the end
            // checked above, no third line can slip between them.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << joined(args) << "\n" << r.err;
        }
    }
}

// After "--" every word is an operand, one that looks like an option or the help too.
TEST(CommandTable, DoubleDashEndsTheOptionsOfEveryCommand)
{
    for (const CommandEntry &c : commandTable()) {
        // Only the first "--" ends the options; the second is an operand like the words around it,
        // and --help after the first does not ask for help.
        const CommandWords w = readCommandWords(c, {"a", "--", "--help", "-3", "--bogus", "--"});
        EXPECT_EQ(w.error, "") << who(c);
        EXPECT_EQ(w.action, WordsAction::Run) << who(c);
        EXPECT_TRUE(w.options.empty()) << who(c);
        EXPECT_EQ(w.operands, (std::vector<std::string> {"a", "--help", "-3", "--bogus", "--"})) << who(c);
        // Counts the operands before the "--", here only "a", so a command can tell a word written
        // after it from one written plainly.
        EXPECT_EQ(w.plainOperands, 1u) << who(c);
    }
    // A negative year is reachable only this way; cal -660 without the "--" is refused with a hint
    // to it.
    const CliRun negative = run({"cal", "--", "-660", "1"});
    EXPECT_EQ(negative.code, 0) << negative.err;
    EXPECT_EQ(negative.out.rfind("     -660年1月\n", 0), 0u) << negative.out;
}

TEST(CommandTable, HelpLinesFitEightyColumns)
{
    std::vector<std::pair<std::string, std::string>> texts = {{"solnea", programHelpText()}};
    for (const CommandEntry &c : commandTable()) {
        if (const auto text = commandHelpText(c.name))
            texts.emplace_back(who(c), *text);
    }
    // commandTable() includes the program's own entry, and the list starts with the program's
    // help. The sizes agree only if exactly one entry gave no text of its own.
    ASSERT_EQ(texts.size(), commandTable().size());
    for (const auto &[name, text] : texts) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            // Measured in columns, not bytes: 日 is three bytes in UTF-8 but two columns wide, so
            // line.size() would refuse lines that fit.
            EXPECT_LE(displayWidth(line), 80) << name << ": " << line;
            EXPECT_FALSE(line.ends_with(" ")) << name << ": " << line;
        }
        // Every option of the table is in its help.
        if (const CommandEntry *c = findCommand(name == "solnea" ? "" : name.substr(7));
            c && !c->name.empty()) {
            // Looks for the short form where there is one, else the long, after the two blanks
            // that indent an option's line.
            for (const OptionEntry &o : c->options)
                EXPECT_NE(text.find("  " + std::string(o.shortName.empty() ? o.name : o.shortName)),
                    std::string::npos)
                    << name << " " << o.name;
        }
    }
}

TEST(CommandTable, VersionNamesTheCopyrightAndTheLicence)
{
    // The second form puts a Qt argument with its value first, and --version must still be found
    // behind it.
    for (const std::vector<std::string> &args :
        std::vector<std::vector<std::string>> {{"--version"}, {"-platform", "offscreen", "--version"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        std::istringstream lines(r.out);
        std::vector<std::string> text;
        for (std::string line; std::getline(lines, line);)
            text.push_back(line);
        // Stops the test on another number of lines, since text[0] to text[2] are read next.
        ASSERT_EQ(text.size(), 5u) << r.out;
        EXPECT_EQ(text[0], "solnea " SOLNEA_VERSION);
        EXPECT_EQ(text[1].rfind("Copyright (C) 2026", 0), 0u) << text[1];
        EXPECT_NE(text[1].find("Solnea developers"), std::string::npos) << text[1];
        EXPECT_NE(text[2].find("GPLv3+"), std::string::npos) << text[2];
        EXPECT_NE(text[2].find("<https://gnu.org/licenses/gpl.html>"), std::string::npos) << text[2];
    }
    EXPECT_EQ(run({"--version", "extra"}).code, 2);
}

// util-linux's words: -3 the months around one, -y the year, -m Monday first, -s Sunday first.
TEST(CommandTable, CalTakesTheWordsOfUtilLinuxCal)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> titles; // in the order shown
        std::string weekdays; // the header of every month
    };
    const std::string sunday = "日 月 火 水 木 金 土";
    const std::string monday = "月 火 水 木 金 土 日";
    // The three months cross the year's end both ways: December 2026 goes on to January 2027, and
    // January of year 0 goes back to December of -1, so year 0 is counted. Of -m and -s the later
    // wins, -3m is two short options in one word, and -3 may follow the operands.
    const std::vector<Case> cases = {
        {{"cal", "-3", "2026", "5"}, {"2026年4月", "2026年5月", "2026年6月"}, sunday},
        {{"cal", "2026", "12", "-3"}, {"2026年11月", "2026年12月", "2027年1月"}, sunday},
        {{"cal", "-3", "--", "0", "1"}, {"-1年12月", "0年1月", "0年2月"}, sunday},
        {{"cal", "-y", "2026"},
            {"2026年1月", "2026年2月", "2026年3月", "2026年4月", "2026年5月", "2026年6月", "2026年7月",
                "2026年8月", "2026年9月", "2026年10月", "2026年11月", "2026年12月"},
            sunday},
        {{"cal", "-m", "2026", "6"}, {"2026年6月"}, monday},
        {{"cal", "-1", "2026", "6"}, {"2026年6月"}, sunday},
        {{"cal", "-m", "-s", "2026", "6"}, {"2026年6月"}, sunday},
        {{"cal", "-3m", "2026", "6"}, {"2026年5月", "2026年6月", "2026年7月"}, monday},
    };
    for (const Case &c : cases) {
        const CliRun r = run(c.args);
        ASSERT_EQ(r.code, 0) << joined(c.args) << "\n" << r.err;
        std::vector<std::string> titles;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            // A month's title is found by its 年; the holiday lines below a month give only month
            // and day.
            if (line.find("年") != std::string::npos) {
                titles.push_back(line.substr(line.find_first_not_of(' ')));
                // Reads on into the same variable, so the loop takes up again after the weekday
                // header.
                std::getline(lines, line);
                EXPECT_EQ(line, c.weekdays) << joined(c.args);
            }
        }
        EXPECT_EQ(titles, c.titles) << joined(c.args) << "\n" << r.out;
    }
    // June 2026 begins on a Monday: the first column Monday first, the second Sunday first.
    EXPECT_NE(
        run({"cal", "-m", "2026", "6"}).out.find(monday + "\n 1  2  3  4  5  6  7\n"), std::string::npos);
    // 1 June 2026 in the second column: three blanks for the empty Sunday and one more as the
    // day's own padding.
    EXPECT_NE(run({"cal", "2026", "6"}).out.find(sunday + "\n    1  2  3  4  5  6\n"), std::string::npos);
    // The month's holidays are listed under the three months alike.
    EXPECT_NE(run({"cal", "-3", "2026", "5"}).out.find("5月6日 振替休日\n"), std::string::npos);

    // -1 is an option, so "cal -1 2026" is short of a month, while -660 and -12 are taken as years
    // that need the "--". 2147483648 is one past the 32-bit range and gets a reason of its own.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"cal", "-3", "-y"}, "-3 と -y"},
        {{"cal", "-1", "-3"}, "-1 と -3"},
        {{"cal", "-1", "2026"}, "-1 には年と月を"},
        {{"cal", "-y", "2026", "5"}, "-y には月を指定できません"},
        {{"cal", "-3", "2026"}, "-3 には年と月を"},
        {{"cal", "0"}, "0以下の年は -- の後に書きます（solnea cal -- 0）"},
        {{"cal", "-660"}, "0以下の年は -- の後に書きます（solnea cal -- -660）"},
        {{"cal", "-12", "5"}, "0以下の年は"},
        {{"cal", "2147483648"}, "年が32ビットの範囲を超えています"},
    };
    for (const auto &[args, reason] : refused) {
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 2) << joined(args);
        EXPECT_EQ(r.err.rfind("solnea cal: ", 0), 0u) << r.err;
        // The reason is searched for anywhere in the text, as some entries hold only a part of the
        // message.
        EXPECT_NE(r.err.find(reason), std::string::npos) << joined(args) << "\n" << r.err;
        EXPECT_TRUE(r.err.ends_with("\n詳しくは solnea cal --help\n")) << r.err;
    }
}
