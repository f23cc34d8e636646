#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/desktop-entry.sh against a data folder of the test's own: what it
# writes is valid and names the build, writing it again changes nothing, the
# user's own files are never touched, and forgetting removes ours alone.
# Usage: desktop_entry.sh SOURCE_DIR BUILD_DIR ICONS_DIR (where the build
# renders the icons)
set -euo pipefail

source_dir=$1 build=$(cd "$2" && pwd) icons=$3
script=$source_dir/scripts/desktop-entry.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data HOME=$work/home
app_id=$(sed -n 's/^PSYTEST_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
entry=$XDG_DATA_HOME/applications/$app_id.desktop
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Every file under the data folder with its checksum, but the cache that
# update-desktop-database keeps of the entries there.
inventory() {
    (cd "$XDG_DATA_HOME" 2>/dev/null && find . -type f ! -name mimeinfo.cache -print0 |
        sort -z | xargs -0r sha256sum)
}

bash "$script" learn "$build"
[[ -f "$entry" ]] || fail "no entry at $entry"
desktop-file-validate "$entry" || fail "the entry is not valid"
grep -qxF "Exec=$build/psytest" "$entry" || fail "Exec= does not name the built program"
grep -qxF "Icon=$app_id" "$entry" || fail "Icon= does not name the icons"
for built in "$icons"/*/apps/"$app_id".png; do
    size=$(basename "$(dirname "$(dirname "$built")")")
    cmp -s "$built" "$XDG_DATA_HOME/icons/hicolor/$size/apps/$app_id.png" ||
        fail "the $size icon is not the built one"
done
first=$(inventory)
bash "$script" learn "$build"
[[ "$(inventory)" == "$first" ]] || fail "learning twice changed what was written"

bash "$script" forget "$build"
[[ -z "$(inventory)" ]] ||
    fail "forgetting left: $(inventory)"

# The user's own entry and icon of the same name (an installation into
# ~/.local, say) are neither replaced nor removed.
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/icons/hicolor/48x48/apps"
printf '[Desktop Entry]\nType=Application\nName=Mine\nExec=psytest\n' >"$entry"
echo mine >"$XDG_DATA_HOME/icons/hicolor/48x48/apps/$app_id.png"
own=$(inventory)
bash "$script" learn "$build"
bash "$script" forget "$build"
[[ "$(inventory)" == "$own" ]] || fail "the user's own files were touched"

# With only the icon the user's own, the entry is written and the icon kept.
rm "$entry"
bash "$script" learn "$build"
[[ "$(cat "$XDG_DATA_HOME/icons/hicolor/48x48/apps/$app_id.png")" == mine ]] ||
    fail "the user's own icon was replaced"
bash "$script" forget "$build"
[[ ! -e "$entry" && -e "$XDG_DATA_HOME/icons/hicolor/48x48/apps/$app_id.png" ]] ||
    fail "forgetting removed the wrong files"

((failures == 0)) && echo "desktop entry: written, kept and removed as it should be"
exit $((failures > 0))
