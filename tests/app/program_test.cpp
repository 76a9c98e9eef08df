// SPDX-License-Identifier: GPL-3.0-or-later
// The real solnea executable: exit statuses, standard output and error, output files and the
// folders it touches.
#include "app/commandhelp.h"
#include "app/commandline.h"
#include "app/quietqtmessages.h"
#include "app/textcommands.h"
#include "version.h"

#include <gtest/gtest.h>

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pty.h>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace solnea;

namespace {

// Starts the built executable as a child process and checks what a user or a script would see: its
// exit status, both outputs, the files it writes and what it leaves in its folders. A Launch
// describes a run, prepareChild applies its environment and limits after the fork, and launch
// returns the result as a ProgramRun. Terminal runs and the closed-pipe test fork by themselves,
// because they need something other than files as output. The last tests also call parts of the
// program in process. Tests work in folders named after their process, since they may run at the
// same time.
struct Launch {
    std::vector<std::string> args;
    // Tests fill these fields by position, as in {args, {}, {}, {}, 8192}, so their order is part
    // of how the struct is used.
    std::vector<std::pair<std::string, std::string>> set = {};
    std::vector<std::string> unset = {};
    std::string stdoutPath = {}; // empty: captured
    rlim_t fileSizeLimit = RLIM_INFINITY;
    std::string program = {}; // empty: the built solnea
};

struct ProgramRun {
    int code = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so a caller that must tell the two apart
// has to check more than equality.
std::string readAll(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Called in the child between fork and exec: environment, limits and ignored signals carry over to
// the new program, while the test process keeps its own.
void prepareChild(const Launch &l)
{
    for (const auto &name : l.unset)
        ::unsetenv(name.c_str());
    // Set after the removals, so a name in both lists ends up set.
    for (const auto &[name, value] : l.set)
        ::setenv(name.c_str(), value.c_str(), 1);
    if (l.fileSizeLimit != RLIM_INFINITY) {
        // A file that cannot grow stands in for a full disk; the write fails instead of the process.
        const rlimit limit {l.fileSizeLimit, l.fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
    }
}

// The pointers lead into the strings of words, which therefore must outlive the result and stay
// unchanged. The parameter is not const because execv wants char *.
std::vector<char *> argvOf(std::vector<std::string> &words)
{
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(w.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    return argv;
}

// Both outputs go to files, not pipes: the child cannot block on a full pipe, and the parent can
// wait for its end first and read afterwards.
ProgramRun launch(const Launch &l)
{
    // ctest runs every test in its own process at the same time as the others.
    static int launches = 0;
    // The process id separates tests running side by side, and the counter separates launches
    // within a test.
    const fs::path folder = fs::path(::testing::TempDir())
        / ("solnea-launch-" + std::to_string(::getpid()) + "-" + std::to_string(++launches));
    fs::create_directories(folder);
    const fs::path out = folder / "out", err = folder / "err";
    std::vector<std::string> words = {l.program.empty() ? std::string(SOLNEA_EXECUTABLE) : l.program};
    words.insert(words.end(), l.args.begin(), l.args.end());
    // Empties the stdio buffers before the fork, so the child does not start with a copy of
    // pending output.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        prepareChild(l);
        const std::string outPath = l.stdoutPath.empty() ? out.string() : l.stdoutPath;
        const int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(o, STDOUT_FILENO);
        ::dup2(e, STDERR_FILENO);
        // execv returns only when it fails. _exit then ends the child with 127, as a shell does
        // for a command it cannot find, without running the exit handlers of the test program.
        auto argv = argvOf(words);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ProgramRun r;
    // A death by signal becomes 128 plus its number, as in a shell: SIGABRT, 6, gives 134. A crash
    // thus cannot pass for status 0, 1 or 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // With a path of the test's own, nothing was captured and out stays empty.
    r.out = l.stdoutPath.empty() ? readAll(out) : "";
    r.err = readAll(err);
    fs::remove_all(folder);
    return r;
}

// On a pseudo-terminal, as an interactive shell runs it; both outputs come back together.
std::string launchOnTerminal(const Launch &l)
{
    // Of the Launch, just the arguments and the settings of prepareChild count here; program and
    // stdoutPath are not read.
    std::vector<std::string> words = {SOLNEA_EXECUTABLE};
    words.insert(words.end(), l.args.begin(), l.args.end());
    int master = -1;
    // The child gets the pseudo-terminal as standard input, output and error.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        prepareChild(l);
        auto argv = argvOf(words);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // Read to the end before waiting, or a child with much output could block on a full terminal
    // buffer. On Linux the read fails once the child's side is closed, so a negative result is the
    // normal end of the loop.
    while ((n = ::read(master, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(master);
    ::waitpid(pid, nullptr, 0);
    return text;
}

// Empties what an earlier run may have left under the same name. A second call with that name in
// one test therefore deletes the first folder's content.
fs::path freshFolder(const std::string &name)
{
    const fs::path folder = fs::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A set, because the order of directory_iterator is unspecified and tests compare whole listings.
std::set<std::string> namesIn(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void writeFile(const fs::path &path, const std::string &bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before a following launch. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string kSamples = SOLNEA_SAMPLE_FOLDER;

// Qt's words for conditions the program reports itself.
bool hasQtNoise(const std::string &err)
{
    for (const char *noise :
        {"QPainter", "Corrupt JPEG", "Premature end", "QStandardPaths", "libpng", "qt."}) {
        if (err.find(noise) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

// Status 2 stands for bad usage and 1 for a request that made sense but failed. A .gif name thus
// gives 2, while a missing picture or output folder gives 1.
TEST(Program, ExitStatusesAndTheirMessages)
{
    const fs::path folder = freshFolder("solnea-status");
    const std::string picture = kSamples + "/sample-landscape.jpg";
    const std::string damaged = kSamples + "/sample-damaged.jpg";
    const std::string year[] = {"--layout", "year", "--year", "2026"};
    const auto render = [&](const std::string &in, const std::string &out) {
        return std::vector<std::string> {"render", year[0], year[1], year[2], year[3], in, out};
    };
    const auto print = [&](const std::string &in, const std::string &pdf) {
        return std::vector<std::string> {"print", year[0], year[1], year[2], year[3], in, "--pdf", pdf};
    };
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{"cal", "2026", "5"}, 0},
        {{"--version"}, 0},
        {{"print", "--help"}, 0},
        {{"cal", "2026", "13"}, 2},
        {{"frobnicate"}, 2},
        {render(picture, (folder / "a.png").string()), 0},
        {render(folder / "missing.jpg", (folder / "b.png").string()), 1},
        {render(damaged, (folder / "c.png").string()), 1},
        {render(picture, (folder / "d.gif").string()), 2},
        {render(picture, (folder / "no-such-folder" / "e.png").string()), 1},
        {print(picture, ""), 2},
        {print(picture, "/dev/full"), 1},
        {{"print", "--layout", "twelve", "--year", "2026", picture, "--pdf", ""}, 2},
        {{"print", "--layout", "twelve", "--year", "2026", picture, "--pdf", "/dev/full"}, 1},
        {{"print", "--layout", "twelve", "--year", "2026", folder / "missing.jpg", "--pdf", "x.pdf"}, 1},
        {print(picture, (folder / "no-such-folder" / "f.pdf").string()), 1},
        // Qt takes its own options; what is left must make sense to the window program.
        {{"-platform", "offscreen", "--bogus"}, 2},
        {{"-platform", "offscreen", "a.jpg", "b.jpg"}, 2},
    };
    for (const auto &[args, code] : cases) {
        std::string joined;
        for (const auto &a : args)
            joined += a + " ";
        const ProgramRun r = launch({args, {{"QT_QPA_PLATFORM", ""}}});
        EXPECT_EQ(r.code, code) << joined << r.err;
        // Success has to be silent on standard error; the checks below are for failures, which
        // print nothing on standard output.
        if (code == 0) {
            EXPECT_EQ(r.err, "") << joined;
            continue;
        }
        EXPECT_EQ(r.out, "") << joined;
        // Bad usage names its command and ends with where the usage is; a failure is one line.
        const std::string command = commandPart(args.front()) ? " " + args.front() : "";
        if (code == 2) {
            EXPECT_EQ(r.err.rfind("solnea" + command + ": ", 0), 0u) << joined << r.err;
            EXPECT_EQ(r.err.substr(r.err.find('\n') + 1), "詳しくは solnea" + command + " --help\n")
                << joined << r.err;
        } else {
            EXPECT_EQ(r.err.rfind("solnea: ", 0), 0u) << joined << r.err;
            // The first newline is also the last character, so the message is exactly one line.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << joined << r.err;
        }
        EXPECT_FALSE(hasQtNoise(r.err)) << joined << r.err;
    }
    // Without any display the window program says so instead of aborting inside Qt.
    const ProgramRun noDisplay = launch({{}, {}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}});
    EXPECT_EQ(noDisplay.code, 1);
    EXPECT_NE(noDisplay.err.find("ウィンドウを開けません"), std::string::npos) << noDisplay.err;
}

// --focus is a point of the photo in fractions, refused in Japanese otherwise; the face detector
// is a part the program runs without, quietly when it is turned off and with a note when its
// models are missing.
TEST(Program, FocusWordsAndTheFacePart)
{
    const fs::path folder = freshFolder("solnea-focus");
    const std::string picture = kSamples + "/sample-portrait.jpg";
    const auto render = [&](const std::optional<std::string> &focus, const std::string &out) {
        std::vector<std::string> words {"render", "--layout", "month", "--year", "2027", "--month", "5",
            "--style", "wall", "--screen", "400x300"};
        // nullopt leaves the option out, while an empty string still passes --focus with an empty
        // value, which is one of the refused cases.
        if (focus)
            words.insert(words.end(), {"--focus", *focus});
        words.insert(words.end(), {picture, (folder / out).string()});
        return words;
    };
    // Too large, too few, not numbers, too many, negative, not a number, a missing half and
    // nothing. "nan" has its own case because comparisons with it are false, so it can slip
    // through a check for values below 0 or above 1.
    for (const std::string bad :
        {"1.5,0.5", "0.5", "a,b", "0.5,0.5,0.5", "-0.1,0.2", "nan,0.5", "0.5,", ""}) {
        const ProgramRun r = launch({render(bad, "bad.png")});
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.err.find("--focus は写真の中の点を 0 から 1 の割合で X,Y と指定してください"),
            std::string::npos)
            << bad << r.err;
        EXPECT_NE(r.err.find("詳しくは solnea render --help"), std::string::npos) << r.err;
    }
    const auto bytes = [&](const std::string &name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // A tall picture in the wall page's wide frame: the top and the bottom are different pages.
    const ProgramRun top = launch({render("0.5,0", "top.png")});
    // The detector is turned off in this run and left as it is in the one before; neither may
    // print a word when the focus is given.
    const ProgramRun bottom = launch({render("0.5,1", "bottom.png"), {{"SOLNEA_FACES", "off"}}});
    ASSERT_EQ(top.code, 0) << top.err;
    ASSERT_EQ(bottom.code, 0) << bottom.err;
    EXPECT_EQ(top.err + bottom.err, "");
    EXPECT_NE(bytes("top.png"), bytes("bottom.png"));
    // The folder "none" is never created, so no models can be found there. The run still has to
    // succeed, with a note.
    const ProgramRun noModels
        = launch({render(std::nullopt, "plain.png"), {{"SOLNEA_FACE_MODELS", (folder / "none").string()}}});
    EXPECT_EQ(noModels.code, 0) << noModels.err;
    EXPECT_NE(noModels.err.find("顔を見つけるモデルがありません"), std::string::npos) << noModels.err;

    // Installed without the part (a build without OpenCV): the same page, and not a word.
    const fs::path bare = folder / "bare";
    fs::create_directories(bare);
    const fs::path built = fs::path(SOLNEA_EXECUTABLE).parent_path();
    // Just these files are copied, so whatever else lies beside the built program is absent here.
    // The copy starts from the built folder because the program is run from its new place.
    for (const char *file : {"solnea", "solnea-qt.so", "solnea-events.so"})
        fs::copy_file(built / file, bare / file, fs::copy_options::overwrite_existing);
    Launch alone {render(std::nullopt, "bare.png")};
    alone.program = (bare / "solnea").string();
    const ProgramRun without = launch(alone);
    EXPECT_EQ(without.code, 0) << without.err;
    EXPECT_EQ(without.err, "");
    // A missing file would read as empty, so this keeps the comparison below from passing on two
    // empty strings.
    EXPECT_FALSE(bytes("bare.png").empty());
    EXPECT_EQ(bytes("bare.png"), bytes("plain.png")); // as where the part has no models
}

TEST(Program, UnwritableStandardOutputIsAFailure)
{
    // Covers plain text, help, the version and a picture sent to standard output with "-", since
    // each has to notice that its output was lost.
    const std::vector<std::vector<std::string>> cases = {
        {"cal", "2026"},
        {"holidays", "2026"},
        {"table", "2026", "5"},
        {"--help"},
        {"cal", "--help"},
        {"--version"},
        {"render", "--layout", "month", "--year", "2026", "--month", "5", kSamples + "/sample-landscape.jpg",
            "-"},
    };
    for (const auto &args : cases) {
        // /dev/full can be opened, but writes to it fail with "no space left", which is why the
        // message can name the full disk.
        const ProgramRun r = launch({args, {}, {}, "/dev/full"});
        EXPECT_EQ(r.code, 1) << args.front() << " " << args.back();
        EXPECT_NE(r.err.find("標準出力に書き込めません（ディスクがいっぱいです）"), std::string::npos)
            << r.err;
    }
}

// The executable writes through its own buffer over the descriptors: every byte, and the exit
// status, as the commands give them in process, for output large and small, errors and help.
TEST(Program, TextCommandsWriteWhatTheCommandsGive)
{
    // An empty data folder for the child, so that files of the user who runs the tests do not
    // change its output.
    const fs::path home = freshFolder("text-bytes");
    const std::vector<std::vector<std::string>> cases = {{"cal", "2027", "1"}, {"cal", "-y", "2026"},
        {"cal", "-3", "-m", "--era", "2019", "5"}, {"cal", "--notes", "all", "1850", "2"},
        {"cal", "2027", "13"}, {"holidays", "2026"}, {"holidays", "--display-names", "2200"},
        {"table", "2027", "2"}, {"days", "2026"}, {"days", "--notes", "none", "1850", "3"},
        {"days", "--notes", "bogus"}, {"bogus"}, {"--help"}, {"days", "--help"}, {"--version"}};
    for (const auto &args : cases) {
        // The in-process run gives the expected bytes, so this test holds no texts of its own;
        // error cases such as month 13 are compared the same way.
        std::ostringstream out, err;
        const std::optional<int> code = runTextCommand(args, out, err, false);
        // Stops before *code is read, which would be undefined on an empty optional.
        ASSERT_TRUE(code.has_value()) << args.front();
        const ProgramRun r
            = launch({args, {{"XDG_DATA_HOME", home.string()}, {"TZ", "Asia/Tokyo"}}, {"NO_COLOR"}});
        EXPECT_EQ(r.code, *code) << args.front() << " " << args.back();
        EXPECT_EQ(r.out, out.str()) << args.front() << " " << args.back();
        EXPECT_EQ(r.err, err.str()) << args.front() << " " << args.back();
    }
}

TEST(Program, ColourOnlyOnATerminalAndNeverWithNoColor)
{
    const std::vector<std::string> cal = {"cal", "2026", "5"};
    EXPECT_NE(launchOnTerminal({cal, {}, {"NO_COLOR"}}).find("\x1b[31m"), std::string::npos);
    // NO_COLOR set to an empty value counts as not set, so the red stays.
    EXPECT_NE(launchOnTerminal({cal, {{"NO_COLOR", ""}}}).find("\x1b[31m"), std::string::npos);
    const std::string plain = launchOnTerminal({cal, {{"NO_COLOR", "1"}}});
    // Shows that the calendar was really printed; without it, empty output would also contain no
    // escape character.
    EXPECT_NE(plain.find("5月6日 振替休日"), std::string::npos) << plain;
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    EXPECT_EQ(launch({cal, {}, {"NO_COLOR"}}).out.find('\x1b'), std::string::npos); // a file is no terminal
}

TEST(Program, RenderWritesTheFormatItsNameSays)
{
    const fs::path folder = freshFolder("solnea-formats");
    const std::string picture = kSamples + "/sample-portrait.jpg";
    // The expected strings are the first bytes of each format. Upper-case endings are included
    // because the choice must not depend on letter case.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a.png", "\x89PNG"},
        {"b.PNG", "\x89PNG"},
        {"c.jpg", "\xff\xd8\xff"},
        {"d.JPEG", "\xff\xd8\xff"},
        {"e.webp", "RIFF"},
    };
    for (const auto &[name, magic] : cases) {
        const ProgramRun r = launch({{"render", "--layout", "month", "--year", "2026", "--month", "5",
            "--screen", "640x480", picture, (folder / name).string()}});
        ASSERT_EQ(r.code, 0) << name << r.err;
        EXPECT_EQ(readAll(folder / name).substr(0, magic.size()), magic) << name;
    }
    // RIFF is a container shared by several formats; the name of the content follows the 4-byte
    // tag and the 4-byte size, at offset 8.
    EXPECT_EQ(readAll(folder / "e.webp").substr(8, 4), "WEBP");

    // "-" has no ending to choose a format by, and the output has to be PNG.
    const ProgramRun toStdout
        = launch({{"render", "--layout", "year", "--year", "2026", "--screen", "640x480", picture, "-"}});
    EXPECT_EQ(toStdout.code, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out.substr(0, 4), "\x89PNG");

    // A name that says no format it can write is refused before anything is drawn or replaced.
    for (const std::string name : {"f.gif", "g.bmp", "h", "i.png.txt", "j."}) {
        // The old content proves that a refused run did not touch the file. "i.png.txt" is refused
        // since its last ending decides, and "h" and "j." have none.
        writeFile(folder / name, "old");
        const ProgramRun r
            = launch({{"render", "--layout", "year", "--year", "2026", picture, (folder / name).string()}});
        EXPECT_EQ(r.code, 2) << name;
        EXPECT_NE(r.err.find(".png、.jpg、.jpeg、.webp"), std::string::npos) << r.err;
        EXPECT_EQ(readAll(folder / name), "old") << name;
    }
}

TEST(Program, AFailedWriteKeepsTheOldFileWhole)
{
    const fs::path folder = freshFolder("solnea-atomic");
    const std::string picture = kSamples + "/sample-landscape.jpg";
    // A known content that no calendar file would equal, so a changed or shortened file shows up
    // in a plain comparison.
    const std::string old(3000, 'o');
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"calendar.png", {"render", "--layout", "month", "--year", "2026", "--month", "5"}},
        {"calendar.jpg", {"render", "--layout", "year", "--year", "2026"}},
        {"calendar.pdf", {"print", "--layout", "year", "--year", "2026", "--pdf"}},
        {"twelve.pdf", {"print", "--layout", "twelve", "--year", "2026", "--pdf"}},
    };
    for (const auto &[name, words] : cases) {
        writeFile(folder / name, old);
        std::vector<std::string> args = words;
        // The PDF path has to follow --pdf directly, which is the last of the words, so print
        // takes it before the picture and render after.
        if (args.front() == "print") {
            args.push_back((folder / name).string());
            args.push_back(picture);
        } else {
            args.push_back(picture);
            args.push_back((folder / name).string());
        }
        // Files may not grow past 8 KiB: the new output cannot be written in full.
        const ProgramRun r = launch({args, {}, {}, {}, 8192});
        EXPECT_EQ(r.code, 1) << name << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_FALSE(hasQtNoise(r.err)) << r.err;
        // The size limit stops the write part way, so the old bytes can survive only if the new
        // output did not go straight into this file.
        EXPECT_EQ(readAll(folder / name), old) << name;
        EXPECT_EQ(namesIn(folder).size(), 1u) << name; // no temporary file left behind
        // Each round starts with an empty folder, or the count of one name would no longer hold.
        fs::remove(folder / name);

        // Without the limit the same words replace the old file.
        writeFile(folder / name, old);
        // The counterpart to the run above: it shows that the limit caused the failure, not the
        // words themselves.
        const ProgramRun ok = launch({args});
        EXPECT_EQ(ok.code, 0) << name << ok.err;
        EXPECT_NE(readAll(folder / name), old);
        EXPECT_EQ(namesIn(folder).size(), 1u) << name;
        fs::remove(folder / name);
    }
}

TEST(Program, NoRuntimeFolderOfAPredictableName)
{
    // Another user's links where the runtime folder's predictable names are.
    const fs::path tmp = freshFolder("solnea-tmp");
    const fs::path victim = freshFolder("solnea-victim");
    // Sets the mode outright, whatever the umask was, so that the check at the end compares with a
    // known value.
    fs::permissions(victim, fs::perms(0755));
    const std::string uid = std::to_string(::getuid());
    const char *user = std::getenv("USER");
    // Falls back to "root" when USER is not set, because a std::string cannot be made from a null
    // pointer.
    for (const std::string &name : {"solnea-runtime-" + uid, "runtime-" + std::string(user ? user : "root")})
        fs::create_directory_symlink(victim, tmp / name);
    // Taken after the links are made, so it holds exactly these two names.
    const std::set<std::string> before = namesIn(tmp);

    // The picture goes to another folder; in tmp it would itself change the listing that is
    // compared.
    const fs::path out = freshFolder("solnea-runtime-out") / "c.png";
    // Without XDG_RUNTIME_DIR and with TMPDIR pointing at the links, the prepared names are where
    // a runtime folder could be looked for.
    const ProgramRun r = launch({{"render", "--layout", "year", "--year", "2026", "--screen", "640x480",
                                     kSamples + "/sample-landscape.jpg", out.string()},
        {{"TMPDIR", tmp.string()}}, {"XDG_RUNTIME_DIR"}});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(namesIn(tmp), before); // nothing made, nothing left
    struct stat info {
    };
    ASSERT_EQ(::stat(victim.c_str(), &info), 0);
    // A program that took a link for its own folder and tightened the mode would have changed it
    // through the link. The mask removes the file type from st_mode and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
}

TEST(QuietQtMessages, DropsOnlyWhatTheProgramReportsItself)
{
    // The same category appears with both results, QPainter dropped and QFont kept under
    // "default", so the text of the message has to decide too. A null category must be accepted.
    const std::vector<std::tuple<const char *, const char *, bool>> cases = {
        {"qt.gui.imageio.jpeg", "Corrupt JPEG data: 12 extraneous bytes before marker 0xd9", true},
        {"default", "Corrupt JPEG data: premature end of data segment", true},
        {"default", "QPainter::begin(): Returned false", true},
        {"default", "QPainter::setPen: Painter not active", true},
        {"default", "QFont::setPointSizeF: Point size <= 0 (0.000000), must be greater than 0", false},
        {"qt.qpa.fonts", "Populating font family aliases took 80 ms", false},
        {nullptr, "A message of the program's own", false},
    };
    for (const auto &[category, message, dropped] : cases)
        EXPECT_EQ(QuietQtMessages::isReportedByTheProgram(category, QString::fromUtf8(message)), dropped)
            << message;
}

TEST(WindowArguments, OnePictureOrHelpAndNoUnknownOption)
{
    // Qt's own options are left to Qt; nullopt opens the window.
    const std::vector<std::tuple<std::vector<std::string>, std::optional<int>, std::string>> cases = {
        {{}, std::nullopt, ""},
        {{"photo.jpg"}, std::nullopt, ""},
        {{"-style", "fusion", "--platform=offscreen", "-reverse", "photo.jpg"}, std::nullopt, ""},
        {{"--", "-photo.jpg"}, std::nullopt, ""},
        {{"--help"}, 0, "使い方: solnea [コマンド]"},
        {{"photo.jpg", "-h"}, 0, "使い方: solnea [コマンド]"},
        {{"-style", "fusion", "--version"}, 0, "solnea " SOLNEA_VERSION "\n"},
        {{"--bogus"}, 2, "solnea: 不明なオプション --bogus\n"},
        {{"-x", "photo.jpg"}, 2, "solnea: 不明なオプション -x\n"},
        {{"-reverse=yes", "photo.jpg"}, 2, "solnea: 不明なオプション -reverse=yes\n"},
        {{"a.jpg", "b.jpg"}, 2, "solnea: ウィンドウで開ける画像は1つです: b.jpg\n"},
    };
    for (const auto &[arguments, code, text] : cases) {
        std::ostringstream out, err;
        std::string joined;
        for (const std::string &a : arguments)
            joined += a + " ";
        // Compares two optionals, so nullopt matches only nullopt and is not mistaken for a
        // status.
        EXPECT_EQ(runCommandLine(arguments, out, err, false), code) << joined;
        if (code == 2)
            EXPECT_EQ(err.str(), text + "詳しくは solnea --help\n") << joined;
        else
            EXPECT_EQ(out.str().rfind(text, 0), 0u) << out.str();
        // An empty optional is also unequal to 2, so opening the window has to be as silent as
        // success.
        EXPECT_EQ(err.str().empty(), code != 2) << err.str();
    }
}

// A run cut short leaves no runtime folder behind: a closed pipe ends it by its signal, and the
// folder of a run killed outright is removed by the next one, while a running one's stays.
TEST(Program, CutRunsLeaveNoRuntimeFolder)
{
    const fs::path tmp = freshFolder("solnea-cut-tmp");
    // This child ends at once and is waited for, which yields the number of a process that has
    // existed and is gone.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const fs::path killedRun = tmp / ("solnea-" + std::to_string(ended) + "-AbCdEf");
    // Carries the number of the test process itself, which is alive during the run, so this folder
    // has to stay.
    const fs::path runningRun = tmp / ("solnea-" + std::to_string(::getpid()) + "-GhIjKl");
    fs::create_directories(killedRun);
    // Makes the leftover folder non-empty, so removing it takes more than a plain rmdir.
    writeFile(killedRun / "socket", "x");
    fs::create_directories(runningRun);

    // launch() collects output in files and cannot close the reader early, so this test builds its
    // own pipe and child.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // SIGPIPE is put back to its default because an ignored signal stays ignored across execv, and
    // the write would then just fail. The child also closes its copy of the read end; otherwise
    // the pipe would keep a reader and the signal would not come.
    if (pid == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        std::vector<std::string> words = {SOLNEA_EXECUTABLE, "render", "--layout", "month", "--year", "2026",
            "--month", "5", kSamples + "/sample-landscape.jpg", "-"};
        auto argv = argvOf(words);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char first[10];
    // Waits until the picture has begun to arrive, so the run is in the middle of its output when
    // the reader goes away.
    EXPECT_EQ(::read(pipeFds[0], first, sizeof first), ssize_t(sizeof first)); // like head -c 10
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Looks at the raw status, because the program has to die from the signal itself and not exit
    // with a number that resembles it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    // One comparison covers three folders: the dead run's is gone, the cut run left none of its
    // own, and the live one is still there.
    EXPECT_EQ(namesIn(tmp), std::set<std::string> {runningRun.filename().string()});
}
