#include "commandline.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto code = solnea::runCommandLine(args, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1);
    if (code)
        return *code;
    std::cerr << "solnea: ウィンドウ版はまだ組み込まれていません（solnea --help を参照）\n";
    return 1;
}
