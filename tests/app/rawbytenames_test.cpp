// SPDX-License-Identifier: GPL-3.0-or-later
// Names that are not valid UTF-8 on the command line: the picture is found and the output is
// written under the exact bytes given, not a replacement character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Run without Qt's text conversions: QProcess would re-encode the arguments.
int run(std::vector<std::string> words, const std::string &home)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Only standard output is dropped, so error messages still reach the test log. HOME and
        // the XDG folders move below the test's own root, away from the settings of the person
        // running the tests, and no display is offered.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        // execv needs the null pointer as the end of the list. The pointers stay valid because
        // words belongs to this function and is not changed after this.
        argv.push_back(nullptr);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An end by a signal becomes -1, which cannot equal an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Stricter than its name: a folder or a file of zero bytes counts as not there, so output that was
// created but never filled fails the test.
bool exists(const std::string &path)
{
    struct stat info {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// Only the given names are left in the folder: no temporary file stayed behind under another name.
std::vector<std::string> namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir returns entries in no particular order, and the result is compared as a list.
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test a folder tree of its own, with a copy of the sample picture under a name that is
// not UTF-8. The tree also serves as the home folder of the program.
struct RawNames : ::testing::Test {
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char folderTemplate[] = "/tmp/solnea-raw-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        root = folderTemplate;
        // 0xE9 opens a three-byte character in UTF-8, and "t" cannot continue it. The folder name
        // is therefore invalid as well, not just the file names.
        folder = root + "/Fotos \xE9t\xE9";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        // 0x8E is a continuation byte in UTF-8 and cannot begin a character.
        picture = folder + "/\x8E\xCA\x90\x5E.JPG";
        std::filesystem::copy_file(SOLNEA_SAMPLE_FOLDER "/sample-landscape.jpg", picture);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string root;
    std::string folder;
    std::string picture;
};

} // namespace

TEST_F(RawNames, RenderReadsAndWritesTheExactBytes)
{
    // The bytes 0xFE and 0xFF never occur in UTF-8, so a conversion to text and back would lose
    // them and the file would appear under another name.
    const std::string output = folder + "/\xFF\xFE calendar.png";
    EXPECT_EQ(run({SOLNEA_EXECUTABLE, "render", "--layout", "month", "--year", "2026", "--month", "5",
                      "--screen", "320x240", picture, output},
                  root),
        0);
    EXPECT_TRUE(exists(output));
}

TEST_F(RawNames, PdfOutputsAreWholeUnderTheExactBytes)
{
    struct Case {
        std::vector<std::string> layout;
        const char *name;
    };
    const Case cases[] = {
        {{"--layout", "month", "--year", "2026", "--month", "5"}, "/\xFF one page.pdf"},
        {{"--layout", "twelve", "--year", "2026"}, "/\xFD twelve pages.pdf"},
    };
    for (const Case &c : cases) {
        // Names the layout, month or twelve, in the message of a failed check.
        SCOPED_TRACE(c.layout[1]);
        const std::string output = folder + c.name;
        std::vector<std::string> words = {SOLNEA_EXECUTABLE, "print"};
        words.insert(words.end(), c.layout.begin(), c.layout.end());
        words.insert(words.end(), {picture, "--pdf", output});
        EXPECT_EQ(run(words, root), 0);
        std::FILE *pdf = std::fopen(output.c_str(), "rb");
        ASSERT_NE(pdf, nullptr);
        // Four bytes are read into five, so the last zero ends the string for the comparison
        // below.
        char head[5] = {};
        EXPECT_EQ(std::fread(head, 1, 4, pdf), 4u);
        std::fclose(pdf);
        EXPECT_STREQ(head, "%PDF");
        // With the output gone, the picture must be the only entry left. The + 1 in the next check
        // skips the slash between folder and name.
        std::remove(output.c_str());
        EXPECT_EQ(namesIn(folder), std::vector<std::string> {picture.substr(folder.size() + 1)});
    }
}
