// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the Qt part that the solnea executable loads: the drawing commands, else the window.
#include "app/commandline.h"
#include "app/commandwords.h"
#include "app/windowprogram.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>
#include <iostream>

namespace {

// The program's own Qt plugins (HEIC/HEIF and AVIF) are in a folder below this library, so every
// picture reader, in the window and in the commands, finds them without a system-wide install.
void addOwnPluginFolder()
{
    Dl_info info {};
    if (::dladdr(reinterpret_cast<void *>(&addOwnPluginFolder), &info) == 0 || !info.dli_fname)
        return;
    const QString folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    QCoreApplication::addLibraryPath(folder + QStringLiteral("/" SOLNEA_PLUGIN_SUBDIR));
}

} // namespace

// words: the command line as the executable read it; argv still holds Qt's options for Qt.
extern "C" __attribute__((visibility("default"))) int solneaQtMain(
    int *argc, char **argv, const solnea::CommandWords *words)
{
    addOwnPluginFolder();
    if (const auto status = solnea::runDrawingCommand(*words, std::cout, std::cerr))
        return *status;
    return solnea::runWindowProgram(*argc, argv, words->operands);
}
