#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program under i3, a tiling X11 window manager, with its own default
configuration and bar, started as a program that i3 did not start (no
I3SOCK, no XDG_CURRENT_DESKTOP: the program finds i3 by the socket it names
on the root window). The menu and test G float at their designed places and
sizes (the model's, tests/model.py); test G, tiled by the user
(Alt+Shift+Space) or made fullscreen (Alt+F), comes back to both; the menu
is back at its place after it. A picture of the whole screen with test G
floating.
Usage: i3_check.py PROGRAM   (under with-xvfb.sh; PSYTEST_SHOTS set, e.g. by in-pictures.sh)"""

import sys

sys.dont_write_bytecode = True  # the source tree stays as it is

import json  # noqa: E402
import os  # noqa: E402
import selectors  # noqa: E402
import subprocess  # noqa: E402
import time  # noqa: E402

import model  # noqa: E402
import xsession as x  # noqa: E402
from xsession import WAIT, fail, ok  # noqa: E402

CONFIG = "/etc/i3/config"


class Events:
    """i3's window and workspace events, as it tells them."""

    def __init__(self, child):
        self.child = child
        self.seen = []
        self.pending = b""
        self.selector = selectors.DefaultSelector()
        self.selector.register(child.stdout, selectors.EVENT_READ)

    def read(self, seconds):
        """Takes in what i3 has told, waiting up to seconds for the first of it."""
        for _ in self.selector.select(seconds):
            chunk = os.read(self.child.stdout.fileno(), 65536)
            if not chunk:
                fail(f"i3's events ended: {self.seen[-3:]}")
            self.pending += chunk
            *lines, self.pending = self.pending.split(b"\n")
            for line in lines:
                try:
                    self.seen.append(json.loads(line))
                except ValueError:
                    self.seen.append({"said": line.decode("utf-8", "replace")})

    def count(self, change, window=None):
        return sum(1 for event in self.seen if isinstance(event, dict) and event.get("change") == change
                   and (window is None or (event.get("container") or {}).get("window") == window))

    def expect(self, change, count, window):
        """Waits for i3's count-th event of change ("floating", "fullscreen_mode") on the window since the start."""
        deadline = time.monotonic() + WAIT
        while self.count(change, window) < count:
            if time.monotonic() >= deadline:
                fail(f"i3 told of no {change} change {count} on window {window}: {self.seen[-3:]}")
            self.read(deadline - time.monotonic())


def check(session):
    if len(sys.argv) != 2:
        sys.exit("usage: i3_check.py PROGRAM")
    program = sys.argv[1]
    shots = x.shots()
    x.need_tools("i3", "i3-msg", "xdotool", "xprop", "xwininfo", "import", "convert", "stdbuf")
    if not os.access(CONFIG, os.R_OK):
        fail(f"no {CONFIG}")
    windows = model.load()
    menu = windows.menu
    test = windows.test("G")

    # i3's default configuration, without what it starts beside itself (its
    # first-run wizard, which takes the keyboard, a screen locker, applets).
    with open(CONFIG) as source, open(session.path("config"), "w") as config:
        config.writelines(line for line in source if not line.startswith("exec"))
    os.environ.update(HOME=session.work, XDG_CONFIG_HOME=session.path(".config"),
                      XDG_RUNTIME_DIR=session.path("runtime"))
    os.makedirs(session.path("runtime"), mode=0o700)
    for name in ("I3SOCK", "XDG_CURRENT_DESKTOP"):
        os.environ.pop(name, None)
    # Every root property is watched: one whose name the server does not know
    # yet could not be.
    watch = session.spawn(["stdbuf", "-oL", "xprop", "-root", "-spy"], stdout=subprocess.PIPE)
    i3 = session.spawn(["i3", "-c", session.path("config")], log="i3.log")
    if not x.wait_for_line(watch.stdout, r"^I3_SOCKET_PATH\(UTF8_STRING\) = ", 20, i3):
        fail(f"i3 did not start: {session.log('i3.log')}")
    session.stop(watch)
    socket = x.output("i3", "--get-socketpath", what="asking i3 for its socket").strip()
    if not socket:
        fail("i3 names no socket")
    ok("i3 runs, its socket named on the root window")

    # i3's window events from here on: heard once a visit to another workspace is.
    events = Events(session.spawn(["stdbuf", "-oL", "i3-msg", "-s", socket, "-t", "subscribe", "-m",
                                   '["window","workspace"]'], stdout=subprocess.PIPE))
    deadline = time.monotonic() + WAIT
    while not events.count("init"):
        if time.monotonic() >= deadline:
            fail(f"i3 told of no workspace: {events.seen}")
        x.command("i3-msg", "-s", socket, "workspace number 2; workspace number 1")
        events.read(0.1)

    def window_titled(title):
        found = x.wait_until(lambda: f"no window '{title}' showed; the program "
                             f"{'runs' if session.alive() else 'ended'}",
                             lambda: x.search("--onlyvisible", *x.titled(title)))
        return found[0]

    def expect_placed(window, design, what):
        """Waits until the window's client area stands at the design's place with its size."""
        seen = {}

        def placed():
            seen["at"] = x.geometry(window)
            return seen["at"] and seen["at"][0] == design.geometry

        x.wait_until(lambda: f"{what}: window {window} is at {seen['at'] or 'nowhere'}, "
                     f"expected {design.geometry}", placed)

    def press(window, *keys):
        x.command("xdotool", "windowactivate", "--sync", window, what=f"activating window {window}")
        x.type_keys(*keys)

    session.start_program(program, set={"LANG": "zh_TW.UTF-8"})
    shown_menu = window_titled(menu.caption)
    expect_placed(shown_menu, menu, "the menu")
    ok("the menu floats at its place and size")

    press(shown_menu, *["Tab"] * x.tabs(menu, test.option.name), "space")
    form = window_titled(test.window.caption)
    expect_placed(form, test.window, "test G")
    ok("test G floats at its place and size")

    # Tiled by i3's own key, and floated again at once.
    press(form, "alt+shift+space")
    events.expect("floating", 2, form)
    expect_placed(form, test.window, "test G after Alt+Shift+Space")
    ok("tiled, test G floats again at its place and size")
    x.screen_pictures(shots)

    press(form, "alt+f")
    events.expect("fullscreen_mode", 2, form)
    expect_placed(form, test.window, "test G after Alt+F")
    ok("made fullscreen, test G is back at its place and size")

    press(form, *["Tab"] * x.tabs(test.window, "Command1"), "Return")
    shown_menu = window_titled(menu.caption)
    expect_placed(shown_menu, menu, "the menu after test G")
    ok("ending test G brings the menu back at its place")
    x.close_program(session, shown_menu, menu)


if __name__ == "__main__":
    x.run(check)
