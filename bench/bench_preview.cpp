// SPDX-License-Identifier: GPL-3.0-or-later
// From the click on プレビュー to the painted preview window, with a 24-megapixel picture chosen.
#include "preview/previewwindow.h"
#include "tests/support/mainwindowharness.h"
#include "tools/picturegen/testpictures.h"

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
    // Must precede the QApplication, which reads it to choose the platform; no display is then
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    picturegen::photoLike(6000, 4000, 5, 20).save(dir.filePath("photo.jpg"), "JPEG", 90);

    testing::MainWindowHarness h(dir.path(), {QDate(2026, 5, 1), QSize(1920, 1080)});
    MainWindow &form = h.form;
    PreviewWindowSlot &preview = h.preview;
    form.chooseThumbnail(0);
    // Loading the 6000 x 4000 picture ends here, so it stays out of the timed part.
    form.waitForChosenPicture();

    for (const bool year : {true, false}) {
        (year ? testing::control<QRadioButton>(form, "yearLayoutOption")
              : testing::control<QRadioButton>(form, "monthLayoutOption"))
            ->click();
        std::vector<double> runs;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer timer;
            // Queued before the click, to fire once the event loop runs. The lambda holds
            // references to timer and runs, and timer lives for one pass only, so it has to run
            // before the click returns.
            QTimer::singleShot(0, [&] {
                PreviewWindow *f = preview.existing();
                f->repaint(); // the whole window painted, synchronously
                f->renderInnerArea(); // the page drawn, should no paint event have come yet
                // Taken before close(), so closing the window is not counted.
                runs.push_back(timer.nsecsElapsed() / 1e6);
                f->close();
            });
            timer.start();
            testing::control<QPushButton>(form, "previewButton")->click();
        }
        // Sorted, the seven runs have their median at index 7 / 2 = 3 and the best at the front.
        std::sort(runs.begin(), runs.end());
        std::printf("preview, %s layout, 24 MP picture: median %.1f ms, best %.1f ms (goal < 100 ms)\n",
            year ? "year" : "month", runs[runs.size() / 2], runs.front());
    }
    return 0;
}
