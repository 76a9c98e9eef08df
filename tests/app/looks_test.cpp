// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace solnea;

namespace {

// Runs whole command lines in process through runCommandLine and looks for an expected piece of
// text in what they print. Picture names are written with a leading @ in the cases; the test turns
// them into paths in a folder that folder() creates on first use, with one small source picture in
// it. The exit code decides which stream is searched.
struct Words {
    std::vector<std::string> args;
    int code;
    std::string expected; // in the output (code 0) or the message (code 2)
};

// The words as typed: a test name that stays the same from build to build.
void PrintTo(const Words &w, std::ostream *os)
{
    for (std::size_t i = 0; i < w.args.size(); ++i)
        *os << (i ? " " : "") << w.args[i];
}

class LookWords : public testing::TestWithParam<Words>
{
};

// The lambda initialises a static, so the folder and its 64x48 grey picture are made once per
// process and later calls just return the path.
std::string folder()
{
    static const std::string path = [] {
        // ctest runs the cases as processes at the same time: each writes its own picture.
        const std::string f = ::testing::TempDir() + "solnea-looks-" + std::to_string(::getpid());
        std::filesystem::create_directories(f);
        QImage wide(64, 48, QImage::Format_RGB32);
        wide.fill(Qt::gray);
        wide.save(QString::fromStdString(f + "/wide.png"));
        return f;
    }();
    return path;
}

TEST_P(LookWords, AreTakenOrToldApart)
{
    std::vector<std::string> args = GetParam().args;
    for (std::string &a : args) {
        // "@wide.png" becomes the path of wide.png in the folder, and output names are treated the
        // same way. front() needs a word that is not empty.
        if (a.front() == '@')
            a = folder() + "/" + a.substr(1);
    }
    std::ostringstream out, err;
    // An empty result, where no command was run to an exit code, becomes -1, which matches no
    // expected code.
    const int code = runCommandLine(args, out, err, false).value_or(-1);
    EXPECT_EQ(code, GetParam().code) << err.str();
    const std::string text = code == 0 ? out.str() : err.str();
    EXPECT_NE(text.find(GetParam().expected), std::string::npos) << text;
}

// April and May 2019 lie on either side of the change of era, so the same option has to give 平成31年
// and 令和元年. The expected text is a part of the output: "800x" leaves the height open.
INSTANTIATE_TEST_SUITE_P(CommandLine, LookWords,
    testing::Values(Words {{"cal", "--era", "2019", "5"}, 0, "2019年（令和元年）5月"},
        Words {{"cal", "2019", "4", "--era"}, 0, "2019年（平成31年）4月"},
        Words {{"cal", "1872", "12", "--era"}, 0, "1872年12月"},
        Words {{"render", "--layout", "year", "--year", "2026", "--style", "legible", "--era", "--screen",
                   "800x600", "@wide.png", "@legible.png"},
            0, "legible.png: 800x"},
        Words {{"render", "--layout", "month", "--year", "2026", "--month", "5", "--style", "legible",
                   "--koyomi", "@wide.png", "@month.png"},
            0, "month.png"},
        Words {{"render", "--layout", "year", "--year", "2026", "--style", "plain", "@wide.png", "@x.png"}, 2,
            "--style は classic、legible か wall です: plain"},
        Words {{"print", "--layout", "month", "--year", "2026", "--month", "5", "--style", "legible",
                   "@wide.png", "--pdf", "@month.pdf"},
            0, "month.pdf"}));

} // namespace
