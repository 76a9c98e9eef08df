#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks the desktop entry and the metainfo with the real
# validators, the icons and the man page, then runs the installed program from there.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
id=io.github.solnea.Solnea
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -qx 'Exec=solnea %f' "$desktop" || fail "the desktop entry does not start solnea"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
for key in 'Name' 'Name\[ja\]' 'Comment' 'Comment\[ja\]' 'Categories=.*Graphics;.*Office;' 'MimeType=.*image/jpeg;.*image/png;'; do
    grep -q "^$key" "$desktop" || fail "the desktop entry lacks $key"
done

test -s "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    file "$png" | grep -q "PNG image data, $size x $size," || fail "no ${size}x${size} icon"
done

# The man page covers the window program and every command (roff escapes taken out).
man=$(sed 's/\\//g' "$prefix/share/man/man1/solnea.1")
for word in 'solnea cal' 'solnea holidays' 'solnea table' 'solnea days' 'solnea render' 'solnea print' \
    'solnea wallpaper' '--help' '--version' '-style' 'solnea-wallpaper.timer' 'NO_COLOR'; do
    grep -qF -- "$word" <<<"$man" || fail "the man page does not mention $word"
done
grep -q '@PROJECT_VERSION@' "$prefix/share/man/man1/solnea.1" && fail "the man page has no version"

# The daily wallpaper's user units, installed but not enabled, run the installed program.
units=$prefix/lib/systemd/user
test -s "$units/solnea-wallpaper.timer" || fail "no solnea-wallpaper.timer"
# Daily, so today's mark moves on and the month turns on the 1st; a missed day is caught up.
grep -qx 'OnCalendar=daily' "$units/solnea-wallpaper.timer" && grep -qx 'Persistent=true' "$units/solnea-wallpaper.timer" \
    || fail "solnea-wallpaper.timer does not run daily and catch up missed days"
grep -qx "ExecStart=$prefix/bin/solnea wallpaper --layout month" "$units/solnea-wallpaper.service" \
    || fail "solnea-wallpaper.service does not start the installed program"
if command -v systemd-analyze >/dev/null; then
    systemd-analyze verify --man=no "$units/solnea-wallpaper.service" "$units/solnea-wallpaper.timer" \
        || fail "systemd-analyze rejects the units"
fi

# The installed program finds its Qt part, and the text commands do without it.
solnea=$prefix/bin/solnea
"$solnea" --version | grep -qx 'solnea [0-9.]*' || fail "--version"
"$solnea" cal 2026 5 | grep -q '5月6日 振替休日' || fail "cal"
if ldd "$solnea" | grep -q 'libQt6'; then fail "solnea links Qt: the text commands would load it"; fi
out=$prefix/calendar.png
env -u DISPLAY -u WAYLAND_DISPLAY "$solnea" render --layout month --year 2026 --month 5 --screen 640x480 \
    "$build/app/sample-landscape.jpg" "$out" >/dev/null || fail "render from the installed program"
file "$out" | grep -q 'PNG image data, 640 x' || fail "render wrote no PNG"
echo "check-install: all good"
