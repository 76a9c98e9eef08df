#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
# Strict: every warning fails; offline, so the screenshot's and the URLs' reachability is not checked.
appstreamcli validate --strict --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -qx 'Exec=solnea %f' "$desktop" || fail "the desktop entry does not start solnea"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
for key in 'Name' 'Name\[ja\]' 'Comment' 'Comment\[ja\]' 'Categories=Graphics;Photography;$' 'StartupWMClass=solnea$' 'MimeType=.*image/jpeg;.*image/png;'; do
    grep -q "^$key" "$desktop" || fail "the desktop entry lacks $key"
done

grep -q '^MimeType=.*application/x-solnea-calendar;' "$desktop" || fail "the desktop entry does not open calendars"
# The calendar's type, read as shared-mime-info reads it: the glob reaches the type and its icon.
mime=$prefix/share/mime
test -s "$mime/packages/$id.xml" || fail "no MIME package for the calendar documents"
xmllint --noout "$mime/packages/$id.xml" || fail "the MIME package is no XML"
update-mime-database "$mime" || fail "update-mime-database refuses the package"
grep -qx 'application/x-solnea-calendar:\*.solnea-calendar' "$mime/globs" || fail "no glob for *.solnea-calendar"
grep -qx "application/x-solnea-calendar:$id" "$mime/icons" || fail "the calendar type names another icon"

test -s "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    file "$png" | grep -q "PNG image data, $size x $size," || fail "no ${size}x${size} icon"
done

# The manuals, in English and in Japanese, are compressed, cover the window program and every
# command, pass the linters and fit 80 columns.
for page in man1/solnea.1.gz ja/man1/solnea.1.gz; do
    test -s "$prefix/share/man/$page" || fail "no $page"
    gzip -dc "$prefix/share/man/$page" | grep -q '@PROJECT_VERSION@' && fail "$page has no version"
    if command -v mandoc >/dev/null; then
        lint=$(gzip -dc "$prefix/share/man/$page" | mandoc -Tlint -W warning 2>&1) || { echo "$lint"; fail "mandoc: $page"; }
    fi
    warnings=$(gzip -dc "$prefix/share/man/$page" | LC_ALL=C.UTF-8 groff -ww -z -man -k -Tutf8 2>&1) || true
    [ -z "$warnings" ] || { echo "$warnings"; fail "groff warns on $page"; }
    width=$(LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$prefix/share/man/$page" 2>/dev/null | col -b | wc -L)
    [ "$width" -le 80 ] || fail "$page is $width columns wide"
done
# Japanese sets no space after 、 and 。: the source lines join without the formatter's word space.
stray=$(LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$prefix/share/man/ja/man1/solnea.1.gz" 2>/dev/null \
    | col -b | grep -E '[、。] +[^ ]' || true)
[ -z "$stray" ] || { echo "$stray"; fail "the Japanese man page has a space after 、 or 。"; }
man=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/solnea.1.gz" 2>/dev/null | col -b)
for word in 'solnea cal' 'solnea holidays' 'solnea table' 'solnea days' 'solnea render' 'solnea print' \
    'solnea wallpaper' 'solnea events' 'events.ics' '--help' '--version' '-style' 'solnea-wallpaper.timer' 'NO_COLOR'; do
    grep -qF -- "$word" <<<"$man" || fail "the man page does not mention $word"
done
test -s "$prefix/share/doc/solnea/copyright" || fail "no copyright file"
gzip -t "$prefix/share/doc/solnea/changelog.gz" || fail "no compressed changelog"

# The daily wallpaper's user units, installed but not enabled, run the installed program.
units=$prefix/lib/systemd/user
test -s "$units/solnea-wallpaper.timer" || fail "no solnea-wallpaper.timer"
# Daily, so today's mark moves on and the month turns on the 1st; a missed day is caught up.
grep -qx 'OnCalendar=daily' "$units/solnea-wallpaper.timer" && grep -qx 'Persistent=true' "$units/solnea-wallpaper.timer" \
    || fail "solnea-wallpaper.timer does not run daily and catch up missed days"
grep -qx "ExecStart=$prefix/bin/solnea wallpaper" "$units/solnea-wallpaper.service" \
    || fail "solnea-wallpaper.service does not start the installed program"
if command -v systemd-analyze >/dev/null; then
    systemd-analyze verify --man=no "$units/solnea-wallpaper.service" "$units/solnea-wallpaper.timer" \
        || fail "systemd-analyze rejects the units"
    # The service's own conditions: it starts with a display of either kind, never without one.
    mapfile -t conditions < <(grep '^Condition' "$units/solnea-wallpaper.service")
    [ ${#conditions[@]} -gt 0 ] || fail "solnea-wallpaper.service starts without a display"
    check() { env -u DISPLAY -u WAYLAND_DISPLAY "$@" systemd-analyze condition "${conditions[@]}" >/dev/null 2>&1; }
    if check; then fail "solnea-wallpaper.service starts without a display"; fi
    check DISPLAY=:0 || fail "solnea-wallpaper.service does not start on X11"
    check WAYLAND_DISPLAY=wayland-0 || fail "solnea-wallpaper.service does not start on Wayland"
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
# For one user: the units where systemd looks for a user's own ($XDG_DATA_HOME/systemd/user), and
# uninstalling removes every file the install put and the program's own folders.
home=$prefix/home
mkdir -p "$home"
HOME=$home cmake --install "$build" --prefix "$home/.local" >/dev/null
test -s "$home/.local/share/systemd/user/solnea-wallpaper.timer" || fail "no user unit in ~/.local/share/systemd/user"
test -e "$home/.local/lib/systemd" && fail "user units under ~/.local/lib, where systemd does not look"
grep -qx "ExecStart=$home/.local/bin/solnea wallpaper" \
    "$home/.local/share/systemd/user/solnea-wallpaper.service" || fail "the user's service names another program"
cp "$build/install_manifest.txt" "$prefix/manifest.txt"
cmake -DMANIFEST="$prefix/manifest.txt" -P "$(dirname "$0")/../../cmake/uninstall.cmake" >/dev/null
left=$(find "$home/.local" -type f)
[ -z "$left" ] || fail "uninstall left $left"
find "$home/.local" -path '*solnea*' | grep -q . && fail "uninstall left the program's folders"
echo "check-install: all good"
