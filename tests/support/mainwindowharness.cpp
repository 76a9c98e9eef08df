// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/mainwindowharness.h"

#include <QCoreApplication>

namespace solnea::testing {

// Builds a main window from the harness's own test services, replacing each one for which options
// names another, then loads the start state. The window receives references to these members, so
// it must stay declared last: it is then constructed after them and destroyed before them. Objects
// passed in options are not owned here.
MainWindowHarness::MainWindowHarness(const QString &folder, const HarnessOptions &options)
    : clock(options.today)
    , programFolder(folder)
    , volumes(QList<Volume> {{QStringLiteral("/"), QStringLiteral("/")},
          {QStringLiteral("missing"), QStringLiteral("/nonexistent-volume")}})
    , fixedScreen(ScreenMetrics::ofPixels(options.screen.width(), options.screen.height()))
    , form({clock, programFolder, options.decoder ? *options.decoder : decoder, volumes,
          options.primaryScreen ? static_cast<const ScreenSource &>(primaryScreen) : fixedScreen,
          options.printers ? *options.printers : systemPrinters, messages, preview,
          options.thumbnailCache ? *options.thumbnailCache : thumbnailCache,
          options.memory ? *options.memory : memory, options.settings, &saveDialog, options.wallpaper,
          options.early, &unsavedQuestion, options.printChoice ? options.printChoice : &printChoice,
          options.http})
{
    form.loadStartState();
    if (options.settle)
        settle();
}

void MainWindowHarness::settle()
{
    // Events are processed while waiting, so the window keeps working on this thread. There is no
    // deadline: loading that never ends keeps this from returning.
    while (form.thumbnailsLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    form.waitForChosenPicture();
}

} // namespace solnea::testing
