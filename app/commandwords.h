// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solnea {

class TextOut;

struct CommandEntry;

enum class WordsAction { Run, Help, Version };

// One command line, read once against the table of its command: the options by their long names
// with their values in the order given, the operands, or the reason it cannot be used. The text
// part reads it and the Qt part takes it as it is.
struct CommandWords {
    std::string command; // empty: the window program
    WordsAction action = WordsAction::Run;
    std::vector<std::pair<std::string, std::string>> options; // a flag's value is empty
    std::vector<std::string> operands;
    std::size_t plainOperands = 0; // how many of the operands came before "--"
    std::string error; // bad usage: one line, without the command's name

    bool has(std::string_view name) const;
    // The last value given to the option; null when it was not given.
    const std::string *value(std::string_view name) const;
};

// args: the words after the command's name. --opt value and --opt=value alike, -- ends the
// options, a negative number is an operand unless the table names it (cal -3).
CommandWords readCommandWords(const CommandEntry &command, const std::vector<std::string> &args);

// The whole command line: the command named by its first word, else the window program's words
// (Qt's own options left to Qt). "help COMMAND" is that command's help.
CommandWords readCommandLine(const std::vector<std::string> &args);

// Says words.error the one way every command does, and returns the exit status of bad usage:
//   solnea cal: 不明なオプション --x
//   詳しくは solnea cal --help
int refuseUsage(std::ostream &err, std::string_view command, std::string_view message);
int refuseUsage(TextOut &err, std::string_view command, std::string_view message);

} // namespace solnea
