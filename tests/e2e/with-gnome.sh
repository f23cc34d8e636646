#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against a GNOME Shell of its own (gnome-shell --headless,
# with XWayland), on a session bus of its own and a second private bus that
# stands in for the system bus, in a private runtime folder and home. Its
# unsafe mode lets the command photograph the screen through it.
# The session bus starts the accessibility bus alone: on the desktop's own
# services the shell would start a dozen (the calendar and its data server,
# online accounts, volume monitors, portals) that the test never uses, and
# that hold up the shell's start on a loaded machine. Settings are kept in
# memory, without the dconf service.
# Usage: with-gnome.sh COMMAND [ARGS...]
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
# shellcheck source=lib.sh
source "$here/lib.sh"
command -v gnome-shell >/dev/null || die "gnome-shell is not installed"

work=$(mktemp -d)
step="starting"
on_exit rm -rf "$work"
on_exit unmount_portal "$work/runtime/doc"
# set -e ends the script silently at a failed step: the step is said, and
# what the shell said meanwhile. Every way to the end but a failure runs
# the command.
# shellcheck disable=SC2317 # run by on_exit
said_where_it_stopped() {
    if [[ "$step" != "running the command" ]]; then
        warn "failed while $step"
        tail -n 40 "$work/shell.log" >&2 2>/dev/null || true
    fi
}
on_exit said_where_it_stopped

# bus NAME [SERVICE_DIR]: starts a bus of the test's own, a child, that
# starts the services of SERVICE_DIR alone; its pid in $bus_pid, its address
# in $bus_address.
bus() {
    local name=$1 services=${2:-}
    {
        echo '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
        echo ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">'
        echo "<busconfig><type>session</type><listen>unix:tmpdir=$work</listen>"
        [[ -z "$services" ]] || echo "<servicedir>$services</servicedir>"
        echo '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
        echo '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>'
    } >"$work/$name.conf"
    mkfifo "$work/$name.address"
    dbus-daemon --config-file="$work/$name.conf" --nofork --print-address=3 3>"$work/$name.address" \
        >"$work/$name.log" 2>&1 &
    bus_pid=$!
    on_exit stop_child "$bus_pid"
    read -r -t 20 bus_address <"$work/$name.address" ||
        die "the private $name bus did not start: $(cat "$work/$name.log")"
}

step="starting the private buses"
mkdir -m 700 "$work/runtime" "$work/home"
mkdir "$work/services"
accessibility=/usr/share/dbus-1/services/org.a11y.Bus.service
[[ -e "$accessibility" ]] && cp "$accessibility" "$work/services/"
bus system
export DBUS_SYSTEM_BUS_ADDRESS=$bus_address
bus session "$work/services"
export DBUS_SESSION_BUS_ADDRESS=$bus_address GSETTINGS_BACKEND=memory
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# GNOME Shell 43 starts ibus-daemon (as it starts, and whenever XWayland
# does) through GLib.spawn_async with a JavaScript child set-up, which runs in
# the forked child of a threaded process. When another thread held GType's
# lock at the fork, the child, alone in its process, sleeps for ever on a
# futex nothing can wake, and the shell's main loop waits for ever on the
# child. A fork in that state is ended: GLib takes its closed pipe for a
# started child, and the shell goes on without ibus, which nothing here needs.
release_deadlocked_forks() {
    local shell=$1 child
    while kill -0 "$shell" 2>/dev/null; do
        for child in $(pgrep -P "$shell" -x gnome-shell); do
            if [[ "$(cat "/proc/$child/wchan" 2>/dev/null)" == *futex* &&
                "$(ls "/proc/$child/task" 2>/dev/null)" =~ ^[0-9]+$ ]]; then
                warn "ended a fork of the shell deadlocked before its exec"
                kill -KILL "$child" 2>/dev/null || true
            fi
        done
        # Nothing announces the deadlock: it is looked for.
        sleep 0.2
    done
}

# The services the bus starts for the shell (its portals among them) keep
# their folders and mounts in the test's folders too, and end with the bus.
step="starting GNOME Shell"
services_use "$XDG_RUNTIME_DIR" HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" \
    XDG_DATA_HOME="$XDG_DATA_HOME" XDG_CACHE_HOME="$XDG_CACHE_HOME"
gnome-shell --headless --virtual-monitor 1280x1024 --wayland-display=gnome --unsafe-mode \
    </dev/null >"$work/shell.log" 2>&1 &
shell=$!
on_exit stop_child "$shell"
release_deadlocked_forks "$shell" &
on_exit stop_child "$!"
# Ready once its JavaScript serves the bus; it logs its start only after a
# start-up animation, which a loaded machine may hold up for long.
if ! timeout 60 gdbus wait --session --timeout 60 org.gnome.Shell.Screenshot ||
    ! kill -0 "$shell" 2>/dev/null; then
    die "GNOME Shell did not start"
fi
# XWayland's display and the key it admits its clients by, as the shell has them.
shell_variable() {
    timeout 20 gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell \
        -m org.gnome.Shell.Eval "imports.gi.GLib.getenv('$1')" |
        sed -n 's/^(true, .\"\(.*\)\".)$/\1/p'
}
step="asking the shell for its X display"
DISPLAY=$(shell_variable DISPLAY)
XAUTHORITY=$(shell_variable XAUTHORITY)
[[ "$DISPLAY" == :* ]] || die "the shell has no XWayland display"
step="leaving the overview"
# It starts in the overview, where windows stand as thumbnails.
timeout 20 gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.gnome.Shell.Eval \
    "imports.ui.main.overview.hide(); 1" >/dev/null
export DISPLAY XAUTHORITY WAYLAND_DISPLAY=$work/runtime/gnome
status=0 step="running the command"
"$@" || status=$?
if ((status != 0)); then
    echo "GNOME Shell said:" >&2
    grep -E 'JS ERROR|Gjs|CRITICAL' "$work/shell.log" | tail -n 30 >&2
fi
exit "$status"
