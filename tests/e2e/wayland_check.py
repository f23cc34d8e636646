# SPDX-License-Identifier: MIT
"""On Wayland: opens every test from the menu and back by keyboard, and
checks what the compositor is told and does. One window at a time, and each
one that opens is the active one, which the keys reach; each is photographed. The program's protocol log
(WAYLAND_DEBUG=client) must show every window with its caption as title,
the desktop entry's name as app id, and each test window with one size as
both its least and its greatest, so that no compositor offers to resize or
maximise it; the menu's size is free."""

import os
import re
import subprocess
import sys

import atspi_check as at
import atspi_ready
from windowcheck import MENU_SIZE
from gi.repository import Atspi

TESTS = [(test.letter, test.window.caption) for test in at.WINDOWS.tests()]
# A picture must change by more than this many pixels when another window shows.
MIN_CHANGED_PIXELS = 2000
# A title bar and borders add no more than this many pixels to a window's size.
MAX_DECORATION = 80

# libwayland 1.22 writes interface@id, 1.23 and later interface#id.
REQUEST = re.compile(r"-> xdg_toplevel[@#](\d+)\.(set_title|set_app_id|set_min_size|set_max_size|destroy)\((.*)\)")


def environment(name):
    value = os.environ.get(name)
    if not value:
        at.fail(f"{name} is not set")
    return value


def toplevels(log):
    """Each toplevel the program made, in order: what it asked for last.
    Fails if two were ever there at once."""
    made, current = [], {}
    with open(log, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            found = REQUEST.search(line)
            if not found:
                continue
            number, request, arguments = found.groups()
            if request == "destroy":
                if number in current:
                    made.append(current.pop(number))
                continue
            entry = current.setdefault(number, {})
            if len(current) > 1:
                titles = [other.get("set_title") for other in current.values()]
                at.fail(f"two toplevels at once: {titles}")
            if request in ("set_title", "set_app_id"):
                entry[request] = arguments.strip('"')
            else:
                entry[request] = tuple(int(n) for n in arguments.split(","))
    return made + list(current.values())


def fits(content, hint):
    """Whether a size hint is the content's size, or that with a title bar
    and borders drawn around it (Qt's own decoration, which some Qt versions
    count in the hints and some do not)."""
    return all(0 <= h - c <= MAX_DECORATION for c, h in zip(content, hint))


def size_of(window):
    extents = window.get_extents(Atspi.CoordType.WINDOW)
    return (extents.width, extents.height)


def wait_active(window, what):
    at.wait_for(what + " active", lambda: window.get_state_set().contains(Atspi.StateType.ACTIVE))


def on_seat(*command):
    """Runs an X client on the display whose window weston runs in."""
    display = dict(os.environ, DISPLAY=environment("PSYTEST_INPUT_DISPLAY"))
    subprocess.run(command, check=True, env=display, timeout=10)


def press(*keys):
    on_seat("xdotool", "key", "--delay", "30", *keys)


def photograph(path):
    on_seat("import", "-window", "root", path)


def photograph_shown(path, *unlike):
    """Photographs the screen once a new window is on it: the picture is
    clearly unlike those given (the empty desktop, the window before), and
    the next one is the same."""
    settling = path + ".settling.png"
    photograph(settling)

    def settled():
        photograph(path)
        if changed_pixels(settling, path) == 0 and all(
                changed_pixels(other, path) > MIN_CHANGED_PIXELS for other in unlike):
            return True
        os.replace(path, settling)
        return False

    at.wait_for(f"{os.path.basename(path)} to show a new window, drawn", settled)
    os.remove(settling)


def changed_pixels(before, after):
    result = subprocess.run(["compare", "-metric", "AE", before, after, "null:"],
                            capture_output=True, text=True, timeout=10)
    try:
        return int(float(result.stderr.split(" ")[0]))
    except ValueError:
        at.fail(f"could not compare {before} with {after}: {result.stderr}")


def main():
    log = environment("PSYTEST_PROGRAM_LOG")
    app_id = environment("PSYTEST_APP_ID")
    shots = environment("PSYTEST_SHOTS")
    os.makedirs(shots, exist_ok=True)
    desktop = os.path.join(shots, "desktop.png")
    photograph(desktop)  # before the program starts
    atspi_ready.signal_ready()

    app = at.wait_for("the program on the accessibility bus", at.application)
    menu = at.only_window(app, at.MENU)
    wait_active(menu, "the menu")
    if size_of(menu) != MENU_SIZE:
        at.fail(f"the menu is {size_of(menu)}, expected {MENU_SIZE}")
    photograph_shown(os.path.join(shots, "menu.png"), desktop)
    print("ok: the menu is shown and active")

    sizes = {at.MENU: MENU_SIZE}
    for index, (letter, title) in enumerate(TESTS):
        # The keys go where the compositor's focus is: to the menu, then to
        # the test, whose End-test button has the focus (test G: its first box,
        # two Tabs before End test).
        press(*["Tab"] * index, "space")
        test = at.only_window(app, title)
        wait_active(test, f"test {letter}")
        sizes[title] = size_of(test)
        picture = os.path.join(shots, f"test-{letter}.png")
        photograph_shown(picture, desktop, os.path.join(shots, "menu.png"))
        press(*(["Tab", "Tab", "Return"] if letter == "G" else ["Return"]))
        menu = at.only_window(app, at.MENU)
        wait_active(menu, f"the menu after test {letter}")
        print(f"ok: test {letter} opens by keyboard, alone and active, and closes by keyboard "
              f"to the menu, active again (test-{letter}.png)")
    at.act(at.control(menu, "push button", at.CLOSE), "press")

    made = toplevels(log)
    if not made:
        at.fail("the program's log shows no Wayland toplevel: did it draw through Wayland?")
    for title, size in sizes.items():
        asked = [entry for entry in made if entry.get("set_title") == title]
        if not asked:
            at.fail(f"no toplevel was titled {title!r}; titles: {[e.get('set_title') for e in made]}")
        for entry in asked:
            if entry.get("set_app_id") != app_id:
                at.fail(f"{title}: app id {entry.get('set_app_id')!r}, expected {app_id!r}")
            least, greatest = entry.get("set_min_size"), entry.get("set_max_size")
            if title == at.MENU:
                if greatest not in ((0, 0), None) and greatest == least:
                    at.fail(f"the menu's size is fixed at {greatest}")
            elif least != greatest or not fits(size, least):
                at.fail(f"{title}: least size {least} and greatest {greatest}, "
                        f"expected both the window's {size} or that with its title bar")
    print(f"ok: {len(made)} toplevels, each titled by its caption with app id {app_id}; "
          "every test window's size is fixed, the menu's is free")


if __name__ == "__main__":
    main()
