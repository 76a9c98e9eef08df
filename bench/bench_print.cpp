// SPDX-License-Identifier: GPL-3.0-or-later
// From the press of 印刷 to the job handed to CUPS, with a 24-megapixel picture, both layouts;
// and the size of the same page written as a PDF.
#include "bench/finishingtime.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/recordingmessagesink.h"
#include "tools/picturegen/testpictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace solnea;

namespace {

// Builds a new window for each press, so that opening it, loading the picture and switching the
// layout happen before the timer starts. The factory alone decides where the page goes, which lets
// the same steps serve the PDF and the printer.
double pressPrint(PrinterFactory &printers, const QString &folder, bool year, RecordingMessageSink &messages)
{
    // The window gets the factory by address, so the factory must outlive this harness; main's
    // objects do.
    testing::MainWindowHarness h(folder, {QDate(2026, 5, 1), QSize(1920, 1080), false, &printers});
    MainWindow &form = h.form;
    form.chooseThumbnail(0);
    form.waitForChosenPicture();
    (year ? testing::control<QRadioButton>(form, "yearLayoutOption")
          : testing::control<QRadioButton>(form, "monthLayoutOption"))
        ->click();
    QElapsedTimer timer;
    timer.start();
    // The slot is called directly, and the time ends when it returns. Whatever a printer does with
    // the job after that is not in the figure.
    form.onPrintClicked();
    const double ms = timer.nsecsElapsed() / 1e6;
    // The harness and its sink end with this function, so the messages are copied out to the
    // caller first.
    messages.messages += h.messages.messages;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Saved once and used by both layouts and both targets, since the harness opens this same
    // folder each time.
    picturegen::photoLike(6000, 4000, 9, 20).save(dir.filePath("photo.jpg"), "JPEG", 90);

    for (const bool year : {true, false}) {
        const char *layout = year ? "year" : "month";
        RecordingMessageSink messages;
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(layout));
        PdfPrinter toPdf(pdf);
        const double pdfMs = pressPrint(toPdf, dir.path(), year, messages);
        // The size is in decimal megabytes: 15 MB here means 15,000,000 bytes.
        std::printf(
            "print, %s layout, to PDF: %.0f ms, %.1f MB (goal < 15 MB), of which finishing the PDF %.1f ms\n",
            layout, pdfMs, QFileInfo(pdf).size() / 1e6, bench::finishingMs(pdf, 5));
        // Without a default printer only the CUPS half is left out; the PDF line above is already
        // printed, and the loop goes on to the next layout.
        if (QPrinterInfo::defaultPrinter().isNull()) {
            std::printf(
                "print, %s layout, to CUPS: no default printer (tools/cups-test-printer.sh start)\n", layout);
            continue;
        }
        SystemPrinters cups;
        const double cupsMs = pressPrint(cups, dir.path(), year, messages);
        std::printf("print, %s layout, press to job handed to CUPS: %.0f ms (goal < 1000 ms)%s\n", layout,
            cupsMs, messages.messages.isEmpty() ? "" : " -- the printer refused the job");
    }
    return 0;
}
