#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test on a session bus of its own whose daemons (xfconfd, dconf, the stand-ins the bus
# starts) get a fresh home, configuration, data, cache and runtime folder of their own, removed
# after: nothing from the machine's or another run's settings is read, nothing is left.
#   private-session.sh COMMAND [ARGUMENT...]
set -eu
box=$(mktemp -d "${TMPDIR:-/tmp}/solnea-session-XXXXXX")
trap 'rm -rf "$box"' EXIT
mkdir -p "$box/home/.config" "$box/home/.local/share" "$box/home/.cache" "$box/home/.local/state" \
    "$box/config-dirs" "$box/runtime"
chmod 0700 "$box/runtime"
export HOME="$box/home" XDG_CONFIG_HOME="$box/home/.config" XDG_CONFIG_DIRS="$box/config-dirs" \
    XDG_DATA_HOME="$box/home/.local/share" XDG_CACHE_HOME="$box/home/.cache" \
    XDG_STATE_HOME="$box/home/.local/state" XDG_RUNTIME_DIR="$box/runtime" SOLNEA_PRIVATE_BUS=1
status=0
dbus-run-session -- "$@" || status=$?
exit "$status"
