#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing, with apt-get
# as root or through sudo. Usage: install-packages.sh WHO PACKAGE...
set -euo pipefail

who=$1
shift

is_installed() {
    [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" == installed ]]
}

missing=()
for package in "$@"; do
    is_installed "$package" || missing+=("$package")
done
((${#missing[@]} > 0)) || exit 0

echo "$who: installing ${missing[*]}"
if ((EUID == 0)); then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "$who: need root or sudo to install ${missing[*]}" >&2
    exit 1
fi
# sudo drops the environment, so the front end is passed through env.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
"${apt[@]}" update </dev/null
"${apt[@]}" install -y "${missing[@]}" </dev/null
