// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace solnea {

// Where a command runs: the text commands need only the engine, the others draw with Qt.
enum class CommandPart { Text, Drawing };

std::optional<CommandPart> commandPart(std::string_view command);

// solnea --help: every command with its one-line summary.
std::string programHelpText();

// solnea COMMAND --help; nullopt when there is no such command.
std::optional<std::string> commandHelpText(std::string_view command);

} // namespace solnea
