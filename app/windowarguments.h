// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace solnea {

// QGuiApplication's and QApplication's own options (-style fusion, -platform xcb, -reverse…), as
// QApplication takes them out of the window's command line: with one dash or two, a value after
// them or joined by '='.
enum class QtOption { None, Flag, WithValue };

// name: the word without its dashes and without "=value".
QtOption qtOption(std::string_view name);

} // namespace solnea
