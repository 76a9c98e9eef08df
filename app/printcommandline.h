#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace solnea {

// print --layout month|year --year Y [--month M] PICTURE [--pdf OUT.pdf]: the page 印刷 prints,
// on the default printer or into a PDF. Returns 0, or 2 after a one-line message.
int runPrintCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace solnea
