// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnail grid on the benchmark folders, in the window as the user meets it: time to the
// window, to the first screenful and to the last thumbnail painted, the event loop's longest
// stall meanwhile, peak and idle memory. Thumbnails go through the real shared cache under
// $XDG_CACHE_HOME, so a first run is cold and a second warm.
// Usage: bench_thumbnails grid FOLDER          (bench/thumbnails.sh runs it beside vipsthumbnail)
//        bench_thumbnails choose FOLDER        the first picture chosen until it is ready
//        bench_thumbnails bombs FOLDER         writes 30 BMPs of 118 bytes that claim 15000 x 15000
//        bench_thumbnails retag CACHE          rewrites the entries under CACHE/thumbnails as another
//                                              thumbnailer writes them (MTime with a fraction)
#include "platform/freedesktopthumbnailcache.h"
#include "platform/memoryrelease.h"
#include "tests/support/mainwindowharness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace solnea;

namespace {

double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

bool firstScreenfulReady(const MainWindow &form)
{
    if (form.lastThumbnail() < 0)
        return !form.thumbnailsLoading(); // until the folder is listed, there are no rows
    const int shown = std::min(form.lastThumbnail() + 1, 30);
    for (int k = 0; k < shown; ++k) {
        if (form.pictures().thumbnail(k).isNull())
            return false;
    }
    return true;
}

int grid(const QString &folder, const QElapsedTimer &sinceStart)
{
    FreedesktopThumbnailCache cache;
    AllocatorMemoryRelease memory;
    testing::HarnessOptions options;
    options.settle = false;
    options.thumbnailCache = &cache;
    options.memory = &memory;
    testing::MainWindowHarness h(folder, options);
    h.form.show();
    QCoreApplication::processEvents();
    const double shown = sinceStart.nsecsElapsed() / 1e6;

    // The longest a queued event waited while thumbnails were read.
    QElapsedTimer tick;
    tick.start();
    double worstStall = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        worstStall = std::max(worstStall, tick.nsecsElapsed() / 1e6 - 5);
        tick.restart();
    });
    probe.start();

    double firstScreenful = -1;
    while (h.form.thumbnailsLoading()) {
        // Blocks until the next event (the probe comes every 5 ms); with a time limit it would spin.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (firstScreenful < 0 && firstScreenfulReady(h.form))
            firstScreenful = sinceStart.nsecsElapsed() / 1e6;
    }
    testing::grid(h.form)->viewport()->repaint();
    const double last = sinceStart.nsecsElapsed() / 1e6;
    cache.waitForWrites();
    const double lastEntry = sinceStart.nsecsElapsed() / 1e6;
    if (firstScreenful < 0)
        firstScreenful = last;
    probe.stop();
    const double peak = peakMiB();
    QCoreApplication::processEvents();
    std::printf("thumbnails %d\n", h.form.lastThumbnail() + 1);
    std::printf("window shown ms %.1f\n", shown);
    std::printf("first screenful ms %.1f\n", firstScreenful);
    std::printf("last thumbnail painted ms %.1f\n", last);
    std::printf("last cache entry ms %.1f\n", lastEntry);
    std::printf("rebuild ms %.1f\n", last - shown);
    std::printf("longest event-loop stall ms %.1f\n", worstStall);
    std::printf("peak memory MiB %.1f\n", peak);
    std::printf("idle memory MiB %.1f\n", residentMiB());
    qint64 pixels = 0;
    for (int k = 0; k <= h.form.lastThumbnail(); ++k)
        pixels += h.form.pictures().thumbnail(k).sizeInBytes();
    std::printf("thumbnail pixels MiB %.1f\n", pixels / double(1 << 20));
    return 0;
}

int choose(const QString &folder)
{
    testing::MainWindowHarness h(folder, {QDate(2026, 5, 1), QSize(1920, 1080)});
    const double before = peakMiB();
    QElapsedTimer timer;
    timer.start();
    h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
    while (h.form.chosenPictureLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("picture ready ms %.1f\n", ms);
    std::printf("peak memory MiB %.1f (before the click %.1f)\n", peakMiB(), before);
    return h.messages.messages.isEmpty() ? 0 : 1;
}

int bombs(const QString &folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < 30; ++i) {
        QByteArray bmp(118, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        qToLittleEndian<quint32>(118, bmp.data() + 2);
        qToLittleEndian<quint32>(54, bmp.data() + 10);
        qToLittleEndian<quint32>(40, bmp.data() + 14);
        qToLittleEndian<qint32>(15000, bmp.data() + 18);
        qToLittleEndian<qint32>(-15000, bmp.data() + 22); // rows top down
        qToLittleEndian<quint16>(1, bmp.data() + 26);
        qToLittleEndian<quint16>(24, bmp.data() + 28);
        bmp.replace(54, 64, QByteArray(64, '\x80')); // 64 bytes of rows where 675 MB are claimed
        QFile file(QDir(folder).filePath(QStringLiteral("bomb%1.bmp").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size())
            return 1;
    }
    return 0;
}

int retag(const QString &cacheHome)
{
    int count = 0;
    for (const char *size : {"normal", "large"}) {
        const QDir dir(cacheHome + QStringLiteral("/thumbnails/") + QLatin1String(size));
        for (const QString &name : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
            QImage entry(dir.filePath(name));
            if (entry.isNull())
                continue;
            entry.setText(
                QStringLiteral("Thumb::MTime"), entry.text(QStringLiteral("Thumb::MTime")) + ".103737");
            entry.setText(QStringLiteral("Software"), QStringLiteral("Tumbler"));
            count += entry.save(dir.filePath(name), "PNG") ? 1 : 0;
        }
    }
    std::printf("retagged %d\n", count);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    const std::string mode = argc >= 3 ? argv[1] : "";
    if (mode != "grid" && mode != "choose" && mode != "bombs" && mode != "retag") {
        std::fprintf(stderr, "usage: %s grid|choose|bombs|retag FOLDER\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (mode == "bombs")
        return bombs(folder);
    if (mode == "retag")
        return retag(folder);
    return mode == "grid" ? grid(folder, sinceStart) : choose(folder);
}
