# SPDX-License-Identifier: MIT
"""What the compositor checks share: the designed titles, client areas
(x, y, width, height) and where the menu's option G is, the failures a check
has found so far, and a bounded end for the processes it started."""

import subprocess
import sys

MENU = "心理測驗"
TEST_G = "選擇異性時的標準"
MENU_AT = (159, 116, 426, 377)
TEST_G_AT = (156, 157, 386, 237)
MENU_SIZE = MENU_AT[2:]
TEST_G_SIZE = TEST_G_AT[2:]
OPTION_G = (60, 232)  # the menu's option G, in the menu's client area
WAIT = 20  # seconds any single wait may take

failures = []


def fail(what):
    print(f"FAIL: {what}", file=sys.stderr)
    failures.append(what)


def stop(process):
    """Ends a process the check started: asked first, killed if it outlives WAIT."""
    process.terminate()
    try:
        process.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
