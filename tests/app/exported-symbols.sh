#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# exported-symbols.sh LIBRARY SYMBOLS [LIBRARY SYMBOLS ...]: fails unless each library defines
# exactly those dynamic symbols (SYMBOLS: sorted, separated by spaces) besides the linker's own
# section marks.
status=0
while [ $# -ge 2 ]; do
    library=$1 wanted=$2
    shift 2
    found=$(nm -D --defined-only "$library" | awk '{ print $3 }' | grep -v -x -e __bss_start -e _edata -e _end \
        | LC_ALL=C sort | tr '\n' ' ')
    if [ "$found" != "$wanted " ]; then
        echo "$library exports more than $wanted:" >&2
        echo "$found" | head -20 >&2
        status=1
    fi
done
exit $status
