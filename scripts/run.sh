#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds what is needed, makes the desktop know the built program by its own
# name and icon (scripts/desktop-entry.sh), then starts it.
# scripts/run.sh --forget-desktop removes what it told the desktop, and ends.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [[ "${1:-}" == --forget-desktop ]]; then
    bash scripts/desktop-entry.sh forget build
    exit 0
fi
bash scripts/setup.sh run
bash scripts/desktop-entry.sh learn build
exec build/psytest "$@"
