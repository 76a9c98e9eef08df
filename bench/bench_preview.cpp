// From the click on プレビュー to the painted preview window, with a 24-megapixel picture chosen.
#include "form2.h"
#include "mainwindowharness.h"
#include "testpictures.h"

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

    testing::MainWindowHarness h(dir.path(), {QDate(2026, 5, 1), QSize(1920, 1080)});
    Form1 &form = h.form;
    PreviewWindowSlot &preview = h.preview;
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
