// SPDX-License-Identifier: GPL-3.0-or-later
// The solnea executable links only the calendar engine, so cal, holidays, table and days start as
// fast as any small tool. Everything that draws loads the Qt part first; the user's events load
// the libical part, only when there are any.
#include "app/commandwords.h"
#include "app/eventspartloader.h"
#include "app/qtpartloader.h"
#include "app/textcommands.h"
#include "app/textout.h"
#include "app/textoutstream.h"
#include "events/eventfilelocation.h"

#include <cstdlib>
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
    // No iostreams on the way of the text commands: their set-up costs more than cal itself.
    solnea::TextOut out(STDOUT_FILENO);
    solnea::TextOut err(STDERR_FILENO, true);
    err.tie(&out);
    if (const auto status = solnea::runTextCommand(words, out, err, environment))
        return *status;
    solnea::TextOutStream errStream(err);
    return solnea::runQtPart(argc, argv, words, errStream);
}
