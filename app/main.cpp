// SPDX-License-Identifier: GPL-3.0-or-later
// The solnea executable links only the calendar engine, so cal, holidays, table and days start as
// fast as any small tool. Everything that draws loads the Qt part first; the user's events load
// the libical part, only when there are any.
#include "app/commandwords.h"
#include "app/eventspartloader.h"
#include "app/qtpartloader.h"
#include "app/textcommands.h"
#include "events/eventfilelocation.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    solnea::TextEnvironment environment;
    environment.colour = solnea::wantsColour(isatty(STDOUT_FILENO) == 1, std::getenv("NO_COLOR"));
    solnea::setToday(environment);
    environment.eventsPath = solnea::eventsFilePath();
    environment.events = solnea::eventsPartLoader();
    // Read once: the Qt part takes the words as they are.
    const solnea::CommandWords words = solnea::readCommandLine(args);
    if (const auto status = solnea::runTextCommand(words, std::cout, std::cerr, environment))
        return *status;
    return solnea::runQtPart(argc, argv, words, std::cerr);
}
