#!/usr/bin/env bash
# Builds what is needed, then starts the program.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
exec build/psytest "$@"
