#pragma once

#include <QStringList>

#include <iosfwd>
#include <optional>

namespace solnea {

// Before QApplication: whether a window can open at all, on a display or on a platform that was
// asked for. Without one Qt would abort; the caller says so and ends instead.
bool windowPlatformAvailable(int argc, char **argv);

// After QApplication has taken Qt's own options out: at most one picture, or --help or --version
// (written to out). nullopt when the window may open; otherwise the exit status, 2 after a
// one-line message on err.
std::optional<int> checkWindowArguments(const QStringList &arguments, std::ostream &out, std::ostream &err);

} // namespace solnea
