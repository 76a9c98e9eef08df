// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "app/printcommandline.h"
#include "app/quietqtmessages.h"
#include "app/rendercommand.h"
#include "app/textcommands.h"
#include "app/wallpapercommandline.h"

#include <ostream>

namespace solnea {

std::optional<int> runCommandLine(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour)
{
    if (const auto status = runTextCommand(args, out, err, colour))
        return status;
    if (args.empty())
        return std::nullopt;
    const std::string &command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const QuietQtMessages quiet;
    if (command == "render")
        return finishOutput(out, err, runRenderCommand(rest, out, err));
    if (command == "print")
        return finishOutput(out, err, runPrintCommand(rest, out, err));
    if (command == "wallpaper")
        return finishOutput(out, err, runWallpaperCommand(rest, out, err));
    return std::nullopt;
}

} // namespace solnea
