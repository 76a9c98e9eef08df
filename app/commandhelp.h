// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solnea {

// Where a command runs: the text commands need only the engine, the others draw with Qt.
enum class CommandPart { Text, Drawing, Window };

// How an option takes its value: none, any word (the command checks it), or one of the words
// its valueName lists with '|' between them.
enum class OptionValue { None, Word, Choice };

struct OptionEntry {
    std::string_view name; // "--layout", or a short one alone ("-3")
    std::string_view shortName; // "-h" beside "--help"; may be empty
    OptionValue value = OptionValue::None;
    std::string_view valueName; // in the help and the messages: "month|year", "年"
    std::string_view help;
    std::string_view choices = {}; // a Choice's words when valueName names them ("位置")
};

// One command's words: what the reader accepts and what its --help says, from one table.
struct CommandEntry {
    std::string_view name; // empty: the window program
    CommandPart part;
    std::string_view synopsis; // the words after "solnea NAME"
    std::string_view summary;
    std::string_view details; // lines after the summary, may be empty
    std::span<const OptionEntry> options;
    std::span<const std::pair<std::string_view, std::string_view>> operands; // their help rows
    bool operandsFirst = false; // in the help, as the events' subcommands
};

// Every command, the window program last.
std::span<const CommandEntry> commandTable();
// The command of that name, the window program for an empty one; null when there is none.
const CommandEntry *findCommand(std::string_view name);
const OptionEntry *findOption(const CommandEntry &command, std::string_view word);

std::optional<CommandPart> commandPart(std::string_view command);

// The widest line of any help text, in terminal columns.
constexpr int kHelpWidth = 80;

// solnea --help: every command with its one-line summary.
std::string programHelpText();

// solnea COMMAND --help; nullopt when there is no such command.
std::optional<std::string> commandHelpText(std::string_view command);

// solnea --version: the version, the copyright and the licence.
std::string versionText();

} // namespace solnea
