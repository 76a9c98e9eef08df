#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every test runs with the home, the XDG folders and the print server of the build folder.
home=$1
cups=$2
fail=0
for name in HOME XDG_CONFIG_HOME XDG_CONFIG_DIRS XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME; do
    eval "value=\${$name:-}"
    case "$value" in
    "$home" | "$home"/*) ;;
    *) echo "$name=$value is not under $home" >&2; fail=1 ;;
    esac
done
[ "${CUPS_SERVER:-}" = "$cups/cups.sock" ] || { echo "CUPS_SERVER=${CUPS_SERVER:-} is not $cups/cups.sock" >&2; fail=1; }
[ -z "${PRINTER:-}${LPDEST:-}${DISPLAY:-}" ] || { echo "PRINTER, LPDEST or DISPLAY set" >&2; fail=1; }
exit $fail
