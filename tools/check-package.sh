#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/check-package.sh DEB [BUILD]
# Checks a built Debian package: lintian, its files, its declared dependencies, and that the program
# runs from the unpacked files, on pictures of BUILD (the build beside DEB unless given).
set -euo pipefail
deb=$1
pictures=${2:-$(dirname "$deb")}
fail() { echo "check-package: $*" >&2; exit 1; }
id=io.github.solnea.Solnea

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/solnea ./usr/lib/x86_64-linux-gnu/solnea/solnea-qt.so \
    ./usr/lib/x86_64-linux-gnu/solnea/solnea-events.so ./usr/lib/x86_64-linux-gnu/solnea/solnea-http.so \
    ./usr/lib/x86_64-linux-gnu/solnea/plugins/imageformats/libsolnea-heif.so ./usr/share/applications/$id.desktop \
    ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$id.svg \
    ./usr/share/icons/hicolor/16x16/apps/$id.png ./usr/share/icons/hicolor/256x256/apps/$id.png \
    ./usr/share/man/man1/solnea.1.gz ./usr/share/man/ja/man1/solnea.1.gz \
    ./usr/share/doc/solnea/copyright ./usr/share/doc/solnea/changelog.gz \
    ./usr/share/doc/solnea/changelog.Debian.gz ./usr/share/lintian/overrides/solnea \
    ./usr/lib/systemd/user/solnea-wallpaper.timer ./usr/lib/systemd/user/solnea-wallpaper.service; do
    grep -qxF "$path" <<<"$files" || fail "the package lacks $path"
done
if grep -q -e '/home/' -e '/work/' -e 'build' <<<"$files"; then fail "the package holds build paths"; fi

# Debian's own checker: not one error or warning (the informational tags are listed, not failed).
lintian --version >/dev/null || fail "lintian is not installed (tools/test-packages.txt)"
report=$(lintian --fail-on error,warning --display-level '>=info' "$deb" 2>&1) ||
    { echo "$report" >&2; fail "lintian reports errors or warnings"; }
grep -v 'root privileges' <<<"$report" || true
if dpkg-deb -I "$deb" | grep -qwE 'preinst|postinst|prerm|postrm'; then fail "the package has maintainer scripts"; fi

# dpkg-shlibdeps found the Qt libraries the Qt part links; the plugins Qt loads are named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
# Every library the packaged programs link must come from a package named in Depends.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
linked=$(find "$root/usr/bin" "$root/usr/lib" -type f \( -name solnea -o -name '*.so*' \) -exec objdump -p {} + |
    awk '$1 == "NEEDED" {print $2}' | sort -u)
wanted=(qt6-qpa-plugins qt6-wayland qt6-image-formats-plugins qt6-translations-l10n fonts-noto-cjk fonts-ipafont-gothic)
for lib in $linked; do
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l && !seen {print $NF; seen = 1}')
    [ -n "$path" ] || continue
    owner=
    # merged /usr: dpkg knows a library under one of its two names
    for candidate in "$path" "$(realpath "$path")" "/usr$path" "/usr$(realpath "$path")"; do
        owner=$(dpkg -S "$candidate" 2>/dev/null | awk -F: 'NR == 1 {print $1}') && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] && wanted+=("$owner")
done
for package in "${wanted[@]}"; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = solnea ] || fail "the package is not called solnea"
# The Debian changelog's newest entry is the package's version, the program's its upstream part.
version=$(dpkg-deb -f "$deb" Version)
[[ $version == *-* ]] || fail "the version $version has no Debian revision"
top=$(gzip -dc "$root/usr/share/doc/solnea/changelog.Debian.gz" | head -n 1)
[[ $top == "solnea ($version) "* ]] || fail "the Debian changelog starts with '$top', not version $version"
top=$(gzip -dc "$root/usr/share/doc/solnea/changelog.gz" | head -n 1)
[[ $top == "solnea (${version%-*}) "* ]] || fail "the changelog starts with '$top', not version ${version%-*}"
[ "$(tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/ //g' | sort | uniq -d)" = "" ] || fail "Depends names a package twice: $depends"
apt-get install --simulate --no-install-recommends "$(realpath "$deb")" >/dev/null || fail "its dependencies cannot be installed"

"$root/usr/bin/solnea" --version | grep -qx 'solnea [0-9.]*' || fail "--version"
"$root/usr/bin/solnea" holidays 2026 | grep -q $'2026-05-06\t休日' || fail "holidays"
picture=$pictures/app/sample-landscape.jpg
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/solnea" render --layout year --year 2026 --screen 640x480 \
    "$picture" "$root/year.png" >/dev/null || fail "render from the unpacked package"
# Phone photos through the packaged HEIF plugin.
heic=$pictures/tests/heif/fixtures/turned.heic
if [ -f "$heic" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_PLUGIN_PATH "$root/usr/bin/solnea" render --layout month --year 2026 \
        --month 5 "$heic" "$root/heic.png" >/dev/null || fail "render of a HEIC photo from the unpacked package"
fi
echo "check-package: $(basename "$deb") is good"
