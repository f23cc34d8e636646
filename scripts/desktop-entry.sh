#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the desktop know a program run from a build tree by its own name and
# icon: its desktop entry, with Exec= pointing into the build, and its icons,
# where the desktop looks for the user's own ($XDG_DATA_HOME, by default
# ~/.local/share). Every file written carries the build's mark, so that a
# file of the same name that is not ours (the user's own installation) is
# left as it is, and "forget" removes ours alone.
# Usage: desktop-entry.sh learn|forget BUILD_DIR
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

action=${1:?learn or forget}
build=$(cd "${2:?the build folder}" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}

app_id=$(sed -n 's/^PSYTEST_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ -n "$app_id" ]] || die "no PSYTEST_APP_ID in $build/CMakeCache.txt"
# The built entry, with the icons beside it; the newest, should an older
# layout of the tree have left another.
built_entry=$(find "$build" -maxdepth 2 -name "$app_id.desktop" -printf '%T@ %p\n' |
    sort -rn | sed -n '1s/^[^ ]* //p')
[[ -f "$built_entry" ]] || die "no $app_id.desktop in $build; build it first"
built=$(dirname "$built_entry")
entry=$data/applications/$app_id.desktop
# Icons carry no mark of their own: a list beside the entry names the ones written.
list=$data/applications/.$app_id.build-icons
mark="X-Psytest-Build=$build"

ours() {
    [[ -f "$entry" ]] && grep -qxF "$mark" "$entry"
}

# Desktops that keep a cache of the user's entries read it anew.
refresh() {
    if command -v update-desktop-database >/dev/null; then
        update-desktop-database -q "$data/applications" 2>/dev/null || true
    fi
}

forget() {
    ours || return 0
    if [[ -f "$list" ]]; then
        while IFS= read -r icon; do
            rm -f -- "$data/icons/hicolor/$icon"
        done <"$list"
        rm -f -- "$list"
    fi
    rm -f -- "$entry"
    refresh
    say "forgot $entry and its icons"
}

learn() {
    if [[ -e "$entry" ]] && ! grep -q '^X-Psytest-Build=' "$entry"; then
        warn "$entry is not a build's; left as it is"
        return 0
    fi
    # Another build's entry gives way to this one, and its icons with it.
    if [[ -e "$entry" ]] && ! ours; then
        mark=$(grep '^X-Psytest-Build=' "$entry") forget
        mark="X-Psytest-Build=$build"
    fi
    mkdir -p "$data/applications"
    local written=()
    local size icon target
    for icon in "$built"/icons/*/apps/"$app_id".png; do
        size=$(basename "$(dirname "$(dirname "$icon")")")
        target=$data/icons/hicolor/$size/apps/$app_id.png
        # An icon there that this build did not write is someone else's.
        if [[ -e "$target" ]] && ! { [[ -f "$list" ]] && grep -qxF "$size/apps/$app_id.png" "$list"; }; then
            continue
        fi
        mkdir -p "$(dirname "$target")"
        cp -- "$icon" "$target.new.$$"
        mv -f -- "$target.new.$$" "$target"
        written+=("$size/apps/$app_id.png")
    done
    if ((${#written[@]})); then
        printf '%s\n' "${written[@]}" >"$list.new.$$"
        mv -f -- "$list.new.$$" "$list"
    fi
    # The entry names the built program; it stays out of the menus, since it
    # lives only as long as the build does.
    {
        sed -e "s|^Exec=.*|Exec=$build/psytest|" -e "s|^TryExec=.*||" "$built_entry"
        echo "TryExec=$build/psytest"
        echo "NoDisplay=true"
        echo "$mark"
    } >"$entry.new.$$"
    mv -f -- "$entry.new.$$" "$entry"
    refresh
}

case "$action" in
learn) learn ;;
forget) forget ;;
*)
    die "learn or forget, not $action"
    ;;
esac
