#!/usr/bin/env bash
# Thumbnail rebuild against vipsthumbnail (one process per core) on the same folder.
# Usage: bench/thumbnails.sh [BUILD_DIR]   (the folder is made once under BUILD_DIR/bench-photos)
set -euo pipefail
build=${1:-build}
folder="$build/bench-photos"
if [[ ! -f "$folder/anim239.gif" ]]; then
    echo "making $folder ..."
    "$build/bench/make_photo_folder" "$folder"
fi
du -sh "$folder"

# Warm the page cache so both sides read from memory.
cat "$folder"/* > /dev/null

ours=$( { /usr/bin/time -f '%e %M' "$build/bench/bench_thumbnails" "$folder" >/dev/null; } 2>&1 | tail -1)
out=$(mktemp -d)
vips=$( { /usr/bin/time -f '%e %M' sh -c "ls '$folder'/* | xargs -P $(nproc) -n 1 vipsthumbnail --size 50x50! -o '$out/%s.png'" ; } 2>&1 | tail -1)
rm -rf "$out"

read -r ours_s ours_kb <<<"$ours"
read -r vips_s _ <<<"$vips"
awk -v a="$ours_s" -v b="$vips_s" -v m="$ours_kb" 'BEGIN {
    printf "rebuild %.2f s, vipsthumbnail x %d %.2f s: ratio %.2f (goal <= 0.75)\n", a, '"$(nproc)"', b, a / b
    printf "rebuild peak memory %.0f MiB (goal < 160 MiB)\n", m / 1024
}'
