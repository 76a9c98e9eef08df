#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real printer for the print tests, on a CUPS server of their own: cupsd started by hand with
# its configuration, spool, logs and socket in one folder (build/cups-test unless given), and a
# cups-pdf queue "solnea-pdf" as its default printer writing every job as a PDF into out/ there.
# The system's CUPS, its configuration and its default printer are never touched; the tests reach
# this server through CUPS_SERVER=<folder>/cups.sock, which ctest sets.
#   tools/cups-test-printer.sh start [FOLDER]   installs what is missing, starts cupsd, adds the queue
#   tools/cups-test-printer.sh stop [FOLDER]    stops that cupsd and removes what start made
# Needs root (cups-pdf runs as root under cupsd).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(realpath -m "${2:-$here/../build/cups-test}")
queue=solnea-pdf
socket=$dir/cups.sock
# cups-pdf reads the settings named by its device beside its main file: a device name of this
# folder's own, so servers of other build folders side by side keep theirs.
device=solnea-$(printf '%s' "$dir" | md5sum | cut -c1-8)
queueConf=/etc/cups/cups-pdf-$device.conf

running() { CUPS_SERVER=$socket lpstat -r 2>/dev/null | grep -q "is running"; }

stop() {
    if [[ -f $dir/cupsd.pid ]]; then
        kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break; sleep 0.1; done
        rm -f "$dir/cupsd.pid"
    fi
    if [[ -f $queueConf ]] && grep -q "^# solnea test printer" "$queueConf"; then
        rm -f "$queueConf"
    fi
    rm -rf "$dir/conf" "$dir/spool" "$dir/cache" "$dir/state" "$dir/logs" "$socket"
}

case "${1:-}" in
start)
    "$here/install-deps.sh" "$here/print-test-packages.txt"
    stop
    mkdir -p "$dir"/{conf/ppd,conf/ssl,spool/tmp,cache,state,logs,out}
    chmod 1777 "$dir/out"
    chmod 0755 "$dir" "$dir/conf"
    chgrp lp "$dir/spool" "$dir/spool/tmp" "$dir/cache" 2>/dev/null || true
    chmod 0710 "$dir/spool"
    chmod 1770 "$dir/spool/tmp"
    cat > "$dir/conf/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType Basic
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat > "$dir/conf/cups-files.conf" <<CONF
SystemGroup root
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/logs/access_log
ErrorLog $dir/logs/error_log
PageLog $dir/logs/page_log
CONF
    # Every job into one folder, each file named after its job so none overwrites another.
    printf '# solnea test printer (%s)\nOut %s\nAnonDirName %s\nLabel 2\n' "$dir" "$dir/out" "$dir/out" > "$queueConf"
    cupsd -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf"
    for _ in $(seq 50); do running && break; sleep 0.2; done
    running || { echo "cupsd did not start (see $dir/logs/error_log)" >&2; exit 1; }
    pgrep -f -n -- "cupsd -. $dir/conf/cupsd.conf -s $dir/conf/cups-files.conf" > "$dir/cupsd.pid"
    ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
    CUPS_SERVER=$socket lpadmin -p "$queue" -E -v "cups-pdf:/$device" -P "$ppd"
    CUPS_SERVER=$socket lpadmin -d "$queue"
    echo "default printer $queue on CUPS_SERVER=$socket, jobs written to $dir/out"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop [FOLDER]" >&2
    exit 2
    ;;
esac
