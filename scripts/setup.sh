#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the machine is missing (with apt-get on Debian and Ubuntu;
# elsewhere it says what to install), then configures and builds.
# Usage: setup.sh [run|test]   run: what building and starting the program
#        need alone (scripts/run.sh); test (the default): the tests' tools too
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
every_core
purpose=${1:-test}

# What is missing of the project's needs; CI also needs its own few.
lists=(scripts/packages.txt) preset=$(build_preset)
if [[ "${CI:-}" == true ]]; then
    lists+=(scripts/packages-ci.txt)
fi
configure=(cmake --preset "$preset")
case $purpose in
run)
    bash scripts/install-packages.sh setup --run --needs "${lists[@]}"
    # The tests are built where their tools are all there; without them
    # their configuration would only warn of what is missing.
    if bash scripts/install-packages.sh setup --check --needs "${lists[@]}"; then
        configure+=(-DBUILD_TESTING=ON)
    else
        say "building the program alone; scripts/test.sh installs what the tests need"
        configure+=(-DBUILD_TESTING=OFF)
    fi
    ;;
test)
    bash scripts/install-packages.sh setup --needs "${lists[@]}"
    configure+=(-DBUILD_TESTING=ON)
    ;;
*) die "usage: $0 [run|test]" ;;
esac
"${configure[@]}"
cmake --build --preset "$preset"
