# SPDX-License-Identifier: MIT
"""What the compositor checks expect of the program's windows: the designed
titles, client areas (x, y, width, height) and where test G's first option
is, and the failures a check has found so far."""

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
