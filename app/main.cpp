// The solnea executable links only the calendar engine, so cal, holidays, table and days start as
// fast as any small tool. Everything that draws loads the Qt part first.
#include "qtpartloader.h"
#include "textcommands.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool colour = solnea::wantsColour(isatty(STDOUT_FILENO) == 1, std::getenv("NO_COLOR"));
    if (const auto status = solnea::runTextCommand(args, std::cout, std::cerr, colour))
        return *status;
    return solnea::runQtPart(argc, argv, std::cerr);
}
