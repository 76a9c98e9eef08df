// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/textcommands.h"

#include "app/calendarcommands.h"
#include "app/commandhelp.h"
#include "app/exitstatus.h"
#include "events/eventfilelocation.h"
#include "platform/systemreason.h"
#include "version.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <ostream>
#include <sys/stat.h>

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

void setToday(TextEnvironment &environment)
{
    const std::time_t now = std::time(nullptr);
    struct tm local {
    };
    if (localtime_r(&now, &local)) {
        environment.todayYear = local.tm_year + 1900;
        environment.todayMonth = local.tm_mon + 1;
        environment.todayDay = local.tm_mday;
    }
}

std::optional<int> runTextCommand(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour)
{
    TextEnvironment environment;
    environment.colour = colour;
    setToday(environment);
    return runTextCommand(args, out, err, environment);
}

namespace {

CalendarContext calendarContext(const TextEnvironment &environment)
{
    CalendarContext context;
    context.colour = environment.colour;
    context.todayYear = environment.todayYear;
    context.todayMonth = environment.todayMonth;
    context.todayDay = environment.todayDay;
    // Only an existing events file costs loading libical.
    if (environment.events && eventsFileExists(environment.eventsPath)) {
        context.addEvents = [&environment](std::span<MonthNotes> months, std::ostream &err) {
            EventsPart *part = environment.events(err);
            return !part || part->addNotes(environment.eventsPath, months, err);
        };
    }
    return context;
}

} // namespace

std::optional<int> runTextCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
    const TextEnvironment &environment)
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
    if (part) {
        // Help may end a half-written command; after "--" the word is the user's data.
        const auto end = std::find(rest.begin(), rest.end(), std::string("--"));
        const auto help = std::find_if(rest.begin(), end, isHelpWord);
        if (help != end) {
            if (help + 1 != rest.end()) {
                err << "solnea: " << *help << " の後に引数は要りません: " << *(help + 1) << '\n';
                return ExitBadUsage;
            }
            return writeText(out, err, *commandHelpText(command));
        }
    }
    if (part == CommandPart::Drawing)
        return std::nullopt;
    if (command == "cal")
        return finishOutput(out, err, runCalCommand(rest, out, err, calendarContext(environment)));
    if (command == "holidays")
        return finishOutput(out, err, runHolidaysCommand(rest, out, err));
    if (command == "table")
        return finishOutput(out, err, runTableCommand(rest, out, err));
    if (command == "days")
        return finishOutput(out, err, runDaysCommand(rest, out, err, calendarContext(environment)));
    if (command == "events") {
        EventsPart *part = environment.events ? environment.events(err) : nullptr;
        if (!part) {
            if (!environment.events)
                err << "solnea: 予定を扱う部分がありません\n";
            return ExitFailure;
        }
        return finishOutput(out, err, part->runCommand(rest, out, err));
    }
    // Qt's own options and a picture go to the window program.
    if (command.front() == '-' || namesPicture(command))
        return std::nullopt;
    err << "solnea: 不明なコマンドです: " << command << "（solnea --help で使い方を表示）\n";
    return ExitBadUsage;
}

} // namespace solnea
