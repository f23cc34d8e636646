# SPDX-License-Identifier: MIT
"""Under weston on Wayland (with-weston.sh --seat), where Qt draws its own
title bar, with minimise and maximise on every window: test G, opened by
keyboard, is clicked on that title bar's maximise, its title is
double-clicked, and its minimise is clicked. The program lives on through
each, the window stays at its place and size (after a minimise it comes
back, given the keyboard), and End test still brings the menu. Where the
windows stand is weston's own word (weston-debug scene-graph); what the
program asks, its protocol log (WAYLAND_DEBUG=client). A picture of the
screen after the clicks.
Usage: weston_check.py PROGRAM"""

import os
import re
import subprocess
import sys
import time

from windowcheck import MENU, TEST_G, TEST_G_SIZE, WAIT, fail, failures, stop

# Qt 6.4's title bar: margins of 3 pixels and a 30-pixel bar; from the
# right, close, maximise and minimise buttons, 18 pixels wide, 5 apart,
# 8 from the edge.
TITLE, BORDER = 30, 3
FRAME_SIZE = (TEST_G_SIZE[0] + 2 * BORDER, TEST_G_SIZE[1] + TITLE + BORDER)
MAXIMISE = (FRAME_SIZE[0] - 8 - 18 - 5 - 9, TITLE // 2)
MINIMISE = (FRAME_SIZE[0] - 8 - 2 * (18 + 5) - 9, TITLE // 2)
TITLE_TEXT = (100, TITLE // 2)  # on the bar, clear of its buttons

VIEW = re.compile(r"View \d+ \(role xdg_toplevel, PID (\d+), .*top-level window '(.*)' of .*\):\n"
                  r"\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)")
# libwayland 1.22 writes interface@id, 1.23 and later interface#id.
POINTER_AT = r"wl_pointer[@#]\d+\.(?:enter\(\d+, wl_surface[@#]\d+, |motion\(\d+, ){x}\.0+, {y}\.0+\)"


def on_seat(*command):
    display = dict(os.environ, DISPLAY=os.environ["PSYTEST_INPUT_DISPLAY"])
    subprocess.run(command, check=True, env=display, timeout=WAIT)


def views(pid):
    """Each toplevel of process pid that weston shows: title -> (x, y, width, height)."""
    scene = subprocess.run(["weston-debug", "scene-graph"], capture_output=True, text=True,
                           timeout=WAIT).stdout
    return {title: (int(x), int(y), int(x2) - int(x), int(y2) - int(y))
            for owner, title, x, y, x2, y2 in VIEW.findall(scene) if int(owner) == pid}


def wait_until(what, test):
    deadline = time.monotonic() + WAIT
    while True:
        found = test()
        if found:
            return found
        if time.monotonic() > deadline:
            raise TimeoutError(f"{what}: not seen in {WAIT} s")
        time.sleep(0.05)


class Log:
    """The program's protocol log, read on from where it was."""

    def __init__(self, path):
        self.path, self.read = path, 0

    def wait_for(self, pattern, what, started):
        def seen():
            if started.poll() is not None:
                raise RuntimeError(f"{what}: the program ended ({started.returncode})")
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.read)
                text = log.read()
            found = re.search(pattern, text)
            if found:
                self.read += len(text[:found.end()].encode())
            return found
        return wait_until(what, seen)


def point(log, started, window, spot, what):
    """Puts weston's pointer on spot of the window at window (x, y) and waits
    until the program hears of it there. Weston moves its pointer by the X
    pointer's steps, from a start of its own: both are first pushed into the
    screen's corner, where they meet."""
    for x, y in ((0, 0), (1, 1), (0, 0)):
        on_seat("xdotool", "mousemove", str(x), str(y))
    on_seat("xdotool", "mousemove", str(window[0] + spot[0]), str(window[1] + spot[1]))
    log.wait_for(POINTER_AT.format(x=spot[0], y=spot[1]), f"the pointer on {what}", started)


def main():
    program = sys.argv[1]
    shots = os.environ["PSYTEST_SHOTS"]
    path = os.path.join(shots, "program.log")
    environment = dict(os.environ, WAYLAND_DEBUG="client", LANG="zh_TW.UTF-8",
                       XDG_RUNTIME_DIR=os.path.dirname(os.environ["WAYLAND_DISPLAY"]))
    environment.pop("LC_ALL", None)
    output = open(path, "w")
    started = subprocess.Popen([program], env=environment, stdout=output, stderr=subprocess.STDOUT)
    log = Log(path)
    try:
        wait_until("the menu", lambda: MENU in views(started.pid))
        log.wait_for(r"wl_keyboard[@#]\d+\.enter\(", "the menu with the keyboard", started)
        on_seat("xdotool", "key", "--delay", "30", *["Tab"] * 6, "space")
        placed = wait_until("test G", lambda: views(started.pid).get(TEST_G))
        log.wait_for(r"wl_keyboard[@#]\d+\.enter\(", "test G with the keyboard", started)
        if placed[2:] != FRAME_SIZE:
            fail(f"test G with its title bar is {placed[2:]}, expected {FRAME_SIZE}")

        point(log, started, placed, MAXIMISE, "the maximise button")
        on_seat("xdotool", "click", "1")
        # Asked and taken back together, before weston can answer.
        log.wait_for(r"-> xdg_toplevel[@#]\d+\.set_maximized\(\)\n"
                     r"[^\n]*-> xdg_toplevel[@#]\d+\.unset_maximized\(\)",
                     "maximise asked and taken back at once", started)
        print("ok: the title bar's maximise is asked and taken back in one go")

        point(log, started, placed, TITLE_TEXT, "the title")
        on_seat("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        # Each press on the title starts a move, whose grab takes the
        # release: the two moves asked are what the program makes of it.
        log.wait_for(r"-> xdg_toplevel[@#]\d+\.move\((?s:.*)-> xdg_toplevel[@#]\d+\.move\(",
                     "the double click", started)
        now = views(started.pid).get(TEST_G)
        if now != placed:
            fail(f"after maximise and a double click on its title, test G is at {now}, was {placed}")
        else:
            print(f"ok: after maximise and a double click on its title, test G is as it was {placed}")

        point(log, started, placed, MINIMISE, "the minimise button")
        on_seat("xdotool", "click", "1")
        log.wait_for(r"-> xdg_toplevel[@#]\d+\.set_minimized\(\)", "minimise asked", started)
        # Mapped anew: another toplevel, given the keyboard.
        log.wait_for(r"-> xdg_toplevel[@#]\d+\.set_title\(\"" + TEST_G + r"\"\)(?s:.*)"
                     r"wl_keyboard[@#]\d+\.enter\(", "test G back with the keyboard", started)
        back = wait_until("test G back on the screen", lambda: views(started.pid).get(TEST_G))
        if back[2:] != FRAME_SIZE:
            fail(f"back from its minimise, test G is {back[2:]}, expected {FRAME_SIZE}")
        else:
            print(f"ok: back from its minimise, test G is shown again at its size, at {back[:2]}")
        on_seat("import", "-window", "root", os.path.join(shots, "screen.png"))

        # The keys reach it, and the program still draws: End test brings the menu.
        on_seat("xdotool", "key", "--delay", "30", "Tab", "Tab", "Return")
        wait_until("the menu after End test", lambda: MENU in views(started.pid))
        with open(path, encoding="utf-8", errors="replace") as text:
            if "Protocol error" in text.read():
                fail("weston ended the program's connection")
        if started.poll() is not None:
            fail(f"the program ended ({started.returncode})")
        else:
            print("ok: the program lives on, and End test brings the menu back")
    except (TimeoutError, RuntimeError, subprocess.SubprocessError) as error:
        fail(str(error))
        with open(path, encoding="utf-8", errors="replace") as text:
            print("The program's log ends:", *text.readlines()[-15:], sep="", file=sys.stderr)
    finally:
        stop(started)
        output.close()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
