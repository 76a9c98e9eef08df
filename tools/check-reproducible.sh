#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/check-reproducible.sh [MAKE-PACKAGE-DEB]
# Builds the Debian packages of the last commit twice, each from a clean clone, at two times, in
# two folders of different depth, under two time zones and umasks, and fails unless the .deb
# files are the same bytes (diffoscope shows where they are not). The first build makes the
# source package too, and lintian on its .changes (source and binaries) must find no error or
# warning. Last, `make package` (or the .deb given) must hold the same files and control fields.
# Needs tools/package-packages.txt and the Build-Depends of debian/control.
set -euo pipefail
fail() { echo "check-reproducible: $*" >&2; exit 1; }
src=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
given=${1:+$(realpath "$1")}
commit=$(git -C "$src" rev-parse HEAD)
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
(cd "$src" && dpkg-checkbuilddeps) || fail "install the Build-Depends above (apt-get build-dep ./)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# build FOLDER TZ UMASK DPKG-BUILDPACKAGE-OPTION: the packages land in FOLDER.
build() {
    local out=$1 tz=$2 mask=$3 what=$4
    mkdir -p "$out"
    git clone -q --no-hardlinks "$src" "$out/solnea"
    git -C "$out/solnea" checkout -q --detach "$commit"
    local version
    version=$(cd "$out/solnea" && dpkg-parsechangelog -SVersion)
    git -C "$out/solnea" archive --format=tar --prefix="solnea-${version%-*}/" HEAD ':(exclude)debian' |
        xz -6 >"$out/solnea_${version%-*}.orig.tar.xz"
    (cd "$out/solnea" && umask "$mask" && TZ=$tz DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
        dpkg-buildpackage -us -uc "$what" >"$out/build.log" 2>&1) ||
        { tail -n 40 "$out/build.log" >&2; fail "dpkg-buildpackage failed in $out (log above)"; }
}
build "$work/a" UTC 022 -F
# Later, deeper, elsewhere in the world.
build "$work/second/build/at/another/depth" Asia/Tokyo 002 -b
first=$work/a
second=$work/second/build/at/another/depth

changes=$(ls "$first"/solnea_*_amd64.changes)
report=$(lintian --fail-on error,warning --display-level '>=info' "$changes" 2>&1) ||
    { echo "$report" >&2; fail "lintian reports errors or warnings on $(basename "$changes")"; }
grep -v 'root privileges' <<<"$report" || true

debs=("$first"/*.deb)
[ ${#debs[@]} -ge 2 ] || fail "expected solnea and solnea-dbgsym, got: ${debs[*]##*/}"
for deb in "${debs[@]}"; do
    other=$second/$(basename "$deb")
    [ -f "$other" ] || fail "the second build made no $(basename "$deb")"
    if ! cmp -s "$deb" "$other"; then
        if command -v diffoscope >/dev/null; then diffoscope "$deb" "$other" | head -n 200 >&2 || true; fi
        fail "$(basename "$deb") differs between the two builds"
    fi
    # Neither folder the builds ran in may show in any file (the debug symbols included).
    root=$work/unpacked/$(basename "$deb")
    mkdir -p "$root" && dpkg-deb -x "$deb" "$root"
    if grep -rlaF -e "$first" -e "$second" -e "$src" "$root" >&2; then
        fail "$(basename "$deb") holds the path it was built in"
    fi
done

# `make package`: the same files, modes and owners, and the same control fields but the size.
deb=${given:-}
if [ -z "$deb" ]; then
    make -C "$first/solnea" package JOBS="$jobs" >"$first/make-package.log" 2>&1 ||
        { tail -n 40 "$first/make-package.log" >&2; fail "make package failed"; }
    deb=$(ls "$first"/solnea/build-run/solnea_*_amd64.deb)
fi
package=$(ls "$first"/solnea_*_amd64.deb)
[ "$(basename "$deb")" = "$(basename "$package")" ] || fail "make package made $(basename "$deb"), not $(basename "$package")"
# dpkg-deb writes the archive's root entry ./, CPack does not.
listing() { dpkg-deb -c "$1" | awk '$6 != "./" {print $1, $2, $6}'; }
# The fields by name (the two write them in other orders), all but the size the binaries make.
fields() {
    local field
    for field in $(dpkg-deb -f "$1" | sed -n 's/^\([A-Za-z-]*\):.*/\1/p' | grep -vx Installed-Size | sort); do
        printf '%s: %s\n' "$field" "$(dpkg-deb -f "$1" "$field")"
    done
}
diff -u <(listing "$package") <(listing "$deb") >&2 || fail "make package holds other files than the Debian build"
diff -u <(fields "$package") <(fields "$deb") >&2 || fail "make package has other control fields than the Debian build"
# And the Debian build passes what CI asks of make package's.
"$src/tools/check-package.sh" "$package" "$(dirname "$deb")" >/dev/null || fail "check-package on $(basename "$package")"
echo "check-reproducible: ${debs[*]##*/} are the same bytes from both builds; make package matches"
