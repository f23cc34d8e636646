#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The real program where the machine around it falls short: no font of the
system covers its texts, the program that opens addresses fails, or there is
none. It still draws every text in the face it carries, exactly as where the
system has Chinese fonts; a note under a contact tells when nothing could be
started to open it (photographed), and the menu stays open and usable.
Captions and where controls stand come from the windows' model (tests/model.py).
Usage: faults_check.py PROGRAM   (needs DISPLAY, e.g. under with-xvfb.sh, and
PSYTEST_SHOTS, this run's own folder, see in-pictures.sh)"""

import sys

sys.dont_write_bytecode = True  # the source tree stays as it is

import os  # noqa: E402
import stat  # noqa: E402

import model  # noqa: E402
import xsession as x  # noqa: E402
from xsession import fail, ok  # noqa: E402

# What the program says when the face it carries cannot be loaded.
NOTICE = "could not be loaded"
DEJAVU = ("DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono")


def fonts_conf(session):
    """Only the Latin fonts of DejaVu remain, if even those are installed:
    only the folders that hold them are read, and any other face there is
    refused. Faces are chosen by family, not by file name, which fontconfig
    versions match differently."""
    files = x.output("fc-list", "-f", "%{file}\n", ":family=DejaVu Sans").split("\n")
    folders = sorted({os.path.dirname(file) for file in files if file})
    path = session.path("fonts.conf")
    with open(path, "w") as conf:
        print('<?xml version="1.0"?>', file=conf)
        print('<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">', file=conf)
        print("<fontconfig>", file=conf)
        for folder in folders:
            print(f"  <dir>{folder}</dir>", file=conf)
        print(f"  <cachedir>{session.path('fontcache')}</cachedir>", file=conf)
        print("  <selectfont>\n    <rejectfont><pattern/></rejectfont>\n    <acceptfont>", file=conf)
        for family in DEJAVU:
            print(f'      <pattern><patelt name="family"><string>{family}</string></patelt></pattern>', file=conf)
        print("    </acceptfont>\n  </selectfont>\n</fontconfig>", file=conf)
    offered = x.command("fc-list", ":", "family", environment={**os.environ, "FONTCONFIG_FILE": path}).stdout
    others = sorted({family for family in offered.splitlines() if not family.startswith("DejaVu")})
    if others:
        fail(f"fonts other than DejaVu remain: {' '.join(others)}")
    return path


def failing_opener(session):
    """A folder with an opener that takes the address and fails, as one with no browser behind it does."""
    folder = session.path("failing")
    os.makedirs(folder)
    opener = os.path.join(folder, "xdg-open")
    with open(opener, "w") as script:
        script.write(f'#!/bin/sh\necho "$1" >>"{session.path("opened")}"\nexit 3\n')
    os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR)
    return folder


def check(session):
    if len(sys.argv) != 2:
        sys.exit("usage: faults_check.py PROGRAM")
    program = sys.argv[1]
    shots = x.shots()
    x.need_tools("fc-list", "xdotool", "xprop", "import", "identify", "convert", "compare")
    windows = model.load()
    menu = windows.menu
    test_c = windows.test("C")
    home_page, email = "Label14", "Label15"

    def tooltips():
        """The program's visible tooltip windows."""
        return [window for window in x.search("--onlyvisible", "--pid", str(session.program.pid), "")
                if "_NET_WM_WINDOW_TYPE_TOOLTIP" in x.atoms(window, "_NET_WM_WINDOW_TYPE")]

    def expect_note(what):
        """Waits until the program shows a note with some text in it."""
        seen = []

        def note():
            seen[:] = tooltips()
            if len(seen) != 1:
                return None
            x.snapshot(seen[0], session.path("note.png"))
            # A note is text on a plain ground, never a plain box.
            plain = x.output("convert", session.path("note.png"), "-colorspace", "gray", "-format",
                             "%[fx:standard_deviation > 0.05]", "info:").strip()
            return seen[0] if plain == "1" else None

        return x.wait_until(lambda: f"{what}: no note was shown ({len(seen)} tooltips)", note, every=0.1)

    def dismiss_note(shown_menu):
        """Moves the pointer off the contacts, left of them where it is over
        no control, and waits until the note has gone."""
        x.command("xdotool", "mousemove", "--window", shown_menu, 5, menu.control(home_page).centre[1],
                  what="moving the pointer")
        x.wait_until("the note stays after the pointer left the contact", lambda: not tooltips(), every=0.1)

    def photograph_note(shown_menu, note, file):
        """The screen around the menu and its note."""
        (left, top, width, height), _ = x.geometry(shown_menu)
        (note_left, note_top, note_width, note_height), _ = x.geometry(note)
        right = max(note_left + note_width, left + width)
        bottom = max(note_top + note_height, top + height)
        x.command("import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                  "+repage", file, what="photographing the menu with its note")

    def photograph(window, file):
        """A settled picture of the window, the pointer out of the way."""
        x.command("xdotool", "mousemove", "0", "0", what="moving the pointer away")
        x.settled_snapshot(session, window, file)

    def expect_same(first, second, what):
        differ = x.compare(first, second)
        if differ:
            fail(f"{what} differs in {differ} pixels")

    def visit_test_c(shown_menu, file):
        """Opens test C, photographs it and ends it again; the menu's window."""
        x.click(shown_menu, *x.spot(menu, test_c.option.name))
        form = x.only_window(session, test_c.window.caption)
        photograph(form, file)
        x.click(form, *x.spot(test_c.window, "Command1"))
        return x.only_window(session, menu.caption)

    def expect_opened(start):
        """Waits until the failing opener has been asked for an address beginning with start."""
        def opened():
            return any(line.startswith(start) for line in session.log("opened").splitlines())

        x.wait_until(f"nothing was asked to open {start}", opened, every=0.1)

    def nothing_missing(what):
        if NOTICE in session.log("program.log"):
            fail("the face the program carries was reported missing")
        ok(what)

    conf = fonts_conf(session)
    failing = failing_opener(session)
    session.start_program(program, set={"FONTCONFIG_FILE": conf, "PATH": f"{failing}:{os.environ['PATH']}"})
    shown_menu = x.only_window(session, menu.caption)
    photograph(shown_menu, session.path("menu-bare.png"))
    ok("the menu is shown without a Chinese font on the system")
    x.click(shown_menu, *x.spot(menu, home_page))
    expect_opened("https://")
    x.click(shown_menu, *x.spot(menu, email))
    expect_opened("mailto:")
    shown_menu = x.only_window(session, menu.caption)
    ok("addresses handed to a failing opener leave the menu open")
    shown_menu = visit_test_c(shown_menu, session.path("test-c-bare.png"))
    ok("test C opens and ends after that")
    x.close_program(session, shown_menu, menu)
    nothing_missing("nothing is reported missing without the system's Chinese fonts")

    # No opener at all, nor any browser Qt knows by name.
    none = session.path("none")
    os.makedirs(none)
    session.start_program(program, set={"PATH": none})
    shown_menu = x.only_window(session, menu.caption)
    photograph(shown_menu, session.path("menu.png"))
    expect_same(session.path("menu-bare.png"), session.path("menu.png"),
                "the menu without the system's Chinese fonts")
    ok("the menu looks the same with and without the system's Chinese fonts")
    x.click(shown_menu, *x.spot(menu, home_page))
    note = expect_note("the home page with no opener")
    x.snapshot(note, os.path.join(shots, "note.png"))
    photograph_note(shown_menu, note, os.path.join(shots, "menu-note.png"))
    dismiss_note(shown_menu)
    x.click(shown_menu, *x.spot(menu, email))
    expect_note("the address with no opener")
    ok("with no opener a note under each contact tells so")
    dismiss_note(shown_menu)
    shown_menu = x.only_window(session, menu.caption)
    ok("with no opener the menu stays open")
    shown_menu = visit_test_c(shown_menu, session.path("test-c.png"))
    ok("test C opens and ends after that")
    expect_same(session.path("test-c-bare.png"), session.path("test-c.png"),
                "test C without the system's Chinese fonts")
    ok("test C looks the same with and without the system's Chinese fonts")
    x.close_program(session, shown_menu, menu)
    nothing_missing("nothing is reported missing")


if __name__ == "__main__":
    x.run(check)
