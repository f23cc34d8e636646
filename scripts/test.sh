#!/usr/bin/env bash
# Builds what is needed, then runs the whole test suite; the exit code is ctest's.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
exec ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)" "$@"
