#!/usr/bin/env bash
# A real printer for the print tests: CUPS started by hand (no service manager runs in CI) with a
# cups-pdf queue "solnea-pdf" as the default printer, writing every job as a PDF into one folder.
#   tools/cups-test-printer.sh start   installs what is missing, starts cupsd, adds the queue
#   tools/cups-test-printer.sh stop    removes the queue and stops the cupsd that start started
# Needs root (it configures the system's CUPS).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=/var/spool/cups-pdf/solnea
pidfile=/tmp/solnea-cupsd.pid
queue=solnea-pdf

running() { lpstat -r 2>/dev/null | grep -q "is running"; }

case "${1:-}" in
start)
    "$here/install-deps.sh" "$here/print-test-packages.txt"
    mkdir -p "$out"
    chmod 1777 "$out"
    conf=/etc/cups/cups-pdf.conf
    # Every job into one folder, each file named after its job so none overwrites another.
    sed -i -E "s|^#?Out .*|Out $out|; s|^#?AnonDirName .*|AnonDirName $out|; s|^#?Label .*|Label 2|" "$conf"
    grep -q "^Out " "$conf" || echo "Out $out" >> "$conf"
    grep -q "^Label " "$conf" || echo "Label 2" >> "$conf"
    if ! running; then
        mkdir -p /run/cups
        cupsd
        for _ in $(seq 50); do running && break; sleep 0.2; done
        running || { echo "cupsd did not start" >&2; exit 1; }
        pgrep -x -n cupsd > "$pidfile"
    fi
    ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
    lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd"
    lpadmin -d "$queue"
    echo "default printer $queue, jobs written to $out"
    ;;
stop)
    lpadmin -x "$queue" 2>/dev/null || true
    if [[ -f "$pidfile" ]]; then
        kill "$(cat "$pidfile")" 2>/dev/null || true
        rm -f "$pidfile"
    fi
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
