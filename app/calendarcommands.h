#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace solnea {

// The calendar commands that need no display: cal, holidays, table and days. args are the words after
// the command name. Returns the exit code: 0, or 2 after a one-line message on err.
int runCalCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour);
int runHolidaysCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
int runTableCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// days: a header line, then one tab-separated line per day of the month (or year): date,
// weekday, kind, holiday, era, lunar, rokuyo, term.
int runDaysCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace solnea
