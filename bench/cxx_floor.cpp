// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of any program of the project's kind: a C++ executable that only has libstdc++ (and
// libm) loaded, writes one line and ends. bench_launch cal times it beside cal and ncal.
#include <unistd.h>

#include <string>

int main()
{
    // One use of the library, so that it is loaded however the linker is told to link.
    const std::string line = "floor\n";
    return ::write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1;
}
