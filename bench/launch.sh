#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the user waits for from the moment the program starts: the window's cold grid of 200
# 12 MP JPEGs under Xvfb beside djpeg -scale 1/8 on all cores, and solnea cal beside ncal.
# Usage: bench/launch.sh [BUILD_DIR] [OTHER_SOLNEA]   (OTHER_SOLNEA: another build, in the same turns)
set -euo pipefail
build=${1:-build}
photos="$build/bench-photos"
jpegs="$build/bench-thumbnails/jpeg200"
[[ -f "$photos/photo199.jpg" ]] || { echo "making $photos ..."; "$build/bench/make_photo_folder" "$photos"; }
if [[ ! -f "$jpegs/photo199.jpg" ]]; then
    mkdir -p "$jpegs" && ln -f "$photos"/photo*.jpg "$jpegs/"
fi
sync
cat "$jpegs"/* > /dev/null # both sides read from memory
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_launch" grid "$jpegs" "$work" ${2:+"$2"}
"$build/bench/bench_launch" cal 2000
