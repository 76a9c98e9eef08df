#include "textcommands.h"

#include "calendarcommands.h"
#include "commandhelp.h"
#include "exitstatus.h"
#include "systemreason.h"

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <sys/stat.h>

#ifndef SOLNEA_VERSION
#define SOLNEA_VERSION "0"
#endif

namespace solnea {

namespace {

bool isHelpWord(const std::string &word)
{
    return word == "--help" || word == "-h";
}

// Commands are plain words; a picture for the window has a name ending or a folder, or exists.
bool namesPicture(const std::string &word)
{
    struct stat info {
    };
    return word.find_first_of("./") != std::string::npos || ::stat(word.c_str(), &info) == 0;
}

int writeText(std::ostream &out, std::ostream &err, const std::string &text)
{
    out << text;
    return finishOutput(out, err, ExitSuccess);
}

} // namespace

int finishOutput(std::ostream &out, std::ostream &err, int status)
{
    // A failed write has already left its reason in errno; only a good stream gets a fresh one.
    if (out) {
        errno = 0;
        out.flush();
    }
    if (out || status != ExitSuccess)
        return status;
    const int reason = errno;
    err << "solnea: 標準出力に書き込めません";
    if (reason != 0)
        err << "（" << japaneseReason(reason) << "）";
    err << '\n';
    return ExitFailure;
}

bool wantsColour(bool terminal, const char *noColor)
{
    return terminal && (noColor == nullptr || noColor[0] == '\0');
}

std::optional<int> runTextCommand(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour)
{
    if (args.empty())
        return std::nullopt;
    const std::string &command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (isHelpWord(command) || command == "help") {
        if (rest.size() > 1) {
            err << "solnea: 引数が多すぎます: " << rest[1] << "（solnea --help で使い方を表示）\n";
            return ExitBadUsage;
        }
        if (rest.empty())
            return writeText(out, err, programHelpText());
        if (const auto text = commandHelpText(rest.front()))
            return writeText(out, err, *text);
        err << "solnea: 不明なコマンドです: " << rest.front() << "（solnea --help で使い方を表示）\n";
        return ExitBadUsage;
    }
    if (command == "--version") {
        if (!rest.empty()) {
            err << "solnea: --version の後に引数は要りません: " << rest.front() << '\n';
            return ExitBadUsage;
        }
        return writeText(out, err, "solnea " SOLNEA_VERSION "\n");
    }

    const auto part = commandPart(command);
    if (part && std::any_of(rest.begin(), rest.end(), isHelpWord))
        return writeText(out, err, *commandHelpText(command));
    if (part == CommandPart::Drawing)
        return std::nullopt;
    if (command == "cal")
        return finishOutput(out, err, runCalCommand(rest, out, err, colour));
    if (command == "holidays")
        return finishOutput(out, err, runHolidaysCommand(rest, out, err));
    if (command == "table")
        return finishOutput(out, err, runTableCommand(rest, out, err));
    if (command == "days")
        return finishOutput(out, err, runDaysCommand(rest, out, err));
    // Qt's own options and a picture go to the window program.
    if (command.front() == '-' || namesPicture(command))
        return std::nullopt;
    err << "solnea: 不明なコマンドです: " << command << "（solnea --help で使い方を表示）\n";
    return ExitBadUsage;
}

} // namespace solnea
