// SPDX-License-Identifier: GPL-3.0-or-later
// The main window over a huge folder: from making the window to its first paint, at 20,000 and
// 50,000 photos, beside the same window over an empty folder in the same run; then how long the
// folder takes to be listed and sorted (off the window's thread) and the event loop's longest
// stall until the rows stand and in the second after. Each figure is the median of three runs.
// Usage: bench_window [COUNT...]           (default 20000 50000)
#include "mainwin/picturefiles.h"
#include "tests/support/mainwindowharness.h"
#include "tools/picturegen/testpictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace solnea;

namespace {

constexpr double kGoalMs = 150;
constexpr int kRuns = 3;

struct Run {
    double shown = 0; // the window's first paint, from the start of its making
    double listed = 0; // the rows in the grid
    double stall = 0; // longest wait of a queued event until then
    double fillingStall = 0; // the same in the first second after, while the thumbnails come
};

// A folder of count photos: one small JPEG and hard links to it under numbered names.
bool makeFolder(const QString &folder, int count)
{
    const QString first = folder + QStringLiteral("/IMG_1.jpg");
    if (!picturegen::photoLike(160, 120, 7, 12).save(first, "JPEG", 85))
        return false;
    const QByteArray from = QFile::encodeName(first);
    for (int i = 2; i <= count; ++i) {
        const QByteArray to = QFile::encodeName(folder + QStringLiteral("/IMG_%1.jpg").arg(i));
        if (::link(from.constData(), to.constData()) != 0)
            return false;
    }
    return true;
}

Run openWindow(const QString &folder, int count)
{
    QElapsedTimer clock;
    clock.start();
    testing::HarnessOptions options;
    options.settle = false;
    testing::MainWindowHarness h(folder, options);
    bool painted = false;
    Run run;
    h.form.show();
    while (!painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        painted = h.form.windowHandle() && h.form.windowHandle()->isExposed();
    }
    QCoreApplication::processEvents(); // the first paint
    run.shown = clock.nsecsElapsed() / 1e6;

    QElapsedTimer tick;
    tick.start();
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        run.stall = std::max(run.stall, tick.nsecsElapsed() / 1e6 - 5);
        tick.restart();
    });
    probe.start();
    while (count > 0 && h.form.lastThumbnail() < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents(); // the grid laid out and painted with its rows
    run.listed = clock.nsecsElapsed() / 1e6;
    const double before = run.stall;
    run.stall = 0;
    QElapsedTimer second;
    second.start();
    while (count > 0 && second.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    run.fillingStall = run.stall;
    run.stall = before;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
    QApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {20000, 50000};

    QTemporaryDir empty;
    openWindow(empty.path(), 0); // fonts and styles loaded once, as in a started program
    std::vector<double> reference;
    for (int r = 0; r < kRuns; ++r)
        reference.push_back(openWindow(empty.path(), 0).shown);
    const double emptyMs = median(reference);
    std::printf("window over an empty folder: median %.1f ms\n", emptyMs);

    bool ok = true;
    for (int count : counts) {
        QTemporaryDir dir;
        if (!makeFolder(dir.path(), count)) {
            std::fprintf(
                stderr, "bench_window: cannot write %d photos into %s\n", count, qPrintable(dir.path()));
            return 1;
        }
        QElapsedTimer sortClock;
        sortClock.start();
        bool listedOk = false;
        listPictureFiles(dir.path(), &listedOk);
        const double sortMs = sortClock.nsecsElapsed() / 1e6;
        std::vector<double> shown, listed, stall, filling;
        for (int r = 0; r < kRuns; ++r) {
            const Run run = openWindow(dir.path(), count);
            shown.push_back(run.shown);
            listed.push_back(run.listed);
            stall.push_back(run.stall);
            filling.push_back(run.fillingStall);
        }
        const double s = median(shown);
        const bool good = s <= kGoalMs;
        ok &= good;
        std::printf(
            "window at %d photos: median %.1f ms (%.2f x the empty folder's) -- %s (goal <= %.0f ms)\n",
            count, s, s / emptyMs, good ? "OK" : "FAILED", kGoalMs);
        std::printf("  listing and sorting the folder, off the window's thread: %.1f ms\n", sortMs);
        std::printf("  rows in the grid: median %.1f ms; longest event-loop stall until then %.1f ms\n",
            median(listed), median(stall));
        std::printf("  longest event-loop stall in the next second, as thumbnails come: median %.1f ms\n",
            median(filling));
    }
    return ok ? 0 : 1;
}
