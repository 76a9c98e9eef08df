#!/usr/bin/env bash
# Checks a built Debian package: its files, its declared dependencies, and that the program runs
# from the unpacked files.
set -euo pipefail
deb=$1
fail() { echo "check-package: $*" >&2; exit 1; }
id=io.github.solnea.Solnea

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/solnea ./usr/lib/solnea/solnea-qt.so ./usr/share/applications/$id.desktop \
    ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$id.svg \
    ./usr/share/icons/hicolor/16x16/apps/$id.png ./usr/share/icons/hicolor/256x256/apps/$id.png \
    ./usr/share/man/man1/solnea.1 ./usr/lib/systemd/user/solnea-wallpaper.timer \
    ./usr/lib/systemd/user/solnea-wallpaper.service; do
    grep -qxF "$path" <<<"$files" || fail "the package lacks $path"
done
if grep -q -e '/home/' -e '/work/' -e 'build' <<<"$files"; then fail "the package holds build paths"; fi

# dpkg-shlibdeps found the Qt libraries the Qt part links; the plugins Qt loads are named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins \
    fonts-ipafont-gothic; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = solnea ] || fail "the package is not called solnea"
apt-get install --simulate --no-install-recommends "$(realpath "$deb")" >/dev/null || fail "its dependencies cannot be installed"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/solnea" --version | grep -qx 'solnea [0-9.]*' || fail "--version"
"$root/usr/bin/solnea" holidays 2026 | grep -q $'2026-05-06\t休日' || fail "holidays"
picture=$(dirname "$deb")/app/sample-landscape.jpg
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/solnea" render --layout year --year 2026 --screen 640x480 \
    "$picture" "$root/year.png" >/dev/null || fail "render from the unpacked package"
echo "check-package: $(basename "$deb") is good"
