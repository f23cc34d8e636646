#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Serves the site as scripts/web.sh --serve does (web/serve.py, on a free
# port of 127.0.0.1) for as long as loads.mjs loads it, then stops the server.
# Usage: loads.sh LOADS_MJS SITE LOADS OUTPUT.json
#   LOADS_MJS  loads.mjs where its puppeteer-core is installed (the build tree's)
# What loads.mjs prints goes to stdout.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../tests/e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"
harness=$1 site=$2 loads=$3 output=$4
# Beside the figures; -u: the server's address line reaches it at once.
log=$output.serve.log

python3 -u "$source_dir/web/serve.py" "$site" 0 >"$log" 2>&1 &
server=$!
trap 'stop_child "$server"' EXIT
address='http://127\.0\.0\.1:[0-9]+'
wait_for_line "$log" "$address" 30 "$server" || {
    cat "$log" >&2
    echo "loads: the site's server gave no address" >&2
    exit 1
}
url=$(grep -o -m 1 -E "$address" "$log")/
echo "loads: $loads cold and $loads warm loads of $url"
node "$harness" "$url" "$loads" "$output"
