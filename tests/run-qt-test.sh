#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one QtTest program for ctest. QtTest ends a test whose every case was skipped (no CUPS, no
# root) with status 0, which ctest would count as passed: that one ends with 77, which ctest
# reports as skipped. A failure stays a failure; a test that skipped some cases and passed the
# others passes, its SKIP lines in the output.
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
cat "$log"
[ "$status" -eq 0 ] || exit "$status"
passed=$(grep -E '^PASS   : ' "$log" | grep -cvE '::(initTestCase|cleanupTestCase)\(\)')
skipped=$(grep -cE '^SKIP   : ' "$log")
if [ "$skipped" -gt 0 ] && [ "$passed" -eq 0 ]; then
    exit 77
fi
exit 0
