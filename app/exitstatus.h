// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace solnea {

// What every command returns to the shell.
enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1, // a runtime failure: unreadable picture, unwritable output, no printer
    ExitBadUsage = 2, // words that cannot be used, with a one-line message
};

} // namespace solnea
