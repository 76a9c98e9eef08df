#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program attacked as a hostile user, a broken desktop and a full machine would: FIFOs and
# links where files belong, missing and relative base folders, a home that cannot be written,
# closed pipes, signals and kill -9 in the middle of a write, print servers that pause, refuse or
# never answer. Each case runs the real program in a sandbox of its own and counts crashes, hangs,
# false successes, lost files and writes outside the folders the program owns. Also: desktops
# that take a setting and store nothing, folders named like commands on sway, a HEIC grid made to
# hold the decoder, odd calendar documents, settings saved by several runs at once, root's program
# outside the system folders, and Debian's default Xfce channel.
#   tests/attack.sh [BUILD]      (BUILD defaults to build; slow, not part of make test)
# Needs root for the cases run as another user (nobody); the print cases use the test printer of
# tools/cups-test-printer.sh when it runs (CUPS_SERVER=BUILD/cups-test/cups.sock).
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
solnea=$build/app/solnea
photo=$build/app/sample-landscape.jpg
[[ -x $solnea && -f $photo ]] || { echo "build the program first (make build)" >&2; exit 2; }

root=$(mktemp -d /tmp/solnea-attack-XXXXXX)
chmod 0755 "$root"
trap 'rm -rf "$root"' EXIT
# A copy of the program of its own: temp.bmp beside a program the user owns is right, and must
# not land in the build folder, where it would be one more picture in the window's grid.
mkdir "$root/app"
cp -a "$build/app/solnea" "$build/app"/*.so "$root/app/"
[[ -d $build/app/plugins ]] && cp -a "$build/app/plugins" "$root/app/"
solnea=$root/app/solnea
crashes=0 hangs=0 falseSuccess=0 losses=0 strays=0 cases=0
failures=()

note() { failures+=("$1"); echo "  FAULT: $1"; }

# A fresh sandbox: home, XDG folders, TMPDIR and a working folder, all under $box.
sandbox() {
    box=$root/$1
    mkdir -p "$box"/{home,tmp,cwd,out}
    cp "$photo" "$box/out/photo.jpg"
    export HOME=$box/home TMPDIR=$box/tmp XDG_CONFIG_HOME=$box/home/.config XDG_DATA_HOME=$box/home/.local/share \
        XDG_CACHE_HOME=$box/home/.cache QT_QPA_PLATFORM=offscreen CUPS_SERVER=$box/no-cups.sock
    unset XDG_RUNTIME_DIR DISPLAY WAYLAND_DISPLAY PRINTER LPDEST DBUS_SESSION_BUS_ADDRESS
    touch "$box/.start"
}

# run EXPECTED-STATUS LIMIT-SECONDS COMMAND...: status 0/1/2 as expected, no signal, no hang.
run() {
    local expected=$1 limit=$2
    shift 2
    cases=$((cases + 1))
    (cd "$box/cwd" && timeout -s KILL "$limit" "$@" >"$box/stdout" 2>"$box/stderr")
    status=$?
    if [[ $status -eq 137 ]]; then
        hangs=$((hangs + 1)); note "$name: no end within ${limit}s"
    elif [[ $status -gt 128 ]]; then
        crashes=$((crashes + 1)); note "$name: ended by signal $((status - 128))"
    elif [[ $expected -ne 0 && $status -eq 0 ]]; then
        falseSuccess=$((falseSuccess + 1)); note "$name: exit 0 where it failed: $(head -c 300 "$box/stdout")"
    elif [[ $status -ne $expected ]]; then
        note "$name: exit $status, expected $expected: $(head -c 300 "$box/stderr")"
    fi
}

said() { grep -q -- "$1" "$box/stderr" || note "$name: does not say '$1': $(head -c 300 "$box/stderr")"; }

# Nothing new where the program could write by mistake (the file system's root, the program's
# folder, the real home and its folders of the program; TMPDIR is the sandbox's own), nothing in
# the working folder, no temporaries left anywhere. (Other programs on the machine may write
# elsewhere meanwhile, /tmp included; those places are not looked at.)
realHome=$(getent passwd "$(id -u)" | cut -d: -f6)
watched=(/ /usr/bin "$build/app" "$root/app" "$realHome" "$realHome/.config/solnea" "$realHome/.local/share/solnea")
clean() {
    local stray
    # temp.bmp beside a copy the user owns is the program's own; for another user it is not.
    local own=$root/app/temp.bmp
    [[ ${asOther:-0} -eq 1 ]] && own=/nothing
    stray=$(find "${watched[@]}" -maxdepth 1 -newer "$box/.start" ! -type d 2>/dev/null \
        | grep -v -e "^$root/[^a]" -e "^$own\$" | head -5)
    stray+=$(find / "$realHome" -maxdepth 1 -newer "$box/.start" -name '*solnea*' 2>/dev/null | head -5)
    [[ -z $stray ]] || { strays=$((strays + 1)); note "$name: wrote outside the sandbox: $stray"; }
    if [[ -n $(ls -A "$box/cwd") ]]; then strays=$((strays + 1)); note "$name: wrote into the working folder: $(ls -A "$box/cwd")"; fi
    if [[ -n $(ls -A "$box/tmp") ]]; then strays=$((strays + 1)); note "$name: left in TMPDIR: $(ls -A "$box/tmp")"; fi
    local left
    left=$(find "$box" -name '.*.solnea-*' | head -3)
    [[ -z $left ]] || { strays=$((strays + 1)); note "$name: left temporaries: $left"; }
}

intact() { cmp -s "$1" "$2" || { losses=$((losses + 1)); note "$name: $1 changed or lost"; }; }

render=("$solnea" render --layout month --year 2026 --month 5)

echo "attack run on $solnea"

name="FIFO settings.ini at start"; sandbox fifo-settings
mkdir -p "$XDG_CONFIG_HOME/solnea" && mkfifo "$XDG_CONFIG_HOME/solnea/settings.ini"
run 1 20 "$solnea" wallpaper --layout month --screen 640x480 "$box/out/photo.jpg"
said "普通のファイルではない"; [[ -p $XDG_CONFIG_HOME/solnea/settings.ini ]] || note "$name: the FIFO was replaced"; clean

name="FIFO given as the picture"; sandbox fifo-picture
mkfifo "$box/out/fifo.jpg"
run 1 20 "${render[@]}" "$box/out/fifo.jpg" "$box/out/c.png"; clean
name="FIFO given as a twelve-month picture"; sandbox fifo-twelve-picture
mkfifo "$box/out/fifo.jpg"
run 1 20 "$solnea" print --layout twelve --year 2027 "$box/out/fifo.jpg" --pdf "$box/out/c.pdf"
said "名前付きパイプ"; [[ ! -e $box/out/c.pdf ]] || note "$name: wrote a PDF"; clean

# A FIFO where the events file is: every command that reads it refuses at once, none writes over it.
n=0
for words in "cal 2027 1" "days 2027 1" "events list" "events add 2027-01-02 x" \
    "print --layout twelve --year 2027 @photo --pdf @pdf"; do
    n=$((n + 1)); name="FIFO events.ics: ${words%% @*}"; sandbox "fifo-events-$n"
    mkdir -p "$XDG_DATA_HOME/solnea" && mkfifo "$XDG_DATA_HOME/solnea/events.ics"
    read -ra command <<<"$words"
    command=("${command[@]/#@photo/$box/out/photo.jpg}"); command=("${command[@]/#@pdf/$box/out/c.pdf}")
    run 1 20 "$solnea" "${command[@]}"
    said "名前付きパイプ"; [[ -p $XDG_DATA_HOME/solnea/events.ics ]] || note "$name: the FIFO was replaced"
    [[ ! -e $box/out/c.pdf ]] || note "$name: wrote a PDF"; clean
done

name="FIFO given to events import"; sandbox fifo-import
mkfifo "$box/out/fifo.ics"
run 1 20 "$solnea" events import "$box/out/fifo.ics"
said "名前付きパイプ"; [[ ! -e $XDG_DATA_HOME/solnea/events.ics ]] || note "$name: made an events file"; clean

name="FIFO given as the saved calendar"; sandbox fifo-calendar
mkfifo "$box/out/f.solnea-calendar"
run 1 20 "$solnea" print --calendar "$box/out/f.solnea-calendar" --pdf "$box/out/c.pdf"
said "名前付きパイプ"; [[ ! -e $box/out/c.pdf ]] || note "$name: wrote a PDF"; clean

name="picture named without its suffix"; sandbox no-suffix
run 1 20 "${render[@]}" "$box/out/photo" "$box/out/c.png"; [[ ! -e $box/out/c.png ]] || note "$name: wrote a PNG"; clean

name="relative XDG folders"; sandbox relative-xdg
export XDG_CONFIG_HOME=config XDG_DATA_HOME=data XDG_CACHE_HOME=cache
run 1 20 "$solnea" wallpaper --layout month --screen 640x480 "$box/out/photo.jpg"
[[ -f $HOME/.config/solnea/settings.ini ]] || note "$name: settings not under HOME/.config"; clean

name="no home at all (nobody, HOME unset)"; sandbox no-home; asOther=1
chown nobody "$box/tmp" "$box/cwd"
run 1 20 setpriv --reuid=nobody --regid=nogroup --clear-groups env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
    -u XDG_CACHE_HOME "$solnea" wallpaper --layout month --screen 640x480 "$box/out/photo.jpg"
said "ホームフォルダーがない"; [[ ! -e /.config ]] || note "$name: /.config exists"; clean; asOther=0

name="read-only config folder (wallpaper set, settings not)"; sandbox read-only-config; asOther=1
mkdir -p "$XDG_CONFIG_HOME/solnea" "$box/home/.local/share"
chown -R nobody "$box/home" "$box/tmp" "$box/cwd"
chmod 0500 "$XDG_CONFIG_HOME/solnea"
run 1 20 setpriv --reuid=nobody --regid=nogroup --clear-groups env XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile \
    "$solnea" wallpaper --layout month --screen 640x480 "$box/out/photo.jpg"
said "設定を保存できませんでした"; clean; asOther=0

name="settings.ini a link to another file"; sandbox settings-link
mkdir -p "$XDG_CONFIG_HOME/solnea" && echo keep > "$box/out/victim" && cp "$box/out/victim" "$box/victim.orig"
ln -s "$box/out/victim" "$XDG_CONFIG_HOME/solnea/settings.ini"
run 1 20 "$solnea" wallpaper --layout month --screen 640x480 "$box/out/photo.jpg"
intact "$box/out/victim" "$box/victim.orig"; clean

name="300 MB settings.ini"; sandbox huge-settings
mkdir -p "$XDG_CONFIG_HOME/solnea" && truncate -s 300M "$XDG_CONFIG_HOME/solnea/settings.ini"
run 1 20 "$solnea" wallpaper --layout month --screen 640x480 "$box/out/photo.jpg"
said "大きすぎる"; [[ $(stat -c %s "$XDG_CONFIG_HOME/solnea/settings.ini") -eq 314572800 ]] || note "$name: file changed"; clean

name="output a link to another file"; sandbox output-link
echo keep > "$box/out/victim" && cp "$box/out/victim" "$box/victim.orig" && ln -s "$box/out/victim" "$box/out/c.png"
run 0 30 "${render[@]}" "$box/out/photo.jpg" "$box/out/c.png"
intact "$box/out/victim" "$box/victim.orig"; [[ ! -L $box/out/c.png ]] || note "$name: link still there"; clean

name="output on a full device"; sandbox dev-full
run 1 30 sh -c '"$@" >/dev/full' sh "${render[@]}" "$box/out/photo.jpg" -; clean

name="output a FIFO nobody reads"; sandbox fifo-output
mkfifo "$box/out/c.png"
run 1 30 "${render[@]}" "$box/out/photo.jpg" "$box/out/c.png"; clean

name="standard output closed after 10 bytes"; sandbox closed-pipe
cases=$((cases + 1))
(cd "$box/cwd" && timeout -s KILL 30 "${render[@]}" "$box/out/photo.jpg" - | head -c 10 >/dev/null)
[[ ${PIPESTATUS[0]} -ne 137 ]] || { hangs=$((hangs + 1)); note "$name: hung"; }
clean

for signal in INT TERM; do
    name="SIG$signal while a twelve-month PDF is written"; sandbox "sig-$signal"
    echo old > "$box/out/c.pdf" && cp "$box/out/c.pdf" "$box/old.pdf"
    cases=$((cases + 1))
    (cd "$box/cwd" && exec "$solnea" print --layout twelve --year 2026 "$box/out/photo.jpg" --pdf "$box/out/c.pdf" \
        >/dev/null 2>&1) &
    pid=$!
    sleep 0.3
    kill -s "$signal" "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    [[ $status -eq 0 ]] || intact "$box/out/c.pdf" "$box/old.pdf"
    clean
done

name="kill -9 leftovers: swept at once, by their writer's exact names only"; sandbox kill-9
echo old > "$box/out/c.png" && cp "$box/out/c.png" "$box/old.png"
ended=$(sh -c 'echo $$')  # a process that has ended by now
touch "$box/out/.c.png.solnea-$ended-AbCdEf" "$box/out/.other.png.solnea-$ended-GhIjKl"
# The user's own files of similar names, and a temporary of the old kind's pattern, stay.
touch -d '2 hours ago' "$box/out/.settings.ini.solnea-backup" "$box/out/.c.png.solnea-Qw12er"
cp "$box/out/.settings.ini.solnea-backup" "$box/backup.orig"
run 0 30 "${render[@]}" "$box/out/photo.jpg" "$box/out/c.png"
[[ ! -e $box/out/.c.png.solnea-$ended-AbCdEf && ! -e $box/out/.other.png.solnea-$ended-GhIjKl ]] \
    || note "$name: a killed writer's temporaries stayed"
[[ -e $box/out/.settings.ini.solnea-backup && -e $box/out/.c.png.solnea-Qw12er ]] \
    || { losses=$((losses + 1)); note "$name: a file of the user's was removed"; }
rm -f "$box/out/.settings.ini.solnea-backup" "$box/out/.c.png.solnea-Qw12er"; clean

# A real writer killed with -9 in the middle of a twelve-photo A3 PDF: the old PDF stays, and the
# next write into the folder removes the large temporary at once.
name="kill -9 during a twelve-photo A3 PDF"; sandbox kill-9-print
echo old > "$box/out/c.pdf" && cp "$box/out/c.pdf" "$box/old.pdf"
photos=()
for m in $(seq 12); do cp "$photo" "$box/out/p$m.jpg"; photos+=("$box/out/p$m.jpg"); done
cases=$((cases + 1))
(cd "$box/cwd" && exec "$solnea" print --layout twelve --year 2026 --paper A3 "${photos[@]}" --pdf "$box/out/c.pdf" \
    >/dev/null 2>&1) &
pid=$!
for _ in $(seq 400); do
    compgen -G "$box/out/.c.pdf.solnea-*" >/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
intact "$box/out/c.pdf" "$box/old.pdf"
run 0 30 "${render[@]}" "$box/out/photo.jpg" "$box/out/next.png"
left=$(compgen -G "$box/out/.c.pdf.solnea-*")
[[ -z $left ]] || { strays=$((strays + 1)); note "$name: the killed writer's temporary stayed: $left"; }
clean

name="thumbnail cache entry planted as a link (the window, ended by SIGTERM)"; sandbox cache-link
mkdir -p "$XDG_CACHE_HOME/thumbnails/normal" "$XDG_CACHE_HOME/thumbnails/large"
chmod -R 0700 "$XDG_CACHE_HOME/thumbnails"
echo keep > "$box/out/victim" && cp "$box/out/victim" "$box/victim.orig"
entry=$(printf '%s' "file://$box/out/photo.jpg" | md5sum | cut -c1-32).png
ln -s "$box/out/victim" "$XDG_CACHE_HOME/thumbnails/normal/$entry"
ln -s "$box/out/victim" "$XDG_CACHE_HOME/thumbnails/large/$entry"
cases=$((cases + 1))
(cd "$box/cwd" && timeout -s TERM 8 "$solnea" "$box/out/photo.jpg" >/dev/null 2>&1)
status=$?
# Ended by the TERM of timeout (124) is expected; any other signal is a crash.
[[ $status -le 128 ]] || { crashes=$((crashes + 1)); note "$name: ended by signal $((status - 128))"; }
intact "$box/out/victim" "$box/victim.orig"; clean

# GNOME reported as set while nothing stored the picture: GIO's memory backend, dconf without a
# session bus (cron, ssh). Each says so and exits 1.
for backend in memory dconf; do
    name="GNOME settings that store nothing: $backend"; sandbox "gio-$backend"
    run 1 30 env XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=$backend DBUS_SESSION_BUS_ADDRESS=unix:path=$box/no-bus \
        "$solnea" wallpaper --layout month --screen 640x480 "$box/out/photo.jpg"
    said "設定できませんでした"; clean
done

# sway expands the picture's path with wordexp(3): folders named like commands must run nothing.
fakeswaymsg=$build/tests/wallpaper/fakeswaymsg
if [[ -x $fakeswaymsg ]]; then
    n=0
    for folder in 'apps$(touch INJECTED)x' 'apps`touch INJECTED`x' 'apps$HOME' 'my apps;exec touch INJECTED' data; do
        n=$((n + 1)); name="sway with the program in '$folder'"; sandbox "sway-$n"
        program=$box/$folder
        [[ $folder == data ]] && { program=$box/bin; export XDG_DATA_HOME=$box/'data$(touch INJECTED)'; name="sway with the data home in '$XDG_DATA_HOME'"; }
        mkdir -p "$program" "$box/fakebin" && cp -a "$root/app/." "$program/"
        [[ $folder == data ]] && chmod 0777 "$program" # not the user's alone: temp.bmp goes to the data home
        cp "$fakeswaymsg" "$box/fakebin/swaymsg"
        run 0 30 env PATH="$box/fakebin:$PATH" XDG_CURRENT_DESKTOP=sway SWAYSOCK="$box/sway.sock" \
            SOLNEA_SWAYMSG_LOG="$box/swaymsg.log" "$program/solnea" wallpaper --layout month --screen 640x480 "$box/out/photo.jpg"
        injected=$(find "$root" -name INJECTED 2>/dev/null | head -1)
        [[ -z $injected ]] || { falseSuccess=$((falseSuccess + 1)); note "$name: sway ran a command: $injected"; rm -f "$injected"; }
        expanded=$(cut -f2 "$box/swaymsg.log" 2>/dev/null)
        [[ -n $expanded && $expanded != error* && -f $expanded ]] || { falseSuccess=$((falseSuccess + 1)); note "$name: sway was given no picture it finds: $expanded"; }
        rm -rf "$program"; clean
    done
else
    echo "  (no $fakeswaymsg: the sway cases are left out; build the tests first)"
fi

# A HEIC grid of 141 x 141 tiles that declares 256 x 256: refused at once, not decoded for seconds.
bomb=$build/tests/heif/fixtures/grid-bomb.heic
if [[ -f $bomb ]]; then
    name="HEIC grid of 19881 tiles declared 256x256"; sandbox heic-bomb
    cp "$bomb" "$box/out/bomb.heic"
    run 1 10 "${render[@]}" "$box/out/bomb.heic" "$box/out/c.png"
    said "画像"; [[ ! -e $box/out/c.png ]] || note "$name: wrote a PNG"; clean
fi

# Documents with years past the engine's dates or a version that is no number.
n=0
for body in '"version": 1, "year": 9999, "startMonth": 12' '"version": "99", "year": 2026' '"version": 1, "year": "2026"'; do
    n=$((n + 1)); name="odd calendar document: $body"; sandbox "odd-document-$n"
    printf '{"format": "solnea-calendar", %s}\n' "$body" > "$box/out/odd.solnea-calendar"
    run 1 20 "$solnea" print --calendar "$box/out/odd.solnea-calendar" --pdf "$box/out/c.pdf"
    [[ ! -e $box/out/c.pdf ]] || note "$name: wrote a PDF"; clean
done

# Six runs saving the settings at once: every value another run set stays, the file stays whole.
name="six wallpaper runs saving the settings at once"; sandbox settings-race
mkdir -p "$XDG_CONFIG_HOME/solnea" && printf '[Window]\nFolder=/keep/this\n' > "$XDG_CONFIG_HOME/solnea/settings.ini"
pids=()
for position in top-left top-right bottom-left bottom-right bottom auto; do
    (cd "$box/cwd" && exec timeout -s KILL 60 "$solnea" wallpaper --layout month --screen 640x480 --position "$position" \
        "$box/out/photo.jpg" >/dev/null 2>&1) &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    cases=$((cases + 1)); wait "$pid"; status=$?
    [[ $status -le 128 ]] || { crashes=$((crashes + 1)); note "$name: ended by signal $((status - 128))"; }
done
grep -q '^Folder=/keep/this$' "$XDG_CONFIG_HOME/solnea/settings.ini" \
    || { losses=$((losses + 1)); note "$name: a value another run kept was lost"; }
grep -q '^Position=' "$XDG_CONFIG_HOME/solnea/settings.ini" || note "$name: no run's own value was saved"
clean

# temp.bmp beside root's program in a folder of root's outside its home and /tmp (/srv/x/ or so).
if [[ $(id -u) -eq 0 ]]; then
    name="root's program outside /usr, /opt, its home and /tmp"; sandbox root-program
    program=$(mktemp -d "$build/solnea-attack-program-XXXXXX")
    chmod 0755 "$program" && cp -a "$root/app/." "$program/"
    run 0 30 env XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile "$program/solnea" wallpaper --layout month \
        --screen 640x480 "$box/out/photo.jpg"
    [[ ! -e $program/temp.bmp ]] || { strays=$((strays + 1)); note "$name: temp.bmp written into $program"; }
    [[ -f $XDG_DATA_HOME/solnea/temp.bmp ]] || note "$name: no temp.bmp in the data home"
    rm -rf "$program"; clean
fi

# Xfce over Debian's default channel (desktop-base), which lists only the numbered keys of old
# xfdesktop: the keys xfdesktop 4.18 reads must be set, or the run is a false success.
defaults=/usr/share/desktop-base/profiles/xdg-config/xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml
if [[ -f $defaults ]] && command -v xfconf-query >/dev/null && command -v dbus-run-session >/dev/null; then
    name="Xfce over desktop-base's default channel"; sandbox xfce-defaults
    mkdir -p "$box/config-dirs/xfce4/xfconf/xfce-perchannel-xml" && cp "$defaults" "$box/config-dirs/xfce4/xfconf/xfce-perchannel-xml/"
    run 0 60 env XDG_CONFIG_DIRS="$box/config-dirs" XDG_CURRENT_DESKTOP=XFCE dbus-run-session -- sh -c \
        '"$1" wallpaper --layout month --screen 640x480 "$2" >/dev/null || exit 1
         for p in $(xfconf-query -c xfce4-desktop -l | grep "/workspace[0-9]*/last-image$"); do
             xfconf-query -c xfce4-desktop -p "$p"; done >"$3"' sh "$solnea" "$box/out/photo.jpg" "$box/xfce.txt"
    grep -q 'temp.bmp$' "$box/xfce.txt" 2>/dev/null \
        || { falseSuccess=$((falseSuccess + 1)); note "$name: set, but no key xfdesktop reads names the picture"; }
    clean
fi

name="print server that takes connections and never answers"; sandbox silent-server
port=$(python3 - <<'PY'
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
)
python3 -c "
import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); s.bind(('127.0.0.1', $port)); s.listen(16)
held = []
end = time.time() + 60
s.settimeout(1)
while time.time() < end:
    try: held.append(s.accept())
    except OSError: pass
" &
server=$!
sleep 0.3
export CUPS_SERVER=127.0.0.1:$port
run 1 40 "$solnea" print --layout month --year 2026 --month 5 "$box/out/photo.jpg"
said "応答しません"
kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
clean

cups=$build/cups-test/cups.sock
if [[ -S $cups ]] && CUPS_SERVER=$cups lpstat -r 2>/dev/null | grep -q "is running"; then
    for held in paused missing-device; do
        name="print to a queue: $held"; sandbox "print-$held"
        export CUPS_SERVER=$cups
        queue=solnea-attack-$held-$$
        device=$(CUPS_SERVER=$cups lpstat -v solnea-pdf | sed 's/.* //')
        [[ $held == missing-device ]] && device=ipp://127.0.0.1:1/ipp/print
        lpadmin -p "$queue" -E -v "$device" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
        [[ $held == paused ]] && cupsdisable "$queue"
        PRINTER=$queue run 1 40 "$solnea" print --layout month --year 2026 --month 5 "$box/out/photo.jpg"
        said "送りましたが"
        cancel -a "$queue" 2>/dev/null; lpadmin -x "$queue"
        clean
    done
else
    echo "  (no test printer: the paused and missing-device queues are left out; tools/cups-test-printer.sh start)"
fi

echo
echo "$cases cases: $crashes crash, $losses loss, $falseSuccess false success, $hangs hang, $strays stray write"
[[ ${#failures[@]} -eq 0 ]] && exit 0
printf '  %s\n' "${failures[@]}"
exit 1
