# SPDX-License-Identifier: MIT
"""Under GNOME Shell on Wayland (with-gnome.sh): the program, left to choose
its platform, comes up as a client of the shell's XWayland, its menu and
test G at their designed sizes; each is photographed through the shell's
Screenshot interface. The shell places a window's outer frame, its invisible
borders included, where the window asks, so the client areas stand off their
designed places by the frame: the places are reported, not compared.
Usage: gnome_check.py PROGRAM"""

import os
import sys

from gi.repository import Gio, GLib

import kwin_check as common


def photograph(name):
    path = os.path.join(os.environ["PSYTEST_SHOTS"], name)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                  "org.gnome.Shell.Screenshot", "Screenshot",
                  GLib.Variant("(bbs)", (False, False, path)), None, 0, common.WAIT * 1000, None)


def main():
    common.through_xwayland(sys.argv[1], photograph, exact_place=False)
    sys.exit(1 if common.failures else 0)


if __name__ == "__main__":
    main()
