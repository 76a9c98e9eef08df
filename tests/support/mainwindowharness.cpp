#include "mainwindowharness.h"

namespace solnea::testing {

MainWindowHarness::MainWindowHarness(const QString &folder, const HarnessOptions &options)
    : clock(options.today)
    , programFolder(folder)
    , volumes(QList<Volume> {{QStringLiteral("/"), QStringLiteral("/")},
          {QStringLiteral("missing"), QStringLiteral("/nonexistent-volume")}})
    , fixedScreen(ScreenMetrics::ofPixels(options.screen.width(), options.screen.height()))
    , form({clock, programFolder, decoder, volumes,
          options.primaryScreen ? static_cast<const ScreenSource &>(primaryScreen) : fixedScreen,
          options.printers ? *options.printers : systemPrinters, messages, preview, state, options.settings,
          &saveDialog})
{
    form.loadStartState();
}

} // namespace solnea::testing
