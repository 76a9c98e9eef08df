// SPDX-License-Identifier: GPL-3.0-or-later
// The wallpaper for four 8K monitors of a desktop that takes a picture per monitor: the peak
// memory and the time of setting it one screenful at a time (each other monitor's picture written
// before the next is drawn, as the program does) beside drawing all four first and writing them
// after. Each run is a process of its own (its peak from wait4), the two ways interleaved.
#include "platform/atomicfile.h"
#include "platform/desktopwallpaper.h"
#include "platform/messagesink.h"
#include "platform/screenmetrics.h"
#include "platform/settings.h"
#include "tests/support/fixedfolder.h"
#include "wallpaper/bmpwriter.h"
#include "wallpaper/permonitordesktop.h"
#include "wallpaper/wallpapercommand.h"
#include "wallpaper/wallpaperfilelocation.h"
#include "wallpaper/wallpapersettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace solnea;

// Reports success for each call without touching the pictures, so the figures hold the drawing and
// the writing but no desktop's own work. Answering PerMonitor is what states that this desktop
// takes a picture for each monitor.
class TakingDesktop final : public DesktopWallpaper
{
public:
    Outcome apply(const QString &, WallpaperFit) override { return {true, QStringLiteral("bench")}; }
    MonitorPictures monitorPictures() const override { return MonitorPictures::PerMonitor; }
    Outcome applyEach(const std::vector<MonitorPicture> &, WallpaperFit) override
    {
        return {true, QStringLiteral("bench")};
    }
};

std::vector<ScreenArea> eightKMonitors()
{
    std::vector<ScreenArea> areas;
    for (int i = 0; i < 4; ++i) {
        // The monitors stand side by side, with left edges at 0, 7680, 15360 and 23040. Only the
        // first is primary, and drawn() gives that one the other colour.
        const QRect geometry(i * 7680, 0, 7680, 4320);
        areas.push_back({QStringLiteral("DP-%1").arg(i + 1), geometry, QRect(0, 0, 7680, 4320), 1, i == 0});
    }
    return areas;
}

QImage drawn(const ScreenArea &area)
{
    // At 4 bytes a pixel one picture takes 7680 x 4320 x 4 = 132,710,400 bytes, about 127 MiB, so
    // four held together come to about 506 MiB.
    QImage picture(area.geometry.size(), QImage::Format_RGB32);
    // QImage leaves new pixels unwritten. Filling them makes their memory resident, so that it
    // counts in the measured peak.
    picture.fill(area.primary ? Qt::darkBlue : Qt::darkGreen);
    return picture;
}

// One run in this process: true when every picture was written.
bool setOnce(const QString &folder, bool allFirst)
{
    const std::vector<ScreenArea> areas = eightKMonitors();
    if (allFirst) {
        // The vector lives until the last file is written, so all four pictures are in memory at
        // once in this case.
        std::vector<QImage> pictures;
        for (const ScreenArea &area : areas)
            pictures.push_back(drawn(area));
        bool ok = true;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            AtomicFile file(folder + QStringLiteral("/temp-%1.bmp").arg(i));
            // &= does not short-circuit: after a failed write the remaining pictures are still
            // written, and the result stays false.
            ok &= writeBmp(file, pictures[i]);
        }
        return ok;
    }
    FixedFolder program(folder);
    const WallpaperFileLocation location(program, folder + QStringLiteral("/data"));
    Settings settingsFile(folder + QStringLiteral("/settings.ini"));
    TakingDesktop desktop;
    // Both the settings and the command work on this one object. The command is given its address,
    // so it has to be declared before the command and outlive it.
    PerMonitorDesktop perMonitor(desktop);
    WallpaperSettings settings(settingsFile, perMonitor);
    SilentMessageSink messages;
    WallpaperCommand command(location, settings, messages);
    command.setMonitors(&perMonitor);
    // The function itself is passed, not finished pictures, so the command decides when each one
    // is drawn.
    return command.setForMonitors(areas, drawn, QStringLiteral("2")).ok;
}

struct Measure {
    double seconds = 0;
    long peakKilobytes = 0;
    bool ok = false;
};

// The pictures are allocated in the child alone and their memory goes with it, so one run cannot
// raise the peak of the next.
Measure inChild(const QString &folder, bool allFirst)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    // _exit keeps the child from returning into main, where it would go on with the rounds and
    // remove the shared temporary folder on its way out.
    if (child == 0)
        ::_exit(setOnce(folder, allFirst) ? 0 : 1);
    int status = 0;
    rusage usage {};
    Measure m;
    if (::wait4(child, &status, 0, &usage) == child) {
        // A child killed by a signal, for example when memory runs out, has no exit status and
        // counts as failed.
        m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Linux gives ru_maxrss in kilobytes; main divides by 1024 for the printed figure.
        m.peakKilobytes = usage.ru_maxrss;
    }
    // Starting the child and waiting for its end are included, for both ways alike.
    m.seconds = double(timer.nsecsElapsed()) / 1e9;
    return m;
}

// Takes a copy, so the caller's order is kept. The list must not be empty; with three values the
// index is 3 / 2 = 1, the middle one.
template<typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    // Qt picks its platform plugin when the application object is built, so this has to be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    QGuiApplication app(argc, argv);
    constexpr int kRounds = 3;
    // Indexed by allFirst: 0 is one at a time, 1 is all four first. The names printed below must
    // keep that order.
    std::vector<double> seconds[2];
    std::vector<long> peaks[2];
    for (int round = 0; round < kRounds; ++round) {
        for (const bool allFirst : {false, true}) {
            const QString folder = dir.filePath(QStringLiteral("run-%1-%2").arg(round).arg(int(allFirst)));
            QDir().mkpath(folder);
            const Measure m = inChild(folder, allFirst);
            if (!m.ok) {
                std::fprintf(stderr, "bench_monitors: a run failed\n");
                return 1;
            }
            seconds[allFirst].push_back(m.seconds);
            peaks[allFirst].push_back(m.peakKilobytes);
            // Removed after each run, so the large files of one run do not pile up beside the
            // next.
            QDir(folder).removeRecursively();
        }
    }
    std::printf(
        "four 7680x4320 monitors, a picture each (median of %d runs, each its own process):\n", kRounds);
    const char *names[2] = {"one screenful at a time", "all four drawn first"};
    for (int side = 0; side < 2; ++side)
        std::printf("  %-26s peak %5.0f MB   %5.2f s\n", names[side], double(median(peaks[side])) / 1024,
            median(seconds[side]));
    return 0;
}
