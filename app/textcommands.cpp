// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/textcommands.h"

#include "app/calendarcommands.h"
#include "app/commandhelp.h"
#include "app/commandwords.h"
#include "app/exitstatus.h"
#include "app/textout.h"
#include "app/textoutstream.h"
#include "events/eventfilelocation.h"
#include "platform/systemreason.h"

#include <cerrno>
#include <ctime>
#include <ostream>

namespace solnea {

namespace {

// Runs the commands that answer in plain text and turns their result into an exit status. The
// runTextCommand overloads form a chain: raw arguments get today's date, are read into words, then
// run against TextOut buffers whose text is copied to the ostreams at the end. The last overload
// alone chooses the command, and its nullopt travels back up unchanged so that the caller can go
// on to another part. A command's success counts only after its output has been flushed.
int writeText(TextOut &out, TextOut &err, const std::string &text)
{
    out << text;
    return finishOutput(out, err, ExitSuccess);
}

// A failed write has already left its reason in errno; only a good one gets a fresh one.
template<class Out, class Err> int finishWriting(Out &out, Err &err, int status)
{
    if (out) {
        errno = 0;
        out.flush();
    }
    // A command that has already failed keeps its own status, even when its output broke as well.
    if (out || status != ExitSuccess)
        return status;
    // Copied before anything is written to err, since that write may change errno.
    const int reason = errno;
    err << "solnea: 標準出力に書き込めません";
    if (reason != 0)
        err << "（" << japaneseReason(reason) << "）";
    err << '\n';
    return ExitFailure;
}

} // namespace

int finishOutput(TextOut &out, TextOut &err, int status)
{
    return finishWriting(out, err, status);
}

int finishOutput(std::ostream &out, std::ostream &err, int status)
{
    return finishWriting(out, err, status);
}

bool wantsColour(bool terminal, const char *noColor)
{
    // An empty NO_COLOR counts like an unset one: a terminal with "" still gets colour, with "1"
    // it does not.
    return terminal && (noColor == nullptr || noColor[0] == '\0');
}

void setToday(TextEnvironment &environment)
{
    const std::time_t now = std::time(nullptr);
    struct tm local {
    };
    if (localtime_r(&now, &local)) {
        // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 become January 2025. If the
        // conversion fails, the fields keep what they held.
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
        // The lambda holds a reference, so environment must outlive the returned context. When the
        // loader gives no part it returns true, the same as notes added successfully.
        context.addEvents = [&environment](std::span<MonthNotes> months, TextOut &err) {
            TextOutStream errStream(err);
            EventsPart *part = environment.events(errStream);
            return !part || part->addNotes(environment.eventsPath, months, errStream);
        };
    }
    return context;
}

// The events part reads its subcommand's words itself: they go to it as the table read them.
std::vector<std::string> eventsWords(const CommandWords &words)
{
    const CommandEntry &table = *findCommand("events");
    std::vector<std::string> args;
    if (!words.operands.empty())
        args.push_back(words.operands.front());
    // Rebuilds the order subcommand, options, "--", other operands. An option that takes no value
    // goes as its name alone, otherwise its unused value would arrive as one more word.
    for (const auto &[name, value] : words.options) {
        args.push_back(name);
        if (findOption(table, name)->value != OptionValue::None)
            args.push_back(value);
    }
    if (words.operands.size() > 1) {
        // By convention ends the options, so that a file name starting with a dash is still read
        // as an operand.
        args.emplace_back("--");
        args.insert(args.end(), words.operands.begin() + 1, words.operands.end());
    }
    return args;
}

} // namespace

std::optional<int> runTextCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
    const TextEnvironment &environment)
{
    return runTextCommand(readCommandLine(args), out, err, environment);
}

std::optional<int> runTextCommand(
    const CommandWords &words, std::ostream &out, std::ostream &err, const TextEnvironment &environment)
{
    // What the command writes, kept and handed on; the ostreams' own state decides the end.
    TextOut keptOut, keptErr;
    const std::optional<int> status = runTextCommand(words, keptOut, keptErr, environment);
    out << keptOut.text();
    err << keptErr.text();
    // The inner call has finished only the kept buffers. The real stream can still fail, so the
    // status is settled again against out; with nullopt nothing is flushed here, as another part
    // takes over.
    return status ? std::optional<int>(finishOutput(out, err, *status)) : std::nullopt;
}

std::optional<int> runTextCommand(
    const CommandWords &words, TextOut &out, TextOut &err, const TextEnvironment &environment)
{
    // Comes before the choice of part, so unusable words for a drawing command are refused here
    // too.
    if (!words.error.empty())
        return refuseUsage(err, words.command, words.error);
    if (words.action == WordsAction::Help)
        return writeText(
            out, err, words.command.empty() ? programHelpText() : *commandHelpText(words.command));
    if (words.action == WordsAction::Version)
        return writeText(out, err, versionText());
    const std::string &command = words.command;
    // A command that commandPart does not know counts as the window's and is handed on, not
    // refused.
    if (commandPart(command).value_or(CommandPart::Window) != CommandPart::Text)
        return std::nullopt;
    if (command == "cal")
        return finishOutput(out, err, runCalCommand(words, out, err, calendarContext(environment)));
    if (command == "holidays")
        return finishOutput(out, err, runHolidaysCommand(words, out, err));
    if (command == "table")
        return finishOutput(out, err, runTableCommand(words, out, err));
    if (command == "days")
        return finishOutput(out, err, runDaysCommand(words, out, err, calendarContext(environment)));
    // The events' options belong to add, subscribe, subscription and refresh: elsewhere one would
    // be read as a year or a file.
    const std::string sub = words.operands.empty() ? std::string() : words.operands.front();
    if (!words.options.empty() && sub != "add" && sub != "subscribe" && sub != "subscription"
        && sub != "refresh")
        return refuseUsage(err, command,
            words.options.front().first + " は events add、subscribe、subscription、refresh でだけ使えます");
    TextOutStream outStream(out), errStream(err);
    EventsPart *part = environment.events ? environment.events(errStream) : nullptr;
    if (!part) {
        // An existing loader was given errStream and came back with nothing; only the case without
        // a loader gets its message here.
        if (!environment.events)
            errStream << "solnea: 予定を扱う部分がありません\n";
        return ExitFailure;
    }
    const int status = part->runCommand(eventsWords(words), outStream, errStream);
    // Both adapters are flushed first, so that finishOutput judges out with all of the command's
    // text in it.
    outStream.flush();
    errStream.flush();
    return finishOutput(out, err, status);
}

} // namespace solnea
