#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command that takes pictures into a folder of this run's own, named
# by PSYTEST_SHOTS, and publishes the folder as ROOT/NAME when it ends, passed
# or failed (lib.sh tells how). PSYTEST_SHOTS_ROOT names ROOT, where other
# runs' pictures are found.
# Usage: in-pictures.sh ROOT NAME COMMAND [ARGS...]
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=lib.sh
source "$here/lib.sh"

root=$1 name=$2
shift 2
mkdir -p "$root"
root=$(cd "$root" && pwd)
shots=$(pictures_begin "$root" "$name")
export PSYTEST_SHOTS=$shots PSYTEST_SHOTS_ROOT=$root
status=0
"$@" || status=$?
pictures_publish "$root" "$name" "$shots" || status=1
echo "pictures: $root/$name"
exit "$status"
