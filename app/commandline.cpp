// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "app/commandwords.h"
#include "app/printcommandline.h"
#include "app/quietqtmessages.h"
#include "app/rendercommand.h"
#include "app/textcommands.h"
#include "app/wallpapercommandline.h"

#include <ostream>

namespace solnea {

// Two stages share one reading of the words: the text commands see them first, and the drawing
// commands get them only when the first stage returns no status. The environment is filled before
// the text stage, the only one that receives it.
std::optional<int> runCommandLine(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour)
{
    TextEnvironment environment;
    environment.colour = colour;
    setToday(environment);
    const CommandWords words = readCommandLine(args);
    if (const auto status = runTextCommand(words, out, err, environment))
        return status;
    return runDrawingCommand(words, out, err);
}

std::optional<int> runDrawingCommand(const CommandWords &words, std::ostream &out, std::ostream &err)
{
    const std::string &command = words.command;
    // Lives until the function returns, so it covers the command's run and finishOutput as well.
    const QuietQtMessages quiet;
    if (command == "render")
        return finishOutput(out, err, runRenderCommand(words, out, err));
    if (command == "print")
        return finishOutput(out, err, runPrintCommand(words, out, err));
    if (command == "wallpaper")
        return finishOutput(out, err, runWallpaperCommand(words, out, err));
    return std::nullopt;
}

} // namespace solnea
