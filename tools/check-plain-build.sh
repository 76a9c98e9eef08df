#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The build as someone who knows only CMake would run it: its default generator (Unix Makefiles),
# no build type, no options, in a fresh folder. Every custom command must make its own folders.
#   tools/check-plain-build.sh [FOLDER]   (FOLDER defaults to a new one under /tmp, removed after)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-}
if [[ -z $folder ]]; then
    folder=$(mktemp -d /tmp/solnea-plain-build-XXXXXX)
    trap 'rm -rf "$folder"' EXIT
fi
jobs=${JOBS:-4}
cmake -S "$here" -B "$folder" -G "Unix Makefiles" >"$folder.configure.log" 2>&1 \
    || { cat "$folder.configure.log"; rm -f "$folder.configure.log"; exit 1; }
rm -f "$folder.configure.log"
cmake --build "$folder" -j "$jobs"
echo "plain build: ok ($folder)"
