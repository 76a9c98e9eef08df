// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

using namespace solnea;

namespace {

struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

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
    const bool written = std::fwrite(bmp, 1, sizeof bmp, f) == sizeof bmp;
    return std::fclose(f) == 0 && written;
}

// Bad usage (2) says what and then where the usage is; a failure (1) says only what, on one line.
void expectMessage(const CliRun &r, int code, const std::string &command)
{
    ASSERT_FALSE(r.err.empty());
    if (code != 2) {
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        return;
    }
    EXPECT_EQ(r.err.rfind("solnea " + command + ": ", 0), 0u) << r.err;
    const std::string hint = "詳しくは solnea " + command + " --help\n";
    EXPECT_EQ(r.err.find('\n') + 1 + hint.size(), r.err.size()) << r.err;
    EXPECT_TRUE(r.err.ends_with(hint)) << r.err;
}

} // namespace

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
    EXPECT_NE(coloured.out.find(" 7 "), std::string::npos); // plain Thursday
}

TEST(CalCommand, WholeYearAndRuleSets)
{
    const CliRun year = run({"cal", "2026"});
    EXPECT_EQ(year.code, 0);
    for (int m = 1; m <= 12; ++m)
        EXPECT_NE(year.out.find("2026年" + std::to_string(m) + "月\n"), std::string::npos) << m;
    EXPECT_NE(year.out.find("8月11日 山の日"), std::string::npos);

    const CliRun classic = run({"cal", "--rules", "classic", "2026", "12"});
    EXPECT_EQ(classic.code, 0);
    EXPECT_NE(classic.out.find("12月23日\n"), std::string::npos);
    EXPECT_EQ(run({"cal", "2026", "12", "--rules=law"}).out.find("12月23日"), std::string::npos);
}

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
    const CliRun shown = run({"holidays", "--display-names", "2026"});
    EXPECT_NE(shown.out.find("2026-05-06\t振替休日\n"), std::string::npos);
    EXPECT_NE(shown.out.find("2026-09-22\t国民の休日\n"), std::string::npos);
    const CliRun classic = run({"holidays", "--rules", "classic", "2012"});
    EXPECT_NE(classic.out.find("2012-01-01\t\n2012-01-02\t休日\n"), std::string::npos);
    const CliRun far = run({"holidays", "3000"});
    EXPECT_EQ(far.code, 0);
    EXPECT_NE(far.err.find("推定"), std::string::npos);
}

TEST(TableCommand, CountThenDayColumnKind)
{
    const CliRun r = run({"table", "2012", "1"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.substr(0, 21), "31\n1 1 2\n2 2 3\n3 3 0\n");
    const CliRun m13 = run({"table", "2011", "13"});
    EXPECT_EQ(m13.code, 0);
    EXPECT_EQ(m13.out.substr(0, 3), "30\n");
    EXPECT_EQ(run({"table", "2011", "-2147483648"}).code, 0);
    EXPECT_EQ(run({"table", "5879610", "6"}).code, 0);
}

TEST(CommandLine, BadArgumentsGiveTheReasonTheHintAndCode2)
{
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
        const std::string who = args.front() == "frobnicate" ? "solnea" : "solnea " + args.front();
        EXPECT_EQ(r.err.rfind(who + ": ", 0), 0u) << joined << r.err;
        EXPECT_EQ(r.err.find('\n') + 1, r.err.rfind("詳しくは " + who + " --help\n")) << joined << r.err;
    }
}

TEST(CommandLine, HelpAndNoArguments)
{
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char *command : {"cal", "holidays", "table"})
        EXPECT_NE(help.out.find(std::string("solnea ") + command), std::string::npos);
    std::ostringstream out, err;
    EXPECT_FALSE(runCommandLine({}, out, err, false).has_value());
}

TEST(Executable, ExitCodesOfTheRealProgram)
{
    const auto status = [](const std::string &args, std::string *output) {
        FILE *p = popen((std::string(SOLNEA_EXECUTABLE) + " " + args + " 2>&1").c_str(), "r");
        char buffer[4096];
        std::string text;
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
    EXPECT_NE(year.out.find("year.png: 800x"), std::string::npos);
    const CliRun month = run(
        {"render", "--layout", "month", "--year", "2026", "--month", "5", picture, folder + "/month.png"});
    EXPECT_EQ(month.code, 0) << month.err;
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
    for (const auto &[args, code] : bad) {
        const CliRun r = run(args);
        EXPECT_EQ(r.code, code) << args[2] << " " << args.back();
        expectMessage(r, code, "render");
    }
}

TEST(PrintCommand, WritesOnePdfPageOrRefusesBadArguments)
{
    const std::string folder = ::testing::TempDir() + "solnea-print";
    std::filesystem::create_directories(folder);
    const std::string picture = folder + "/p.bmp";
    ASSERT_TRUE(writeTinyBmp(picture));
    const std::string pdf = folder + "/out.pdf";
    std::remove(pdf.c_str());
    const CliRun ok
        = run({"print", "--layout", "month", "--year", "2026", "--month", "5", picture, "--pdf", pdf});
    EXPECT_EQ(ok.code, 0) << ok.err;
    FILE *f = std::fopen(pdf.c_str(), "rb");
    ASSERT_TRUE(f);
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
        EXPECT_EQ(r.code, code) << args.back();
        expectMessage(r, code, "print");
    }
}
