#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The thumbnail grid against vipsthumbnail (one process per core) on the same folders, 200 JPEGs
# against their decoding floor (djpeg -scale 1/8, one process per core), entries another
# thumbnailer wrote, 500 small JPEGs against libjpeg at 1/8 in one process, the 10,000 and 50,000 photo folders, 30 tiny picture bombs, camera JPEGs with
# EXIF thumbnails, and choosing a 24 and a 100 megapixel picture.
# Usage: bench/thumbnails.sh [BUILD_DIR]   (the folders are made once under BUILD_DIR)
set -euo pipefail
build=${1:-build}
cores=$(nproc)
bench="$build/bench/bench_thumbnails"
make="$build/bench/make_photo_folder"
work="$build/bench-thumbnails"
photos="$build/bench-photos"
mkdir -p "$work"

[[ -f "$photos/anim239.gif" ]] || { echo "making $photos ..."; "$make" "$photos"; }
[[ -f "$work/hd/hd9999.jpg" ]] || { echo "making $work/hd ..."; "$make" --hd "$work/hd" 10000; }
[[ -f "$work/hd50k/hd49999.jpg" ]] || { echo "making $work/hd50k ..."; "$make" --hd "$work/hd50k" 50000; }
[[ -f "$work/small/hd499.jpg" ]] || { echo "making $work/small ..."; "$make" --small "$work/small" 500; }
# 100 phone photos of 12 MP as HEIC, with the thumbnail item phones write and without one.
for kind in thumb plain; do
    if [[ ! -f "$work/heic-$kind/phone99.heic" ]]; then
        echo "making $work/heic-$kind (heif-enc) ..."
        mkdir -p "$work/heic-$kind"
        [[ -f "$work/heic-source/photo.jpg" ]] || "$make" --one "$work/heic-source" 4032 3024
        thumb=()
        [[ $kind == thumb ]] && thumb=(-t 320)
        heif-enc -q 50 "${thumb[@]}" -o "$work/heic-$kind/phone0.heic" "$work/heic-source/photo.jpg" >/dev/null
        for i in $(seq 1 99); do ln -f "$work/heic-$kind/phone0.heic" "$work/heic-$kind/phone$i.heic"; done
    fi
done
[[ -f "$work/bombs/bomb29.bmp" ]] || "$bench" bombs "$work/bombs" 2>/dev/null
jpegs="$work/jpeg200"
if [[ ! -f "$jpegs/photo199.jpg" ]]; then
    mkdir -p "$jpegs" && ln -f "$photos"/photo*.jpg "$jpegs/"
fi
[[ -f "$work/24mp/photo.jpg" ]] || "$make" --one "$work/24mp" 6000 4000
[[ -f "$work/100mp/photo.jpg" ]] || "$make" --one "$work/100mp" 12000 8400
camera="$work/camera"
if [[ ! -f "$camera/.made" ]]; then
    echo "making $camera (exiftool) ..."
    rm -rf "$camera" && mkdir -p "$camera/thumbs"
    cp "$photos"/photo*.jpg "$camera/"
    # What a camera stores: a 160 x 120 picture of the photo in the EXIF data.
    ls "$camera"/photo*.jpg | xargs -P "$cores" -n 20 vipsthumbnail --size 160x120 -o "$(realpath "$camera")/thumbs/%s.jpg"
    exiftool -q -overwrite_original '-ThumbnailImage<='"$camera"'/thumbs/%f.jpg' "$camera"/photo*.jpg
    rm -rf "$camera/thumbs"
    touch "$camera/.made"
fi

# Folders just made are still being written out, which would slow whichever side runs first.
sync
# Warm the page cache so both sides read from memory.
cat "$photos"/* "$camera"/* "$work"/small/* "$work"/heic-thumb/phone0.heic "$work"/heic-plain/phone0.heic "$work"/hd/hd1.jpg "$work"/hd50k/hd1.jpg "$work"/24mp/* "$work"/100mp/* > /dev/null

vips_seconds() {
    local out
    out=$(mktemp -d)
    local start end
    start=$(date +%s.%N)
    ls "$1"/* | xargs -P "$cores" -n 1 vipsthumbnail --size 50x50 -o "$out/%s.png"
    end=$(date +%s.%N)
    rm -rf "$out"
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

# grid FOLDER CACHE: one start of the window over FOLDER with the thumbnail cache in CACHE.
grid() { XDG_CACHE_HOME="$2" "$bench" grid "$1" 2>/dev/null; }
value() { grep "^$1" <<<"$2" | awk '{print $NF}'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The seconds of wall and CPU time a command takes: "wall cpu".
timed() {
    local t
    t=$(mktemp)
    /usr/bin/time -o "$t" -f '%e %U %S' "$@" >/dev/null 2>&1
    awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' "$t"
    rm -f "$t"
}

# 200 JPEGs cold to the last cache entry, beside decoding them at 1/8 with djpeg on all cores;
# five runs each, taken in turns so that both meet the same load.
floorWall=() floorCpu=() gridWall=() gridCpu=() gridEntry=()
for run in 1 2 3 4 5; do
    read -r fw fc < <(timed bash -c "ls '$jpegs'/*.jpg | xargs -P $cores -I{} djpeg -scale 1/8 -outfile /dev/null {}")
    rm -rf "$work/cache-jpegs"
    read -r gw gc < <(XDG_CACHE_HOME="$work/cache-jpegs" timed "$bench" grid "$jpegs")
    rm -rf "$work/cache-jpegs"
    entry=$(value 'last cache entry' "$(grid "$jpegs" "$work/cache-jpegs")")
    floorWall+=("$fw") floorCpu+=("$fc") gridWall+=("$gw") gridCpu+=("$gc") gridEntry+=("$entry")
done
# 500 small JPEGs cold: the grid's CPU time, from its start to its last entry, beside libjpeg
# decoding the same files at 1/8 in one process; five runs each, in turns.
smallGrid=() smallFloor=()
for run in 1 2 3 4 5; do
    read -r _ sf < <(timed "$build/bench/jpeg_floor" "$work/small")
    rm -rf "$work/cache-small"
    read -r _ sg < <(XDG_CACHE_HOME="$work/cache-small" timed "$bench" grid "$work/small")
    smallFloor+=("$sf") smallGrid+=("$sg")
done
rm -rf "$work/cache-small"
# 100 HEIC phone photos cold, from the grid's start to its end, beside heif-thumbnailer on all
# cores; three runs each, in turns. Our HEIF plugin lies beside the program's Qt part.
heicLine() {
    local folder=$1 hw=() gw=() gp=() out
    out=$(mktemp -d)
    for run in 1 2 3; do
        read -r w _ < <(timed bash -c "cd '$folder' && ls *.heic | xargs -P $cores -I{} heif-thumbnailer -s 128 {} '$out'/{}.png")
        rm -rf "$work/cache-heic"
        local t
        t=$(mktemp)
        QT_PLUGIN_PATH="$build/app/plugins" XDG_CACHE_HOME="$work/cache-heic" /usr/bin/time -o "$t" -f '%e %M' "$bench" grid "$folder" >/dev/null 2>&1
        hw+=("$w") gw+=("$(awk '{print $1}' "$t")") gp+=("$(awk '{printf "%.0f", $2 / 1024}' "$t")")
        rm -f "$t"
    done
    rm -rf "$out" "$work/cache-heic"
    echo "$(printf '%s\n' "${gw[@]}" | median) $(printf '%s\n' "${hw[@]}" | median) $(printf '%s\n' "${gp[@]}" | median)"
}
read -r htg hth htp < <(heicLine "$work/heic-thumb")
read -r hpg hph hpp < <(heicLine "$work/heic-plain")
sf=$(printf '%s\n' "${smallFloor[@]}" | median)
sg=$(printf '%s\n' "${smallGrid[@]}" | median)

fw=$(printf '%s\n' "${floorWall[@]}" | median)
fc=$(printf '%s\n' "${floorCpu[@]}" | median)
gw=$(printf '%s\n' "${gridWall[@]}" | median)
gc=$(printf '%s\n' "${gridCpu[@]}" | median)
ge=$(printf '%s\n' "${gridEntry[@]}" | median)

# Entries another thumbnailer wrote (MTime with a fraction): opening the folder rewrites none.
foreign="$work/cache-foreign"
rm -rf "$foreign"
grid "$jpegs" "$foreign" >/dev/null
own=$(grid "$jpegs" "$foreign")
"$bench" retag "$foreign" >/dev/null 2>&1
touch "$work/.before-foreign"
sleep 1
other=$(grid "$jpegs" "$foreign")
rewritten=$(find "$foreign/thumbnails" -name '*.png' -newer "$work/.before-foreign" | wc -l)

cache="$work/cache-photos"
rm -rf "$cache"
cold=$(grid "$photos" "$cache")
warm=$(grid "$photos" "$cache")
vips=$(vips_seconds "$photos")
cameraCache="$work/cache-camera"
rm -rf "$cameraCache"
cameraCold=$(grid "$camera" "$cameraCache")
cameraVips=$(vips_seconds "$camera")
hdCache="$work/cache-hd"
rm -rf "$hdCache"
hd=$(grid "$work/hd" "$hdCache")
rm -rf "$hdCache"
hd50k=$(grid "$work/hd50k" "$hdCache")
rm -rf "$hdCache"
bombs=$(grid "$work/bombs" "$work/cache-bombs")
rm -rf "$work/cache-bombs"
choose24=$(XDG_CACHE_HOME="$work/cache-choose" "$bench" choose "$work/24mp")
choose100=$(XDG_CACHE_HOME="$work/cache-choose" "$bench" choose "$work/100mp")

awk -v cores="$cores" -v vips="$vips" -v cvips="$cameraVips" \
    -v coldLast="$(value 'last thumbnail painted' "$cold")" -v coldShown="$(value 'window shown' "$cold")" \
    -v coldFirst="$(value 'first screenful' "$cold")" -v coldRebuild="$(value 'rebuild ms' "$cold")" \
    -v coldPeak="$(value 'peak memory' "$cold")" -v coldStall="$(value 'longest event-loop' "$cold")" \
    -v warmRebuild="$(value 'rebuild ms' "$warm")" -v warmLast="$(value 'last thumbnail painted' "$warm")" \
    -v camLast="$(value 'last thumbnail painted' "$cameraCold")" \
    -v hdCount="$(value 'thumbnails' "$hd")" -v hdPeak="$(value 'peak memory' "$hd")" \
    -v hdIdle="$(value 'idle memory' "$hd")" -v hdStall="$(value 'longest event-loop' "$hd")" \
    -v hdLast="$(value 'last thumbnail painted' "$hd")" \
    -v c24="$(value 'picture ready' "$choose24")" -v c100="$(value 'picture ready' "$choose100")" \
    -v p100="$(grep '^peak memory' <<<"$choose100" | awk '{print $4}')" \
    -v htg="$htg" -v hth="$hth" -v htp="$htp" -v hpg="$hpg" -v hph="$hph" -v hpp="$hpp" \
    -v sf="$sf" -v sg="$sg" -v fw="$fw" -v fc="$fc" -v gw="$gw" -v gc="$gc" -v ge="$ge" \
    -v ownFirst="$(value 'first screenful' "$own")" -v otherFirst="$(value 'first screenful' "$other")" \
    -v ownLast="$(value 'last thumbnail painted' "$own")" -v otherLast="$(value 'last thumbnail painted' "$other")" \
    -v rewritten="$rewritten" \
    -v h5Count="$(value 'thumbnails' "$hd50k")" -v h5Last="$(value 'last thumbnail painted' "$hd50k")" \
    -v h5Peak="$(value 'peak memory' "$hd50k")" -v h5Stall="$(value 'longest event-loop' "$hd50k")" \
    -v h5Shown="$(value 'window shown' "$hd50k")" \
    -v bShown="$(value 'window shown' "$bombs")" -v bLast="$(value 'last thumbnail painted' "$bombs")" \
    -v bPeak="$(value 'peak memory' "$bombs")" 'BEGIN {
    printf "200 JPEGs cold, last cache entry %.0f ms, djpeg -scale 1/8 x %d %.0f ms: ratio %.2f (goal <= 1.05)\n", ge, cores, fw * 1000, ge / (fw * 1000)
    printf "100 HEIC phone photos with thumbnail items cold: grid %.2f s, heif-thumbnailer x %d %.2f s: ratio %.2f (goal <= 1.0), peak %.0f MiB (goal < 400)\n", htg, cores, hth, htg / hth, htp
    printf "100 HEIC photos without thumbnail items cold: grid %.2f s, heif-thumbnailer x %d %.2f s: ratio %.2f, peak %.0f MiB\n", hpg, cores, hph, hpg / hph, hpp
    printf "500 small JPEGs cold: grid %.2f s CPU, libjpeg 1/8 in one process %.2f s CPU: ratio %.2f (goal <= 1.5)\n", sg, sf, sg / sf
    printf "200 JPEGs cold, whole process %.2f s wall / %.2f s CPU, djpeg %.2f s wall / %.2f s CPU: ratios %.2f wall, %.2f CPU\n", gw, gc, fw, fc, gw / fw, gc / fc
    printf "200 JPEGs, entries of another thumbnailer: %d rewritten (goal 0), first screenful %.0f ms, own entries %.0f ms: ratio %.2f; all %.0f ms against %.0f ms\n", rewritten, otherFirst, ownFirst, otherFirst / ownFirst, otherLast, ownLast
    printf "240 files cold: last thumbnail painted %.0f ms after start, vipsthumbnail x %d %.0f ms: ratio %.2f (goal <= 0.5)\n", coldLast, cores, vips * 1000, coldLast / (vips * 1000)
    printf "240 files cold: window shown %.0f ms (goal < 300), first screenful %.0f ms (goal < 400), peak %.0f MiB, longest stall %.0f ms\n", coldShown, coldFirst, coldPeak, coldStall
    printf "240 files warm: rebuild %.0f ms after the window (goal < 150; %.0f ms after start), %.1f x faster than cold (goal >= 10)\n", warmRebuild, warmLast, coldRebuild / warmRebuild
    printf "200 camera JPEGs cold: %.0f ms, vipsthumbnail x %d %.0f ms: ratio %.3f (goal <= 0.1)\n", camLast, cores, cvips * 1000, camLast / (cvips * 1000)
    printf "%d HD photos cold: %.0f ms, peak %.0f MiB (goal < 250), longest stall %.0f ms (goal < 50), idle %.0f MiB (goal < 60)\n", hdCount, hdLast, hdPeak, hdStall, hdIdle
    printf "%d HD photos cold: window %.0f ms, %.0f ms, peak %.0f MiB (goal < 250), longest stall %.0f ms (goal < 50)\n", h5Count, h5Shown, h5Last, h5Peak, h5Stall
    printf "30 BMPs of 118 bytes claiming 15000 x 15000: window %.0f ms, all done %.0f ms (goal < 3000), peak %.0f MiB (goal < 600)\n", bShown, bLast, bPeak
    printf "choose 24 MP: ready in %.0f ms (goal < 150)\n", c24
    printf "choose 100 MP: ready in %.0f ms (goal < 600), peak %.0f MiB (goal < 300)\n", c100, p100
}'
