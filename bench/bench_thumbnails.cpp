// The thumbnail rebuild on a folder of large photos: wall time and the process's peak memory.
// Usage: bench_thumbnails FOLDER   (bench/thumbnails.sh makes the folder and runs the comparison)
#include "mainwindowharness.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <sys/resource.h>

using namespace solnea;

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);

    QElapsedTimer timer;
    timer.start();
    const testing::MainWindowHarness h(folder); // its start-up runs one rebuild of the program folder
    const double seconds = timer.nsecsElapsed() / 1e9;

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rebuild: %d thumbnails in %.3f s, peak memory %.1f MiB\n", h.form.lastThumbnail() + 1,
        seconds, usage.ru_maxrss / 1024.0);
    return 0;
}
