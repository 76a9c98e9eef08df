// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <chrono>

namespace solnea {

// Temporary files and folders the program is making right now, removed again when it is ended
// by a signal (Ctrl+C, a closed pipe, an abort) before it could remove them itself. A kill -9
// cannot be caught: those leftovers are swept by the next write into the same folder, at once,
// as their names tell whose they are.
// The table is the process's own, as signals are; names are kept as bytes so the handler does no
// more than unlink(2) and rmdir(2).
namespace Leftovers {

// A slot number for forget(), or -1 when the table is full (the name is then only swept later).
int remember(const std::string &path, bool folder = false);
void forget(int slot);

// The name of a temporary file beside base made by this process: ".BASE.solnea-PID-XXXXXX", with
// six letters or digits. Its writer holds hold() on it while it exists.
std::string temporaryName(const std::string &base, const std::string &random);
// Locks the open temporary file as its writer's (flock(2), gone with the process, whatever ends it).
bool hold(int fd);

// Entries of folder named exactly as temporaryName() makes them, regular files of this user, that
// no writer holds: removed at once when their process no longer runs; when its number is in use
// again (another process, which holds no lock on the file), once older than maxAge. Returns how
// many.
int sweep(const std::string &folder, std::chrono::seconds maxAge = std::chrono::hours(1));
// The same in a folder open as a descriptor (which stays open).
int sweep(int folder, std::chrono::seconds maxAge = std::chrono::hours(1));
// sweep(), once per folder in this process (by its name, or by device and inode for a
// descriptor): a folder of thousands of entries written again and again is listed only the first
// time. A sweep left out only leaves the leftovers to the next run.
int sweepOnce(const std::string &folder);
int sweepOnce(int folder);

// True for a name temporaryName() makes; *pid, when given, receives its writer's process id.
bool isTemporaryName(const std::string &name, long *pid = nullptr);

} // namespace Leftovers

} // namespace solnea
