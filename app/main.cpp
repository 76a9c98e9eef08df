#include "commandline.h"
#include "windowprogram.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto code = solnea::runCommandLine(args, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1))
        return *code;
    return solnea::runWindowProgram(argc, argv);
}
