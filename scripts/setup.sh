#!/usr/bin/env bash
# Installs what a fresh Debian or Ubuntu machine is missing, then configures and builds.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

# One name per word of the lists, comments dropped; CI also needs its own few.
lists=(scripts/packages.txt)
if [[ "${CI:-}" == true ]]; then
    lists+=(scripts/packages-ci.txt)
fi
read -ra packages <<<"$(sed 's/#.*//' "${lists[@]}" | tr '\n' ' ')"

bash scripts/install-packages.sh setup "${packages[@]}"

configure=(cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ "${CI:-}" == true ]]; then
    # CI machines are throw-away, so the package test may install there.
    configure+=(-DPSYTEST_WERROR=ON -DPSYTEST_PACKAGE_TEST=ON)
fi
"${configure[@]}"
cmake --build build --parallel "$(nproc)"
