#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make install` and `make uninstall` of the Makefile with cmake/uninstall.cmake, on a small CMake
# project of the test's own built by another user (nobody): root installs into a prefix of its own,
# the user cannot uninstall it (fails, every file and the list stay), installs into a prefix of
# their own all the same, uninstalls that; root's uninstall then removes root's files.
#   check-uninstall.sh SOURCE-ROOT        (as root; exit 77 otherwise)
set -euo pipefail
source=$1
[[ $(id -u) -eq 0 ]] || { echo "check-uninstall: needs root (runs as nobody too)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
fail() { echo "check-uninstall: $*" >&2; exit 1; }
as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/home" "$@"; }

mkdir -p "$work/project" "$work/home" "$work/root-prefix"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(tiny NONE)
file(WRITE ${CMAKE_BINARY_DIR}/tool "#!/bin/sh\n")
install(PROGRAMS ${CMAKE_BINARY_DIR}/tool DESTINATION bin)
install(FILES ${CMAKE_BINARY_DIR}/tool DESTINATION lib/solnea RENAME part)
install(FILES ${CMAKE_BINARY_DIR}/tool DESTINATION share/doc/solnea RENAME copyright)
CMAKE
chown -R nobody:nogroup "$work/project" "$work/home"
as_user cmake -S "$work/project" -B "$work/project/build" >/dev/null
makeIt() { make -s -C "$source" --no-print-directory RUN_BUILD="$work/project/build" "$@"; }

makeIt install-files PREFIX="$work/root-prefix" >/dev/null || fail "root's install failed"
rootFiles=$(find "$work/root-prefix" -type f | sort)
[[ $(wc -l <<<"$rootFiles") -eq 3 ]] || fail "root's install put: $rootFiles"
rootList=$work/project/build/installed${work//\//-}-root-prefix.txt
[[ -f $rootList ]] || fail "no list of root's install: $(ls "$work/project/build")"

# Without the rights: fails, names what stayed, removes nothing, keeps the list.
if as_user make -s -C "$source" --no-print-directory RUN_BUILD="$work/project/build" uninstall \
    PREFIX="$work/root-prefix" >"$work/out" 2>&1; then
    fail "uninstall without the rights succeeded: $(cat "$work/out")"
fi
grep -q "削除できませんでした" "$work/out" || fail "uninstall does not say what stayed: $(cat "$work/out")"
grep -q "削除しました" "$work/out" && fail "uninstall claims to have removed files: $(cat "$work/out")"
[[ $(find "$work/root-prefix" -type f | sort) == "$rootFiles" ]] || fail "files of root's install went"
[[ -f $rootList ]] || fail "the list of root's install went"

# The user's own install beside root's.
as_user mkdir "$work/home/.local"
as_user make -s -C "$source" --no-print-directory RUN_BUILD="$work/project/build" install-files \
    PREFIX="$work/home/.local" >"$work/out" 2>&1 || fail "the user's install after root's failed: $(cat "$work/out")"
[[ -x $work/home/.local/bin/tool ]] || fail "the user's install put no program"
as_user make -s -C "$source" --no-print-directory RUN_BUILD="$work/project/build" uninstall \
    PREFIX="$work/home/.local" >"$work/out" 2>&1 || fail "the user's uninstall failed: $(cat "$work/out")"
left=$(find "$work/home/.local" -type f -o -name solnea)
[[ -z $left ]] || fail "the user's uninstall left $left"

# Root's, with the rights, as the message says.
makeIt uninstall PREFIX="$work/root-prefix" >"$work/out" 2>&1 || fail "root's uninstall failed: $(cat "$work/out")"
grep -q "3 個のファイルを削除しました" "$work/out" || fail "root's uninstall says: $(cat "$work/out")"
left=$(find "$work/root-prefix" -type f -o -name solnea)
[[ -z $left ]] || fail "root's uninstall left $left"
[[ ! -e $rootList ]] || fail "the list stayed after a whole uninstall"
makeIt uninstall PREFIX="$work/root-prefix" >"$work/out" 2>&1 && fail "a second uninstall succeeded"
echo "check-uninstall: all good"
