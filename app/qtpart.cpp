// The entry of the Qt part that the solnea executable loads: the drawing commands, else the window.
#include "commandline.h"
#include "textcommands.h"
#include "windowprogram.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int solneaQtMain(int *argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + *argc);
    const bool colour = solnea::wantsColour(isatty(STDOUT_FILENO) == 1, std::getenv("NO_COLOR"));
    if (const auto status = solnea::runCommandLine(args, std::cout, std::cerr, colour))
        return *status;
    return solnea::runWindowProgram(*argc, argv);
}
