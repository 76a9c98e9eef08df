// SPDX-License-Identifier: GPL-3.0-or-later
// What the user waits for from the moment a program starts, beside the tool that sets its floor,
// the two taken in turns in one run so that both meet the same load:
//   bench_launch grid FOLDER WORK [OTHER]
//                                   the real window program under Xvfb on FOLDER (the folder it
//                                   remembers), from exec to its last thumbnail cache entry, and
//                                   djpeg -scale 1/8 on all cores on the same files; five of each;
//                                   OTHER: another build's solnea, in the same turns
//   bench_launch cal [RUNS [OTHER]] solnea cal 2027 1 beside ncal -b 1 2027 and an empty C++
//                                   program (cxx_floor), wall and CPU time; OTHER: another
//                                   build's solnea, in the same turns
// WORK holds the runs' private home folders; a fresh thumbnail cache makes every grid cold.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Started with its output and errors sent to /dev/null; environment: extra NAME=VALUE words
// over this process's own.
// started: set as the process is started.
pid_t spawn(const std::vector<std::string> &words, const std::vector<std::string> &environment = {},
    Clock::time_point *started = nullptr)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(environment.begin(), environment.end(),
                [&name](const std::string &w) { return w.starts_with(name); }))
            env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char *> argv, envp;
    std::vector<std::string> copy = words;
    for (std::string &w : copy)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (started)
        *started = Clock::now();
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(failed));
        std::exit(1);
    }
    return pid;
}

// The CPU time of the process, user and system, in ms; false when it did not end well.
bool reap(pid_t pid, double *cpuMs = nullptr)
{
    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    if (cpuMs)
        *cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> jpegsIn(const std::string &folder)
{
    std::vector<std::string> files;
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".jpg")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// djpeg -scale 1/8 on every file, as many at once as there are cores, until the last has ended.
double floorMs(const std::vector<std::string> &files, unsigned cores)
{
    const auto start = Clock::now();
    std::size_t next = 0;
    unsigned running = 0;
    while (next < files.size() || running > 0) {
        while (running < cores && next < files.size()) {
            spawn({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", files[next++]});
            ++running;
        }
        int status = 0;
        if (wait(&status) > 0)
            --running;
    }
    return msSince(start);
}

// Xvfb on the first display number from 90 that nobody holds; the number, or -1.
int startDisplay(pid_t *server)
{
    for (int display = 90; display < 190; ++display) {
        const std::string n = std::to_string(display);
        const std::string socket = "/tmp/.X11-unix/X" + n;
        if (fs::exists("/tmp/.X" + n + "-lock") || fs::exists(socket))
            continue;
        *server = spawn({"Xvfb", ":" + n, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"});
        for (int wait = 0; wait < 500; ++wait) {
            if (fs::exists(socket))
                return display;
            int status = 0;
            if (waitpid(*server, &status, WNOHANG) == *server)
                break; // another took the number meanwhile
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return -1;
}

struct GridRun {
    double ms = -1; // to the last cache entry; -1: not all were written
    double firstMs = -1; // to the first, which shows what the start costs before any decode
};

// One start of the window program with a cold cache, until count entries stand in the cache.
GridRun gridRun(const std::string &solnea, const std::string &home, int display, std::size_t count)
{
    const fs::path normal = fs::path(home) / "cache/thumbnails/normal";
    fs::remove_all(fs::path(home) / "cache");
    fs::create_directories(normal);
    fs::permissions(fs::path(home) / "cache", fs::perms::owner_all);
    fs::permissions(fs::path(home) / "cache/thumbnails", fs::perms::owner_all);
    fs::permissions(normal, fs::perms::owner_all);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, normal.c_str(), IN_MOVED_TO);

    Clock::time_point start;
    const pid_t pid = spawn({solnea},
        {"DISPLAY=:" + std::to_string(display), "QT_QPA_PLATFORM=xcb", "HOME=" + home,
            "XDG_CONFIG_HOME=" + home + "/config", "XDG_CACHE_HOME=" + home + "/cache",
            "XDG_DATA_HOME=" + home + "/data", "XDG_STATE_HOME=" + home + "/state",
            "XDG_RUNTIME_DIR=" + home + "/runtime"},
        &start);
    GridRun run;
    std::size_t written = 0;
    alignas(inotify_event) char buffer[1 << 16];
    while (written < count) {
        pollfd p {watch, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0)
            break;
        const ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0 && std::string_view(event->name).ends_with(".png") && ++written == 1)
                run.firstMs = msSince(start);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (written >= count)
        run.ms = msSince(start);
    close(watch);
    kill(pid, SIGTERM);
    reap(pid);
    return run;
}

int grid(
    const std::string &solnea, const std::string &folder, const std::string &work, const std::string &other)
{
    const std::vector<std::string> files = jpegsIn(folder);
    if (files.empty()) {
        std::fprintf(stderr, "no JPEGs in %s\n", folder.c_str());
        return 1;
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::string home = fs::absolute(work).string() + "/launch-home";
    fs::create_directories(home + "/config/solnea");
    fs::create_directories(home + "/runtime");
    fs::permissions(home + "/runtime", fs::perms::owner_all);
    std::ofstream(home + "/config/solnea/settings.ini")
        << "[Window]\nFolder=" << fs::absolute(folder).string() << "\n";

    pid_t server = 0;
    const int display = startDisplay(&server);
    if (display < 0) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const std::string loadBefore = loadAverage();
    std::vector<std::string> programs = {solnea};
    if (!other.empty())
        programs.push_back(other);
    std::vector<double> floors;
    std::vector<std::vector<double>> grids(programs.size()), firsts(programs.size());
    for (const std::string &program : programs)
        gridRun(program, home, display, files.size()); // the program's own files into the page cache
    const std::size_t sides = programs.size() + 1;
    for (std::size_t round = 0; round < 5; ++round) {
        // In turns, and each side first in some round.
        for (std::size_t turn = 0; turn < sides; ++turn) {
            const std::size_t side = (turn + round) % sides;
            if (side == programs.size()) {
                floors.push_back(floorMs(files, cores));
                continue;
            }
            const GridRun run = gridRun(programs[side], home, display, files.size());
            if (run.ms < 0) {
                std::fprintf(stderr, "the grid did not write all %zu entries\n", files.size());
                kill(server, SIGTERM);
                reap(server);
                return 1;
            }
            grids[side].push_back(run.ms);
            firsts[side].push_back(run.firstMs);
        }
    }
    kill(server, SIGTERM);
    reap(server);
    std::printf("cold grid of %zu JPEGs from launch, medians of five (load %s, then %s):\n", files.size(),
        loadBefore.c_str(), loadAverage().c_str());
    for (std::size_t k = 0; k < programs.size(); ++k) {
        std::printf("%s\n", programs[k].c_str());
        std::printf("  to its first cache entry ms         %.1f\n", median(firsts[k]));
        std::printf("  to its last cache entry ms          %.1f\n", median(grids[k]));
        std::printf("  ratio to djpeg                      %.3f\n", median(grids[k]) / median(floors));
    }
    std::printf("djpeg -scale 1/8 on %u cores ms       %.1f\n", cores, median(floors));
    return 0;
}

int cal(const std::string &solnea, int runs, const std::string &other)
{
    std::vector<std::vector<std::string>> sides
        = {{solnea, "cal", "2027", "1"}, {"ncal", "-b", "1", "2027"}, {CXX_FLOOR_EXECUTABLE}};
    if (!other.empty())
        sides.push_back({other, "cal", "2027", "1"});
    const int count = static_cast<int>(sides.size());
    std::vector<double> wall[4], cpu[4];
    const std::string loadBefore = loadAverage();
    for (int k = 0; k < runs; ++k) {
        for (int i = 0; i < count; ++i) {
            const int side = (i + k) % count;
            Clock::time_point start;
            const pid_t pid = spawn(sides[std::size_t(side)], {}, &start);
            double ms = 0;
            if (!reap(pid, &ms)) {
                std::fprintf(stderr, "%s failed\n", sides[std::size_t(side)][0].c_str());
                return 1;
            }
            wall[side].push_back(msSince(start));
            cpu[side].push_back(ms);
        }
    }
    std::printf("cal from process start, medians of %d (load %s, then %s):\n", runs, loadBefore.c_str(),
        loadAverage().c_str());
    std::printf("  solnea cal 2027 1    wall ms %.3f  cpu ms %.3f\n", median(wall[0]), median(cpu[0]));
    std::printf("  ncal -b 1 2027       wall ms %.3f  cpu ms %.3f\n", median(wall[1]), median(cpu[1]));
    std::printf("  ratio                wall %.3f  cpu %.3f\n", median(wall[0]) / median(wall[1]),
        median(cpu[0]) / median(cpu[1]));
    // What loading libstdc++ alone costs against ncal (a C program): no C++ cal goes below it.
    std::printf("  empty C++ program    wall ms %.3f  cpu ms %.3f  (ratio to ncal: wall %.3f  cpu %.3f)\n",
        median(wall[2]), median(cpu[2]), median(wall[2]) / median(wall[1]), median(cpu[2]) / median(cpu[1]));
    if (!other.empty()) {
        std::printf("  %s cal 2027 1\n                       wall ms %.3f  cpu ms %.3f\n", other.c_str(),
            median(wall[3]), median(cpu[3]));
        std::printf("  its ratio to ncal    wall %.3f  cpu %.3f\n", median(wall[3]) / median(wall[1]),
            median(cpu[3]) / median(cpu[1]));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "grid" && (argc == 4 || argc == 5))
        return grid(SOLNEA_EXECUTABLE, argv[2], argv[3], argc == 5 ? argv[4] : "");
    if (mode == "cal" && argc <= 4)
        return cal(SOLNEA_EXECUTABLE, argc >= 3 ? std::atoi(argv[2]) : 1000, argc == 4 ? argv[3] : "");
    std::fprintf(stderr, "usage: %s grid FOLDER WORK [OTHER_SOLNEA] | cal [RUNS [OTHER_SOLNEA]]\n", argv[0]);
    return 2;
}
