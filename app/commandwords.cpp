// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandwords.h"

#include "app/textout.h"

#include "app/commandhelp.h"
#include "app/exitstatus.h"
#include "app/windowarguments.h"

#include <algorithm>
#include <ostream>
#include <sys/stat.h>

namespace solnea {

namespace {

// Turns raw arguments into one CommandWords. readCommandLine picks a table entry by the first
// word, and readCommandWords checks the words against that entry's options. Bad usage comes back
// as a new CommandWords holding just the command and the error, so a caller has to look at error
// before it uses options or operands. refuseUsage then prints such a message.
bool isNegativeNumber(std::string_view word)
{
    return word.size() > 1 && word[0] == '-'
        && std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Commands are plain words; a picture for the window has a name ending or a folder, or exists.
bool namesPicture(const std::string &word)
{
    struct stat info {
    };
    // The spelling is tested first, so the file system is asked only about a word without a dot or
    // a slash, such as a file named photo in the current folder.
    return word.find_first_of("./") != std::string::npos || ::stat(word.c_str(), &info) == 0;
}

std::vector<std::string_view> choicesOf(const OptionEntry &o)
{
    std::string_view list = o.choices.empty() ? o.valueName : o.choices;
    std::vector<std::string_view> choices;
    while (!list.empty()) {
        // Without a further bar, find gives npos and min turns it into the rest of the list.
        // "month|year" gives month with bar at 5, drops 6 characters, then gives year and ends.
        const std::size_t bar = std::min(list.find('|'), list.size());
        choices.push_back(list.substr(0, bar));
        list.remove_prefix(std::min(list.size(), bar + 1));
    }
    return choices;
}

// "month か year", "classic、legible か wall"
std::string choicesText(const std::vector<std::string_view> &choices)
{
    std::string text;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0)
            text += i + 1 == choices.size() ? " か " : "、";
        text += choices[i];
    }
    return text;
}

bool isHelpWord(const CommandEntry &command, const std::string &word)
{
    const OptionEntry *o = findOption(command, word);
    // Compares the name of the entry found, not the typed word, so a short form that the table
    // resolves to --help counts too.
    return o && (o->name == "--help" || o->name == "--version");
}

CommandWords refused(std::string command, std::string message)
{
    CommandWords w;
    w.command = std::move(command);
    w.error = std::move(message);
    return w;
}

// Short flags written together, -3m as -3 -m; empty when word is not such a cluster.
std::vector<const OptionEntry *> clusterOf(const CommandEntry &command, std::string_view word)
{
    std::vector<const OptionEntry *> flags;
    if (word.size() < 3 || word[0] != '-' || word[1] == '-')
        return {};
    for (char c : word.substr(1)) {
        const std::string one {'-', c};
        const OptionEntry *o = findOption(command, one);
        // One letter that is unknown, takes a value or asks for help rejects the whole cluster, so
        // no half of it is applied.
        if (!o || o->value != OptionValue::None || isHelpWord(command, one))
            return {};
        flags.push_back(o);
    }
    return flags;
}

// How many words from args[at] on are one of Qt's own options, which QApplication takes out:
// none, the option alone, or the option and its value. Qt takes them with one dash or two.
std::size_t qtOptionWords(const std::vector<std::string> &args, std::size_t at)
{
    std::string_view word = args[at];
    // The caller has already seen two characters and a leading dash, so one can be dropped without
    // a test.
    word.remove_prefix(word.starts_with("--") ? 2 : 1);
    const bool joined = word.find('=') != std::string_view::npos;
    switch (qtOption(word.substr(0, word.find('=')))) {
    case QtOption::WithValue:
        // A joined value is part of the same word. Otherwise the value is the next word, and min
        // keeps the count at 1 when the option comes last.
        return joined ? 1 : std::min<std::size_t>(2, args.size() - at);
    case QtOption::Flag:
        // A flag written with = is not claimed for Qt; the word goes on to the window's own table.
        return joined ? 0 : 1;
    case QtOption::None:
        break;
    }
    return 0;
}

} // namespace

bool CommandWords::has(std::string_view name) const
{
    return value(name) != nullptr;
}

const std::string *CommandWords::value(std::string_view name) const
{
    // Walking backwards meets the latest of repeated options first. A flag that was given yields a
    // pointer to an empty string, so test for null, not for emptiness. The pointer lasts only
    // while options is unchanged.
    const auto found = std::find_if(
        options.rbegin(), options.rend(), [name](const auto &option) { return option.first == name; });
    return found == options.rend() ? nullptr : &found->second;
}

CommandWords readCommandWords(const CommandEntry &command, const std::vector<std::string> &args)
{
    CommandWords w;
    w.command = std::string(command.name);
    const bool window = command.part == CommandPart::Window;
    // --help (and the window's --version) may end a half-written command, but only end it;
    // after "--" the word is the user's data.
    const auto end = std::find(args.begin(), args.end(), std::string("--"));
    const auto help
        = std::find_if(args.begin(), end, [&](const std::string &a) { return isHelpWord(command, a); });
    // This search runs before any other word is checked, so help wins over an unknown option in
    // front of it.
    if (help != end) {
        // Compared with args.end() and not end, so even a "--" after the help word is one word too
        // many.
        if (help + 1 != args.end())
            return refused(w.command, *help + " の後に引数は要りません: " + *(help + 1));
        w.action = findOption(command, *help)->name == "--help" ? WordsAction::Help : WordsAction::Version;
        return w;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        if (word == "--") {
            // These are left out of plainOperands, so that count is also the index where the words
            // after "--" begin.
            w.operands.insert(w.operands.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        }
        // An empty word and a lone "-" are operands too.
        if (word.size() < 2 || word[0] != '-') {
            w.operands.push_back(word);
            ++w.plainOperands;
            continue;
        }
        // Just words with two dashes are split, and at the first = only: --opt=a=b has the value
        // a=b.
        const bool joined = word.starts_with("--") && word.find('=') != std::string::npos;
        const std::string name = joined ? word.substr(0, word.find('=')) : word;
        // Qt is asked before the table, so a name known to both is left to Qt and not recorded
        // here. The loop adds one itself, so an option with its value, 2 words, adds 1.
        if (const std::size_t qt = window ? qtOptionWords(args, i) : 0) {
            i += qt - 1;
            continue;
        }
        const OptionEntry *option = findOption(command, name);
        if (!option) {
            // The table had its chance first, so -3 is an option where it is listed and a number
            // elsewhere. An unlisted -12 becomes an operand here before it could be read as a
            // cluster.
            if (isNegativeNumber(word)) {
                w.operands.push_back(word);
                ++w.plainOperands;
                continue;
            }
            const std::vector<const OptionEntry *> flags = clusterOf(command, word);
            if (flags.empty())
                return refused(w.command, "不明なオプション " + word);
            for (const OptionEntry *flag : flags)
                w.options.emplace_back(std::string(flag->name), std::string());
            continue;
        }
        // The table's name is stored whichever form was typed, so has and value need only that
        // one.
        const std::string optionName(option->name);
        if (option->value == OptionValue::None) {
            if (joined)
                return refused(w.command, optionName + " は値を取りません: " + word);
            w.options.emplace_back(optionName, std::string());
            continue;
        }
        if (!joined && i + 1 >= args.size())
            return refused(
                w.command, optionName + " の後に " + std::string(option->valueName) + " を指定してください");
        // The next word is taken as it stands, even with a leading dash, and ++i keeps the loop
        // from reading it again. --opt= gives an empty value.
        std::string value = joined ? word.substr(word.find('=') + 1) : args[++i];
        if (option->value == OptionValue::Choice) {
            const std::vector<std::string_view> choices = choicesOf(*option);
            if (std::find(choices.begin(), choices.end(), value) == choices.end())
                return refused(w.command, optionName + " は " + choicesText(choices) + " です: " + value);
        }
        w.options.emplace_back(optionName, std::move(value));
    }
    return w;
}

CommandWords readCommandLine(const std::vector<std::string> &args)
{
    const CommandEntry &window = *findCommand({});
    if (args.empty())
        return {};
    const std::string &first = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // The dashed forms are handled here only with exactly one word after them; alone or with more
    // words they go on to the checks below.
    if (first == "help" || ((first == "--help" || first == "-h") && rest.size() == 1)) {
        if (rest.size() > 1)
            return refused({}, "引数が多すぎます: " + rest[1]);
        CommandWords w;
        w.action = WordsAction::Help;
        if (rest.empty())
            return w;
        if (!commandPart(rest.front()))
            return refused({}, "不明なコマンド " + rest.front());
        w.command = rest.front();
        return w;
    }
    if (commandPart(first))
        return readCommandWords(*findCommand(first), rest);
    // A first word that has no dash and cannot be a picture is reported as a command, so a typing
    // mistake does not open the window.
    if (first.empty() || (first.front() != '-' && !namesPicture(first)))
        return refused({}, "不明なコマンド " + first);
    CommandWords w = readCommandWords(window, args);
    // Errors and help pass through unchanged. operands includes the words after "--", so the limit
    // of one picture holds for them as well.
    if (w.error.empty() && w.action == WordsAction::Run && w.operands.size() > 1)
        return refused({}, "ウィンドウで開ける画像は1つです: " + w.operands[1]);
    return w;
}

namespace {

std::string usageText(std::string_view command, std::string_view message)
{
    const std::string who = command.empty() ? "solnea" : "solnea " + std::string(command);
    return who + ": " + std::string(message) + "\n詳しくは " + who + " --help\n";
}

} // namespace

int refuseUsage(std::ostream &err, std::string_view command, std::string_view message)
{
    err << usageText(command, message);
    return ExitBadUsage;
}

int refuseUsage(TextOut &err, std::string_view command, std::string_view message)
{
    err << usageText(command, message);
    return ExitBadUsage;
}

} // namespace solnea
