#pragma once

#include <QStringList>

#include <iosfwd>

namespace solnea {

// Before QApplication: whether a window can open at all, on a display or on a platform that was
// asked for. Without one Qt would abort; the caller says so and ends instead.
bool windowPlatformAvailable(int argc, char **argv);

// After QApplication has taken Qt's own options out: at most one picture and no other option.
// Returns the exit status, 0 when the window may open, 2 after a one-line message.
int checkWindowArguments(const QStringList &arguments, std::ostream &err);

} // namespace solnea
