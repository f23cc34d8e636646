# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by the end-to-end scripts, beside scripts/lib.sh: bounded waits for
# processes to end and for a line in a log, picture folders of each run's
# own, the session bus's services kept in the test's folders. Source it.

# How long a process asked to end may take before it is killed.
readonly STOP_GRACE=5

# Waits up to $2 seconds for child $1 to end, and returns its exit status;
# past that it kills the child and returns 124. The wait ends with the child,
# not on a clock: a watchdog kills it only when it has outlived the bound,
# and then ends with status 124 itself.
wait_at_most() {
    local pid=$1 seconds=$2 watchdog status=0 fired=0
    # The watchdog keeps nothing of the test's open (no output pipes), so
    # that it never holds up whoever reads the test's output.
    (
        trap 'kill "$nap" 2>/dev/null; exit 0' TERM
        sleep "$seconds" &
        nap=$!
        wait "$nap"
        kill -KILL "$pid" 2>/dev/null
        exit 124
    ) </dev/null >/dev/null 2>&1 &
    watchdog=$!
    wait "$pid" 2>/dev/null || status=$?
    kill "$watchdog" 2>/dev/null || true
    wait "$watchdog" 2>/dev/null || fired=$?
    if ((fired == 124)); then
        return 124
    fi
    return "$status"
}

# Asks child $1 to end, and kills it if it has not within the grace period.
stop_child() {
    local pid=$1
    [[ -n "$pid" ]] || return 0
    kill -TERM "$pid" 2>/dev/null || true
    wait_at_most "$pid" "$STOP_GRACE" || true
}

# Each run takes its pictures into a folder of its own, under
# ROOT/.runs/, and publishes it as ROOT/NAME (a symbolic link) when it ends.
# Two suites on one build tree therefore never write into, or delete, each
# other's pictures; a reader of a published folder holds a shared lock while
# it copies, and a publisher deletes the folder it replaces only under the
# lock, so nothing is deleted while it is being read.
# Usage: shots=$(pictures_begin ROOT NAME); ...; pictures_publish ROOT NAME "$shots"
pictures_begin() {
    local root=$1 name=$2
    mkdir -p "$root/.runs"
    local folder
    folder=$(mktemp -d "$root/.runs/$name.XXXXXX")
    chmod 755 "$folder"
    echo "$folder"
}

pictures_publish() {
    local root=$1 name=$2 folder=$3 old link
    link="$root/$name"
    (
        flock -w 60 9 || {
            echo "pictures: could not lock $root" >&2
            exit 1
        }
        old=$(readlink "$link" 2>/dev/null || true)
        # A folder left there by an older layout gives way to the link.
        if [[ -d "$link" && ! -L "$link" ]]; then
            rm -rf "$link"
        fi
        ln -s ".runs/$(basename "$folder")" "$link.new.$$"
        mv -T "$link.new.$$" "$link"
        if [[ -n "$old" && "$old" == .runs/* && "$root/$old" != "$folder" ]]; then
            rm -rf "${root:?}/$old"
        fi
    ) 9>"$root/.lock"
}

# Copies the published pictures ROOT/NAME into folder $3, under the lock.
pictures_copy() {
    local root=$1 name=$2 into=$3
    (
        flock -s -w 60 9 || exit 1
        [[ -d "$root/$name" ]] || exit 1
        cp -p "$root/$name"/*.png "$into"/
    ) 9>"$root/.lock"
}

# Waits up to $3 seconds for a line matching the extended regex $2 in file
# $1, as it is written; gives up at once when process $4 (if given) ends.
wait_for_line() {
    local file=$1 pattern=$2 seconds=$3 pid=${4:-}
    local follow=(tail -n +1 -F "$file")
    [[ -n "$pid" ]] && follow=(tail --pid="$pid" -n +1 -F "$file")
    # grep ends at the line; the reader behind it ends on its own soon after
    # (its next line, the process's end or the bound), and holds nothing.
    grep -q -m 1 -E -- "$pattern" < <(timeout "$seconds" "${follow[@]}" 2>/dev/null)
}

# services_use RUNTIME [NAME=VALUE...]: the services the session bus starts
# from now on (the desktop's portals among them) get RUNTIME as their
# XDG_RUNTIME_DIR, and the other variables given, so that their folders and
# mounts are the test's, not in the caller's home. The document portal
# mounts RUNTIME/doc: unmount_portal takes it back at the end.
services_use() {
    local runtime=$1 pair
    local entries="'XDG_RUNTIME_DIR': '$runtime'"
    shift
    for pair in "$@"; do
        entries+=", '${pair%%=*}': '${pair#*=}'"
    done
    timeout 20 gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.UpdateActivationEnvironment "{$entries}" >/dev/null
}

# unmount_portal FOLDER: the document portal that a session's bus starts
# mounts FOLDER, and its mount outlives the session's compositor until the
# bus ends; a folder left mounted cannot be removed.
unmount_portal() {
    mountpoint -q "$1" 2>/dev/null || return 0
    fusermount3 -u -z "$1" 2>/dev/null || umount -l "$1" || true
}
