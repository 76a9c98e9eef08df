#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A program run on a terminal of its own, answered as a user types.

    ptyrun.py [--expect TEXT --send LINE]... -- PROGRAM [ARGUMENT...]

Waits for each TEXT in what the program writes to the terminal, then types LINE and Enter; the
next TEXT is looked for after the last. Writes everything the terminal showed to standard output
(what is typed shows only where the terminal echoes it) and exits with the program's status, or 124
when a TEXT did not come within 30 seconds.
"""

import os
import pty
import select
import sys
import time


def main():
    args = sys.argv[1:]
    steps = []
    while args and args[0] != "--":
        if args[0] == "--expect" and len(args) >= 4 and args[2] == "--send":
            steps.append((args[1].encode(), args[3].encode()))
            args = args[4:]
        else:
            sys.exit("ptyrun.py: [--expect TEXT --send LINE]... -- PROGRAM [ARGUMENT...]")
    args = args[1:]
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(args[0], args)
    shown = b""
    seen = 0

    def read(deadline):
        nonlocal shown
        ready, _, _ = select.select([fd], [], [], max(0, deadline - time.monotonic()))
        if not ready:
            return False
        try:
            data = os.read(fd, 4096)
        except OSError:
            return False
        shown += data
        return bool(data)

    for text, line in steps:
        deadline = time.monotonic() + 30
        while shown.find(text, seen) < 0:
            if time.monotonic() > deadline or not read(deadline):
                sys.stdout.buffer.write(shown)
                os.kill(pid, 9)
                sys.exit(124)
        seen = shown.find(text, seen) + len(text)
        os.write(fd, line + b"\r")
    while read(time.monotonic() + 30):
        pass
    _, status = os.waitpid(pid, 0)
    sys.stdout.buffer.write(shown)
    sys.exit(os.waitstatus_to_exitcode(status) if hasattr(os, "waitstatus_to_exitcode") else status >> 8)


if __name__ == "__main__":
    main()
