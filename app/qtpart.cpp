// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the Qt part that the solnea executable loads: the drawing commands, else the window.
#include "app/commandline.h"
#include "app/textcommands.h"
#include "app/windowprogram.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdlib>
#include <dlfcn.h>
#include <iostream>
#include <unistd.h>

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

extern "C" __attribute__((visibility("default"))) int solneaQtMain(int *argc, char **argv)
{
    addOwnPluginFolder();
    const std::vector<std::string> args(argv + 1, argv + *argc);
    const bool colour = solnea::wantsColour(isatty(STDOUT_FILENO) == 1, std::getenv("NO_COLOR"));
    if (const auto status = solnea::runCommandLine(args, std::cout, std::cerr, colour))
        return *status;
    return solnea::runWindowProgram(*argc, argv);
}
