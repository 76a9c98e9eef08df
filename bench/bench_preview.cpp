// From the click on プレビュー to the painted preview window, with a 24-megapixel picture chosen.
#include "clock.h"
#include "form1.h"
#include "form2.h"
#include "messagesink.h"
#include "picturedecoder.h"
#include "previewwindowslot.h"
#include "programfolder.h"
#include "programstate.h"
#include "qtprinter.h"
#include "screenmetrics.h"
#include "testpictures.h"
#include "volumes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace solnea;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    picturegen::photoLike(6000, 4000, 5, 20).save(dir.filePath("photo.jpg"), "JPEG", 90);

    const FixedClock clock(QDate(2026, 5, 1));
    const FixedFolder folder(dir.path());
    const QtPictureDecoder decoder;
    const FixedVolumes volumes(QList<Volume>{{QStringLiteral("/"), QStringLiteral("/")}});
    const FixedScreen screen(ScreenMetrics::ofPixels(1920, 1080));
    SystemPrinters printers;
    RecordingMessageSink messages;
    PreviewWindowSlot preview;
    ProgramState state;
    Form1 form({clock, folder, decoder, volumes, screen, printers, messages, preview, state});
    form.Form1_Load();
    form.Image1_Click(0);

    for (const bool year : {true, false}) {
        (year ? form.Option1 : form.Option2)->click();
        std::vector<double> runs;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer timer;
            QTimer::singleShot(0, [&] {
                Form2 *f = preview.existing();
                f->repaint(); // the whole window painted, synchronously
                runs.push_back(timer.nsecsElapsed() / 1e6);
                f->close();
            });
            timer.start();
            form.cmdpre->click();
        }
        std::sort(runs.begin(), runs.end());
        std::printf("preview, %s layout, 24 MP picture: median %.1f ms, best %.1f ms (goal < 100 ms)\n",
                    year ? "year" : "month", runs[runs.size() / 2], runs.front());
    }
    return 0;
}
