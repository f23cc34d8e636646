# SPDX-License-Identifier: MIT
"""What the compositor checks share: the designed titles, client areas
(x, y, width, height) and where the menu's option G is, the failures a check
has found so far, a bounded end for the processes it started, and the search
for a program's X window."""

import subprocess
import sys
import time

import model

WINDOWS = model.load()
MENU = WINDOWS.menu.caption
TEST_G = WINDOWS.test("G").window.caption
MENU_AT = WINDOWS.menu.geometry
TEST_G_AT = WINDOWS.test("G").window.geometry
MENU_SIZE = MENU_AT[2:]
TEST_G_SIZE = TEST_G_AT[2:]


def on_option(option):
    """A point on an option's round mark, in its window's client area."""
    left, top = option.at
    return (left + 12, top + option.height // 2)


OPTION_G = on_option(WINDOWS.test("G").option)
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


def x_window(pid, title, prefix=()):
    """The visible X window of process pid titled exactly title, once there
    (xdotool search --sync), up to WAIT seconds; prefix runs xdotool (as
    another user, say). xdotool gives up on a window that goes while it reads
    the tree (X's BadWindow, as when the menu hides for a test): that is no
    failure, and the search goes on."""
    deadline = time.monotonic() + WAIT
    command = [*prefix, "xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid),
               "--name", f"^{title}$"]
    while True:
        left = deadline - time.monotonic()
        try:
            found = subprocess.run(command, capture_output=True, text=True, timeout=max(left, 0.1))
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"no window '{title}' of process {pid} in {WAIT} s") from None
        if found.returncode == 0 and found.stdout.split():
            return found.stdout.split()[0]
        if "BadWindow" not in found.stderr:
            raise RuntimeError(f"xdotool search for '{title}' failed ({found.returncode}): "
                               f"{found.stderr.strip()}")
