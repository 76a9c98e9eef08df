// The thumbnail rebuild on a folder of large photos: wall time and the process's peak memory.
// Usage: bench_thumbnails FOLDER   (bench/thumbnails.sh makes the folder and runs the comparison)
#include "clock.h"
#include "form1.h"
#include "messagesink.h"
#include "picturedecoder.h"
#include "previewwindowslot.h"
#include "programfolder.h"
#include "programstate.h"
#include "qtprinter.h"
#include "screenmetrics.h"
#include "volumes.h"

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

    const FixedClock clock(QDate(2026, 5, 1));
    const FixedFolder programFolder(folder);
    const QtPictureDecoder decoder;
    const FixedVolumes volumes({{QStringLiteral("/"), QStringLiteral("/")}});
    const FixedScreen screen(ScreenMetrics::ofPixels(1024, 768));
    SystemPrinters printers;
    RecordingMessageSink messages;
    PreviewWindowSlot preview;
    ProgramState state;
    Form1 form({clock, programFolder, decoder, volumes, screen, printers, messages, preview, state});

    QElapsedTimer timer;
    timer.start();
    form.Form1_Load(); // one rebuild of the program folder
    const double seconds = timer.nsecsElapsed() / 1e9;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rebuild: %d thumbnails in %.3f s, peak memory %.1f MiB\n", form.thumbMax() + 1, seconds,
                usage.ru_maxrss / 1024.0);
    return 0;
}
