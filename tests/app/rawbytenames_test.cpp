// Names that are not valid UTF-8 on the command line: the picture is found and the output is
// written under the exact bytes given, not a replacement character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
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
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool exists(const std::string &path)
{
    struct stat info {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

struct RawNames : ::testing::Test {
    void SetUp() override
    {
        char folderTemplate[] = "/tmp/solnea-raw-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        root = folderTemplate;
        folder = root + "/Fotos \xE9t\xE9";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        picture = folder + "/\x8E\xCA\x90\x5E.JPG";
        const std::string copy
            = std::string("cp ") + SOLNEA_SAMPLE_FOLDER "/sample-landscape.jpg '" + picture + "'";
        ASSERT_EQ(std::system(copy.c_str()), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

    std::string root;
    std::string folder;
    std::string picture;
};

} // namespace

TEST_F(RawNames, RenderReadsAndWritesTheExactBytes)
{
    const std::string output = folder + "/\xFF\xFE calendar.png";
    EXPECT_EQ(run({SOLNEA_EXECUTABLE, "render", "--layout", "month", "--year", "2026", "--month", "5",
                      "--screen", "320x240", picture, output},
                  root),
        0);
    EXPECT_TRUE(exists(output));
}
