// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <iosfwd>
#include <optional>

namespace solnea {

// The words of the command line without Qt's own options (-style fusion, -platform xcb, -reverse…),
// as QApplication will take them out: read before a display is needed, so that bad usage is told
// the same with or without one.
QStringList withoutQtOptions(int argc, char **argv);

// The words without Qt's options: at most one picture, or --help or --version (written to out). nullopt when
// the window may open; otherwise the exit status, 2 after a one-line message on err.
std::optional<int> checkWindowArguments(const QStringList &arguments, std::ostream &out, std::ostream &err);

} // namespace solnea
