// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

namespace solnea::events {

// The exit codes and the two kinds of error line every events command answers with.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

// Words the command cannot take: said with the hint every command gives.
inline int usage(std::ostream &err, const std::string &message)
{
    err << "solnea events: " << message << "\n詳しくは solnea events --help\n";
    return kBadUsage;
}

// Words it took, and a job that could not be done.
inline int failure(std::ostream &err, const std::string &message)
{
    err << "solnea: " << message << '\n';
    return kFailure;
}

} // namespace solnea::events
