// SPDX-License-Identifier: GPL-3.0-or-later
// The daily wallpaper redraw through the real program, as the timer runs it: solnea wallpaper at
// 3840 x 2160 from the picture used last (time and the peak memory of the process; the first run
// of a picture, which cuts and scales it for the screen once, is shown apart), that first run
// beside vipsthumbnail's decode, resize and write of the same photo to a BMP of the same size, and
// the detail map alone.
#include "bench/programrun.h"
#include "drawing/detailmap.h"
#include "tools/picturegen/testpictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

using Run = solnea::bench::ProgramRun;
using solnea::bench::medianRun;
using solnea::bench::runProgram;

double medianMs(std::vector<Run> runs)
{
    return medianRun(std::move(runs)).ms;
}

// A photo's first wallpaper (decoded, cut and scaled for the screen, drawn on and written) against
// vipsthumbnail cutting the same photo to the screen and writing it as a BMP, taken in turns.
void againstVips(const QString &solnea, const QString &photo, const QString &cache, const QString &out)
{
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (vips.isEmpty()) {
        std::printf("  vipsthumbnail is not installed (tools/bench-packages.txt): no comparison\n");
        return;
    }
    std::vector<Run> ours;
    std::vector<Run> again;
    std::vector<Run> theirs;
    bool ok = true;
    for (int i = 0; i < 7; ++i) {
        QDir(cache).removeRecursively();
        ours.push_back(
            runProgram(solnea, {"wallpaper", "--layout", "month", "--screen", "3840x2160", photo}));
        again.push_back(runProgram(solnea, {"wallpaper", "--layout", "month", "--screen", "3840x2160"}));
        theirs.push_back(
            runProgram(vips, {photo, "--size", "3840x2160", "--smartcrop", "centre", "-o", out}));
        ok = ok && ours.back().ok && again.back().ok && theirs.back().ok;
    }
    const double a = medianMs(ours);
    const double b = medianMs(theirs);
    const double c = medianMs(again);
    std::printf("  first run %.0f ms, the redraw after it %.0f ms, vipsthumbnail to a 3840x2160 BMP %.0f ms: "
                "ratios %.2f and %.2f (goal <= 1.5)%s\n",
        a, c, b, a / b, c / b, ok ? "" : " -- FAILED");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    // A copy in a folder of its own: temp.bmp goes beside the program, never into the build.
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    QDir().mkpath(dir.filePath("bin"));
    for (const char *file : {"solnea", "solnea-qt.so"})
        QFile::copy(built + file, dir.filePath(QStringLiteral("bin/") + file));
    const QString solnea = dir.filePath("bin/solnea");
    QFile::setPermissions(solnea, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The user's own folders, GNOME's settings in a keyfile: nothing of the real session is touched.
    qputenv("HOME", QFile::encodeName(dir.filePath("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");

    struct Photo {
        const char *name;
        int width;
        int height;
    };
    for (const Photo &p :
        {Photo {"24 MP", 6000, 4000}, Photo {"12 MP", 4000, 3000}, Photo {"4K", 3840, 2160}}) {
        const QString path = dir.filePath(QStringLiteral("photo-%1.jpg").arg(p.width));
        solnea::picturegen::photoLike(p.width, p.height, 7, 20).save(path, "JPEG", 90);
        // The first run names the picture; the timer's runs take the one stored.
        const Run first
            = runProgram(solnea, {"wallpaper", "--layout", "month", "--screen", "3840x2160", path});
        std::printf(
            "first run from a %s photo (cut and scaled for the screen, not counted): %.0f ms (CPU %.0f "
            "ms), peak memory %.0f MiB\n",
            p.name, first.ms, first.cpuMs, first.peakKb / 1024.0);
        againstVips(solnea, path, dir.filePath("cache"), dir.filePath("vips.bmp"));
        for (const char *layout : {"month", "year"}) {
            std::vector<Run> runs;
            for (int i = 0; i < 5; ++i)
                runs.push_back(
                    runProgram(solnea, {"wallpaper", "--layout", layout, "--screen", "3840x2160"}));
            const Run r = medianRun(runs);
            std::printf("wallpaper --layout %s at 3840x2160 from a %s photo: median %.0f ms (CPU %.0f ms), "
                        "peak memory "
                        "%.0f MiB%s (goal < 300 ms, < 80 MiB)\n",
                layout, p.name, r.ms, r.cpuMs, r.peakKb / 1024.0, r.ok ? "" : " -- FAILED");
        }
        // The same without the desktop's step (GNOME's keys through GSettings, in the process):
        // LXQt without pcmanfm-qt is told nothing, and says so.
        qputenv("XDG_CURRENT_DESKTOP", "LXQt");
        std::vector<Run> runs;
        for (int i = 0; i < 5; ++i)
            runs.push_back(runProgram(solnea, {"wallpaper", "--layout", "month", "--screen", "3840x2160"}));
        const Run r = medianRun(runs);
        std::printf(
            "  drawing and writing temp.bmp alone: median %.0f ms (CPU %.0f ms), peak memory %.0f MiB\n",
            r.ms, r.cpuMs, r.peakKb / 1024.0);
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    }

    const QImage photo
        = solnea::picturegen::photoLike(3840, 2160, 7, 20).convertToFormat(QImage::Format_RGB32);
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer timer;
        timer.start();
        const solnea::DetailMap map = solnea::DetailMap::of(photo);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (map.isNull())
            return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("detail map of a 3840x2160 picture: median %.1f ms\n", times[times.size() / 2]);
    return 0;
}
