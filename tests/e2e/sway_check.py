# SPDX-License-Identifier: MIT
"""Under sway, a tiling compositor: the menu floats at its designed size,
not tiled over the screen, with the program left to choose its platform
(XWayland, which sway offers) and on Wayland itself; a test window opened
from the menu floats too, and floats again at its size when it is tiled. Window facts are sway's own (swaymsg -t get_tree),
read anew on each of its window events; each window is photographed.
Usage: sway_check.py PROGRAM (under with-sway.sh, PSYTEST_SHOTS set)."""

import json
import os
import select
import shutil
import subprocess
import sys
import time

from windowcheck import (MENU, MENU_SIZE, OPTION_G, TEST_G, TEST_G_SIZE, WAIT, fail,  # noqa: E402
                         failures, stop, x_window)


def as_user(command):
    return os.environ.get("PSYTEST_AS_USER", "").split() + command


def reachable(program):
    """The program as sway's user can start it. Run as root, sway runs as
    nobody, who may not reach a build under a private folder (root's home
    is one): nobody then starts a copy, in the test's own folder."""
    if not os.environ.get("PSYTEST_AS_USER"):
        return program
    if subprocess.run(as_user(["test", "-x", program]), cwd=os.environ["HOME"]).returncode == 0:
        return program
    copy = os.path.join(os.environ["XDG_RUNTIME_DIR"], "..", os.path.basename(program))
    shutil.copy2(program, copy)
    os.chmod(copy, 0o755)
    print(f"note: the user sway runs as cannot reach {program}: it starts a copy, "
          f"{os.path.normpath(copy)}")
    return copy


def windows():
    tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree", "-r"], check=True,
                                     capture_output=True, text=True, timeout=WAIT).stdout)
    found = []

    def walk(node, floating):
        if node.get("pid") and node.get("name") is not None:
            found.append(dict(node, floating=floating))
        for child in node.get("nodes", []):
            walk(child, floating)
        for child in node.get("floating_nodes", []):
            walk(child, True)

    walk(tree, False)
    return found


class Events:
    """sway's window events, as they come."""

    def __init__(self):
        # Raw: one event a line.
        self.process = subprocess.Popen(["swaymsg", "-r", "-t", "subscribe", "-m", '["window"]'],
                                        stdout=subprocess.PIPE, text=True)
        self.heard = []

    def wait_for(self, what, test):
        """The window that test picks from sway's tree, looked for at once and
        after each window event, up to WAIT seconds."""
        deadline = time.monotonic() + WAIT
        while True:
            for window in windows():
                if test(window):
                    return window
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"{what}: not seen in {WAIT} s; sway has {summary()}")
            self.next_event(left)

    def next_event(self, left):
        ready, _, _ = select.select([self.process.stdout], [], [], left)
        if ready:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("sway's event stream ended")
            self.heard.append(json.loads(line))

    def count(self, change, con_id):
        return sum(1 for event in self.heard
                   if event.get("change") == change and event["container"]["id"] == con_id)

    def wait_for_events(self, what, change, con_id, count):
        """Until sway has told of count changes of that kind to that container."""
        deadline = time.monotonic() + WAIT
        while self.count(change, con_id) < count:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"{what}: sway told of {self.count(change, con_id)} in {WAIT} s")
            self.next_event(left)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=WAIT)


def summary():
    return [(w["name"], w.get("shell"), w["type"], w["window_rect"]["width"],
             w["window_rect"]["height"]) for w in windows()]


def photograph(name):
    shots = os.environ.get("PSYTEST_SHOTS")
    if not shots or not os.path.isdir(shots):
        raise RuntimeError(f"no folder for the pictures: PSYTEST_SHOTS={shots!r}")
    subprocess.run(["grim", os.path.join(shots, name)], check=True, timeout=WAIT)


def expect_floating(window, what, size):
    rect = window["window_rect"]
    if not window["floating"]:
        fail(f"{what} is tiled ({window['type']}), not floating")
    if (rect["width"], rect["height"]) != size:
        fail(f"{what} is {rect['width']}x{rect['height']}, expected {size[0]}x{size[1]}")


def run(program, platform, shell, picture, then=None):
    environment = ["env", "-u", "QT_QPA_PLATFORM", "LANG=zh_TW.UTF-8"]
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "HOME", "SWAYSOCK", "PATH"):
        environment.append(f"{name}={os.environ[name]}")
    if platform:
        environment.append(f"QT_QPA_PLATFORM={platform}")
    events = Events()
    log = open(os.path.join(os.environ["XDG_RUNTIME_DIR"], "..", f"program-{shell}.log"), "w")
    started = subprocess.Popen(as_user(environment + [program]), stdout=log,
                               stderr=subprocess.STDOUT, cwd=os.environ["HOME"])
    what = f"the menu ({platform or 'no platform asked'})"
    try:
        menu = events.wait_for(what, lambda w: w["name"] == MENU and w["pid"] == started.pid)
        if menu.get("shell") != shell:
            fail(f"{what} came through {menu.get('shell')}, expected {shell}")
        expect_floating(menu, what, MENU_SIZE)
        photograph(picture)
        print(f"ok: {what}: {menu.get('shell')}, floating {menu['window_rect']}")
        if then:
            then(events, started)
    except (TimeoutError, RuntimeError, subprocess.SubprocessError) as error:
        fail(str(error))
    finally:
        events.close()
        stop(started)
        log.close()


def open_test_g(events, started):
    prefix = as_user(["env", f"DISPLAY={os.environ['DISPLAY']}", "LC_ALL=C.UTF-8"])
    window = x_window(started.pid, MENU, prefix)
    subprocess.run(prefix + ["xdotool", "mousemove", "--window", window, *map(str, OPTION_G),
                             "click", "1"], check=True, timeout=WAIT, cwd=os.environ["HOME"])
    test = events.wait_for("test G", lambda w: w["name"] == TEST_G and w["pid"] == started.pid)
    expect_floating(test, "test G", TEST_G_SIZE)
    photograph("Form8.png")
    print(f"ok: test G: floating {test['window_rect']}")
    # Tiled as by the user's Mod+Shift+Space, it asks to float again.
    subprocess.run(["swaymsg", f"[con_id={test['id']}] floating disable"], check=True,
                   capture_output=True, timeout=WAIT)
    # Tiled, then floated again: the window may float again before sway's
    # tree is read, so its events are counted.
    events.wait_for_events("test G tiled and floating again", "floating", test["id"],
                           events.count("floating", test["id"]) + 2)
    again = events.wait_for("test G floating again", lambda w: w["id"] == test["id"] and w["floating"]
                            and (w["window_rect"]["width"], w["window_rect"]["height"]) == TEST_G_SIZE)
    print(f"ok: tiled, test G floats again at its size: {again['window_rect']}")


def main():
    program = reachable(sys.argv[1])
    run(program, None, "xwayland", "menu.png", then=open_test_g)
    run(program, "wayland", "xdg_shell", "menu-wayland.png")
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
