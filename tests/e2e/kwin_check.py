# SPDX-License-Identifier: MIT
"""Under KWin on Wayland (with-kwin.sh). With "xwayland PROGRAM": the program,
left to choose its platform, comes up as a client of KWin's XWayland, its
menu and test G at their designed places. Run as atspi.sh's client (no
arguments), on Qt's Wayland platform: test G, opened through the
accessibility bus, is offered no maximise, and stays at its size and place
whatever KWin is asked (maximise, fullscreen). Window facts come from KWin's
scripting, printed into its log; each window is photographed. The XWayland
half serves gnome_check.py too."""

import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from windowcheck import (MENU, MENU_AT, OPTION_G, TEST_G, TEST_G_AT, WAIT, fail, failures,  # noqa: E402
                         stop, x_window)


class Log:
    """KWin's log, read as it is written."""

    def __init__(self, path):
        self.file = open(path, encoding="utf-8", errors="replace")
        self.file.seek(0, os.SEEK_END)
        self.pending = ""

    def wait_for(self, pattern, what):
        """The first line from here on that matches pattern."""
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            self.pending += self.file.read()
            while "\n" in self.pending:
                line, self.pending = self.pending.split("\n", 1)
                found = re.search(pattern, line)
                if found:
                    return found
            # The log has no event of its own to wait on but its growth.
            time.sleep(0.05)
        raise TimeoutError(f"{what}: not said in {WAIT} s")


scripts = 0


def kwin_script(log, body):
    """Runs body in KWin, where report(...) prints a fact for this run and
    done() ends it; returns the facts reported before done."""
    global scripts
    scripts += 1
    token = f"psytest-{os.getpid()}-{scripts}"
    source = f"""
function report(fact) {{ print("{token} " + JSON.stringify(fact)); }}
function done() {{ print("{token} done"); }}
function windows() {{ return workspace.windowList ? workspace.windowList() : workspace.clientList(); }}
function facts(w) {{
    var g = w.frameGeometry;
    return {{caption: w.caption, pid: w.pid, maximizable: w.maximizable,
             minimizable: w.minimizable, fullScreen: w.fullScreen,
             frame: [g.x, g.y, g.width, g.height]}};
}}
{body}
"""
    # In with-kwin.sh's folder, removed when the test ends.
    folder = os.path.dirname(os.environ["PSYTEST_KWIN_LOG"])
    with tempfile.NamedTemporaryFile("w", suffix=".js", dir=folder, delete=False) as file:
        file.write(source)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    number = bus.call_sync("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                           GLib.Variant("(ss)", (file.name, token)), None, 0, -1, None).unpack()[0]
    # KWin 5 serves a script at /N, KWin 6 at /Scripting/ScriptN.
    for path in (f"/Scripting/Script{number}", f"/{number}"):
        try:
            bus.call_sync("org.kde.KWin", path, "org.kde.kwin.Script", "run", None, None, 0, -1,
                          None)
            break
        except GLib.Error:
            continue
    facts = []
    while True:
        found = log.wait_for(rf"{token} (.*)$", f"KWin script {token}")
        if found.group(1) == "done":
            return facts
        facts.append(json.loads(found.group(1)))


def photograph(name):
    """The whole screen through KWin's ScreenShot2, as a PNG, where KWin
    serves it (KWin 6 in a virtual session without its screenshot effect
    does not): the checks do not depend on the picture."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    try:
        bus.call_sync("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                      "org.freedesktop.DBus.Properties", "Get",
                      GLib.Variant("(ss)", ("org.kde.KWin.ScreenShot2", "Version")), None, 0,
                      WAIT * 1000, None)
    except GLib.Error as error:
        print(f"no picture {name}: KWin serves no screenshots here ({error.message})")
        return
    read, write = os.pipe()
    fds = Gio.UnixFDList.new()
    index = fds.append(write)
    os.close(write)
    # KWin writes the picture while it answers: read it meanwhile.
    data = bytearray()

    def drain():
        with os.fdopen(read, "rb") as pipe:
            while chunk := pipe.read(1 << 16):
                data.extend(chunk)

    reader = threading.Thread(target=drain)
    reader.start()
    reply, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea",
        GLib.Variant("(iiuua{sv}h)", (0, 0, 1280, 1024, {}, index)), None, 0, WAIT * 1000, fds,
        None)
    # The list keeps a copy of the writing end, which KWin has its own of.
    for fd in fds.steal_fds():
        os.close(fd)
    reader.join(WAIT)
    if reader.is_alive():
        raise TimeoutError("KWin's screenshot never ended")
    meta = reply.unpack()[0]
    width, height, stride = meta["width"], meta["height"], meta["stride"]
    rows = b"".join(bytes(data[row * stride:row * stride + width * 4]) for row in range(height))
    shots = os.environ["PSYTEST_SHOTS"]
    # QImage's 32-bit formats lie in memory as B, G, R, A.
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "bgra:-", "-alpha",
                    "off", os.path.join(shots, name)], input=rows, check=True, timeout=WAIT)


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, check=True,
                          timeout=WAIT).stdout


def x_geometry(window):
    found = re.search(r"Position: (\d+),(\d+).*Geometry: (\d+)x(\d+)",
                      xdotool("getwindowgeometry", window), re.S)
    return tuple(int(value) for value in found.groups())


def expect_at(got, designed, what, exact_place):
    """An X client's place and size against its design; only its size where
    the window manager does not keep the place."""
    if got[2:] != designed[2:] or (exact_place and got[:2] != designed[:2]):
        fail(f"{what} stands at {got}, designed {designed}")
    else:
        print(f"ok: {what} is an X client of the compositor's XWayland, at {got}")


def through_xwayland(program, photograph, exact_place=True):
    os.environ["LC_ALL"] = "C.UTF-8"
    environment = {k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"}
    log = open(os.path.join(os.environ["PSYTEST_SHOTS"], "program.log"), "w")
    started = subprocess.Popen([program], env=environment, stdout=log, stderr=subprocess.STDOUT)
    try:
        # A window found on KWin's X display is one the program made through X.
        menu = x_window(started.pid, MENU)
        expect_at(x_geometry(menu), MENU_AT, "the menu", exact_place)
        photograph("menu.png")
        xdotool("mousemove", "--window", menu, *map(str, OPTION_G), "click", "1")
        test = x_window(started.pid, TEST_G)
        expect_at(x_geometry(test), TEST_G_AT, "test G", exact_place)
        photograph("Form8.png")
    except (subprocess.SubprocessError, TimeoutError, RuntimeError, GLib.Error) as error:
        fail(str(error))
    finally:
        stop(started)
        log.close()


def on_wayland():
    import atspi_check as at
    import atspi_ready

    atspi_ready.signal_ready()
    log = Log(os.environ["PSYTEST_KWIN_LOG"])
    app = at.wait_for("the program on the accessibility bus", at.application)
    # The program's Wayland requests (WAYLAND_DEBUG=client), from here on.
    requests = Log(os.environ["PSYTEST_PROGRAM_LOG"])
    menu = at.only_window(app, MENU)
    test = at.open_test(app, menu, "G")
    find = f"var w = windows().filter(function (w) {{ return w.caption == {json.dumps(TEST_G)}; }})[0];"
    try:
        # Shown, it is mapped; KWin has it once it has drawn.
        before = None
        deadline = time.monotonic() + WAIT
        while before is None and time.monotonic() < deadline:
            facts = kwin_script(log, find + "if (w) report(facts(w)); done();")
            before = facts[0] if facts else None
        if before is None:
            raise TimeoutError("KWin never listed test G")
        photograph("Form8-wayland.png")
        if before["maximizable"]:
            fail("KWin offers maximise for test G")
        if before["frame"][2:] < list(TEST_G_AT[2:]):
            fail(f"test G's frame {before['frame']} is smaller than its design")
        print(f"ok: KWin offers test G no maximise; frame {before['frame']},"
              f" minimise {'offered' if before['minimizable'] else 'not offered'}")
        # KWin refuses a maximise it does not offer there and then.
        after = kwin_script(log, find + "w.setMaximize(true, true); report(facts(w)); done();")[0]
        if after["frame"] != before["frame"]:
            fail(f"maximised, test G's frame became {after['frame']}, was {before['frame']}")
        else:
            print("ok: a maximise request leaves test G as it was")
        # Where KWin grants fullscreen, the window gives it back and its frame
        # comes back: reported on each change of either.
        asked = kwin_script(log, find + """
report(w.fullScreenable);
w.fullScreenChanged.connect(function () { report(facts(w)); });
w.frameGeometryChanged.connect(function () { report(facts(w)); });
w.fullScreen = true; report(facts(w)); done();""")
        if not asked[0]:
            if asked[1]["frame"] != before["frame"] or asked[1]["fullScreen"]:
                fail(f"KWin refuses test G fullscreen, yet it became {asked[1]}")
            else:
                print("ok: KWin refuses test G fullscreen; it stays as it was")
        else:
            # The window answers KWin's fullscreen by asking for its normal state.
            requests.wait_for(r"-> xdg_toplevel[@#]\d+\.unset_fullscreen\(", "test G's answer")
            frame = re.escape(json.dumps(before["frame"]).replace(" ", ""))
            now = kwin_script(log, find + "report(facts(w)); done();")[0]
            if now["fullScreen"] or now["frame"] != before["frame"]:
                log.wait_for(rf'"fullScreen":false,"frame":{frame}',
                             "test G back at its frame after fullscreen")
            print("ok: asked for fullscreen, test G stays at or comes back to its size and place")
    except (TimeoutError, GLib.Error) as error:
        fail(str(error))
    menu = at.end_test(app, test)
    at.act(at.control(menu, "push button", at.CLOSE), "press")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "xwayland":
        through_xwayland(sys.argv[2], photograph)
    else:
        on_wayland()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
