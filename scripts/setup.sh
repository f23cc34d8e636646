#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the machine is missing (with apt-get on Debian and Ubuntu;
# elsewhere it says what to install), then configures and builds.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

# What is missing of the project's needs; CI also needs its own few.
lists=(scripts/packages.txt)
if [[ "${CI:-}" == true ]]; then
    lists+=(scripts/packages-ci.txt)
fi
bash scripts/install-packages.sh setup --needs "${lists[@]}"

configure=(cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ "${CI:-}" == true ]]; then
    # CI machines are throw-away, so the package test may install there.
    configure+=(-DPSYTEST_WERROR=ON -DPSYTEST_PACKAGE_TEST=ON)
fi
"${configure[@]}"
cmake --build build --parallel "$(nproc)"
