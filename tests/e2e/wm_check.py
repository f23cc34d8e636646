#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program under a real X11 window manager: the menu and tests A, G and J,
each where its design puts it, a test window moving and closing only, off
the taskbar where the window manager's switcher still reaches it, back at
its place whatever the window manager's keys and requests do to it
(maximise, fullscreen, shade, minimise, after which it is active again),
and back in front with Alt+Tab from another program. A picture of the whole
screen with test G in front. Captions, places, sizes and the keys that reach
a control come from the windows' model (tests/model.py).
Usage: wm_check.py WM PROGRAM   (WM: one of WINDOW_MANAGERS; needs DISPLAY,
e.g. under with-xvfb.sh, a session bus of its own, and PSYTEST_SHOTS, e.g.
under in-pictures.sh)"""

import sys

sys.dont_write_bytecode = True  # the source tree stays as it is

import os  # noqa: E402
import re  # noqa: E402
import shutil  # noqa: E402
import subprocess  # noqa: E402
from dataclasses import dataclass, field  # noqa: E402

import model  # noqa: E402
import xsession as x  # noqa: E402
from xsession import WAIT, fail, ok  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# A face with Chinese for the window manager's own titles and taskbar.
CJK_FONT = "Noto Sans CJK TC"
# The tests visited, by the menu's letter; the screen is photographed with the second in front.
LETTERS = "AGJ"
PHOTOGRAPHED = "G"
# The title of the other program's window, to switch away to.
OTHER = "other"


@dataclass
class WindowManager:
    """What a window manager does of its own, as measured."""

    command: list
    # its own keys that maximise or fullscreen the active window (Openbox
    # and KWin bind none by default: requests alone there)
    keys: list = field(default_factory=list)
    # whether a test window is kept off its taskbar: Xfwm4's Alt+Tab leaves
    # out windows that the taskbar leaves out, so there it keeps its entry
    skip: bool = True
    # actions it offers a test window beyond moving and closing that no hint
    # takes away (Openbox and KWin keep minimising)
    allowed: tuple = ()
    # programs it needs beside it (its panel)
    helpers: tuple = ()
    # the window, by class, that shows its panel is up
    ready: str = ""
    # the class (instance) of the window it shows while cycling, if it takes
    # Alt's release only once that is drawn: Xfwm4 holds the keyboard before
    # it listens, and misses a release that comes in between
    switcher: str = ""
    # a session bus of its own, which it alone uses
    own_bus: bool = False
    # what it needs made in its folder before it starts
    prepare: object = None


def prepare_icewm(config):
    os.makedirs(f"{config}/icewm")
    with open(f"{config}/icewm/prefoverride", "w") as file:
        for key in ("TitleFontNameXft", "MenuFontNameXft", "StatusFontNameXft", "QuickSwitchFontNameXft",
                    "NormalTaskBarFontNameXft", "ActiveTaskBarFontNameXft", "ToolButtonFontNameXft"):
            print(f'{key}="{CJK_FONT}:size=10"', file=file)
    os.environ["ICEWM_PRIVCFG"] = f"{config}/icewm"


def prepare_fluxbox(config):
    init = "/etc/X11/fluxbox/init"
    if not os.access(init, os.R_OK):
        fail(f"no {init}")
    # Without a ~/.fluxbox, Fluxbox starts by writing its defaults over the
    # configuration it is given.
    os.makedirs(f"{config}/.fluxbox")
    # It draws a title in one face, with no fallback (and takes no face from
    # an overlay): its style's own, copied with a face that has Chinese.
    with open(init) as file:
        settings = file.read()
    found = re.search(r"^session\.styleFile: *(.*)$", settings, re.MULTILINE)
    style = found.group(1) if found else ""
    if not style or not os.path.exists(style):
        fail(f"no fluxbox style at '{style}'")
    copied = f"{config}/style"
    if os.path.isdir(style):
        shutil.copytree(style, copied)
        theme = f"{copied}/theme.cfg"
    else:
        shutil.copy(style, copied)
        theme = copied
    with open(theme) as file:
        text = file.read()
    if not re.search(r"^\*font:", text, re.MULTILINE):
        fail(f"fluxbox's style {style} names no *font")
    with open(theme, "w") as file:
        file.write(re.sub(r"^\*font:.*$", f"*font: {CJK_FONT}-9", text, flags=re.MULTILINE))
    settings = re.sub(r"^session\.keyFile:.*$", "session.keyFile: /etc/X11/fluxbox/keys", settings,
                      flags=re.MULTILINE)
    settings = re.sub(r"^session\.styleFile:.*$", f"session.styleFile: {copied}", settings,
                      flags=re.MULTILINE)
    with open(f"{config}/init", "w") as file:
        file.write(settings)


def prepare_kwin(config):
    # Its shortcuts, Alt+Tab among them, come through kglobalaccel: KWin 5's
    # a bus of its own starts, and nothing else (on a bus that offered
    # Plasma's notifications, it would start a waiter for Plasma's splash
    # screen that outlives the test by a minute); KWin 6 has it within.
    os.makedirs(f"{config}/services")
    accel = "/usr/share/dbus-1/services/org.kde.kglobalaccel.service"
    if os.path.exists(accel):
        shutil.copy(accel, f"{config}/services/")
    # No compositing, which only costs time here.
    os.environ["KWIN_COMPOSE"] = "N"


WINDOW_MANAGERS = {
    "openbox": WindowManager(["openbox"], allowed=("_NET_WM_ACTION_MINIMIZE",)),
    "xfwm4": WindowManager(["xfwm4", "--compositor=off"], keys=["alt+F10", "alt+F11"], skip=False,
                           helpers=("xfce4-panel",), ready="Xfce4-panel", switcher="xfwm4"),
    "icewm": WindowManager(["icewm"], keys=["alt+F10", "alt+F11"], ready="TaskBar", prepare=prepare_icewm),
    "fluxbox": WindowManager(["fluxbox", "-rc", "{config}/init"], keys=["alt+F10", "alt+F11"],
                             prepare=prepare_fluxbox),
    "kwin_x11": WindowManager(["kwin_x11"], allowed=("_NET_WM_ACTION_MINIMIZE",), own_bus=True,
                              prepare=prepare_kwin),
    # Like Xfwm4, their switchers leave out a window kept off the taskbar
    # (Marco needs MATE's settings schemas to start).
    "metacity": WindowManager(["metacity", "--no-composite"], keys=["alt+F10"], skip=False),
    "marco": WindowManager(["marco", "--no-composite"], keys=["alt+F10"], skip=False),
    "mutter": WindowManager(["mutter", "--x11", "--replace"], keys=["alt+F10"], skip=False),
}
# The states a test window must never be left in.
STATES = ("MAXIMIZED", "FULLSCREEN", "HIDDEN", "SHADED")
REQUESTS = (["-b", "add,maximized_vert,maximized_horz"], ["-b", "add,fullscreen"], ["-b", "add,shaded"])
OFFERED_NOT = ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
               "_NET_WM_ACTION_RESIZE")

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir={config}</listen>
  <servicedir>{config}/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def services_use(runtime):
    """The services the session bus starts from now on (the desktop's portals
    among them) get runtime as their XDG_RUNTIME_DIR, so that their folders
    and mounts are the test's."""
    x.command("gdbus", "call", "--session", "-d", "org.freedesktop.DBus", "-o", "/org/freedesktop/DBus",
              "-m", "org.freedesktop.DBus.UpdateActivationEnvironment", f"{{'XDG_RUNTIME_DIR': '{runtime}'}}",
              seconds=20, what="telling the session bus where the test's runtime folder is")


def unmount_portal(folder):
    """The document portal that the session's bus starts mounts folder, and
    its mount outlives the window manager until the bus ends; a folder left
    mounted cannot be removed."""
    def run(*args):
        return subprocess.run(args, stderr=subprocess.DEVNULL, timeout=WAIT).returncode == 0

    if run("mountpoint", "-q", folder) and not run("fusermount3", "-u", "-z", folder):
        run("umount", "-l", folder)


def read_address(session, bus, reading, seconds):
    """The address a bus prints on the pipe reading, once it listens."""
    with os.fdopen(reading) as pipe:
        found = x.wait_for_line(pipe, r"^unix:.*", seconds, bus)
    if not found:
        fail(f"the window manager's bus did not start: {session.log('bus.log')}")
    return found.group(0)


def check(session):
    if len(sys.argv) != 3 or sys.argv[1] not in WINDOW_MANAGERS:
        sys.exit(f"usage: wm_check.py {'|'.join(WINDOW_MANAGERS)} PROGRAM")
    name, program = sys.argv[1:]
    wm = WINDOW_MANAGERS[name]
    shots = x.shots()
    if name == "xfwm4" and not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        fail("xfwm4 needs a session bus: run this under dbus-run-session")
    x.need_tools(wm.command[0], *wm.helpers, *(["dbus-daemon"] if wm.own_bus else []), "xdotool", "xprop",
                 "xwininfo", "wmctrl", "xterm", "import", "convert", "stdbuf", "gdbus")
    windows = model.load()
    menu = windows.menu

    config = session.path("config")
    os.makedirs(config)
    os.environ.update(HOME=config, XDG_CONFIG_HOME=f"{config}/.config", XDG_CACHE_HOME=f"{config}/.cache")
    # GIO's files are local here: on the desktop's virtual file systems, Openbox
    # asks the session bus for their daemon as it starts, and waits, after it
    # has named its check window, for as long as the daemon takes to start; a
    # window mapped meanwhile is not managed.
    os.environ["GIO_USE_VFS"] = "local"
    # The portals the test's own bus may start keep their mounts in the test's
    # runtime folder, which the program gets too.
    runtime = session.path("runtime")
    os.makedirs(runtime, mode=0o700)
    services_use(runtime)
    session.at_end.append(lambda: unmount_portal(f"{runtime}/doc"))
    if wm.prepare:
        wm.prepare(config)

    # The window manager is up once it names its check window on the root (EWMH).
    # Every root property is watched: one whose name the server does not know
    # yet could not be. Line by line, as they are written.
    watch = session.spawn(["stdbuf", "-oL", "xprop", "-root", "-spy"], stdout=subprocess.PIPE)
    environment = dict(os.environ)
    if wm.own_bus:
        # A bus of this test's own, a child stopped with the others: under
        # dbus-run-session, which ends when asked to, its daemon would live on.
        with open(f"{config}/bus.conf", "w") as file:
            file.write(BUS_CONFIG.format(config=config))
        reading, writing = os.pipe()
        bus = session.spawn(["dbus-daemon", f"--config-file={config}/bus.conf", "--nofork",
                             f"--print-address={writing}"], log="bus.log", pass_fds=[writing])
        os.close(writing)
        environment["DBUS_SESSION_BUS_ADDRESS"] = read_address(session, bus, reading, 20)
    started = session.spawn([word.format(config=config) for word in wm.command], log="wm.log",
                            environment=environment)
    if not x.wait_for_line(watch.stdout, r"^_NET_SUPPORTING_WM_CHECK\(WINDOW\): window id", 20, started):
        fail(f"{name} did not start: {session.log('wm.log')}")
    session.stop(watch)
    # The window manager's own window that it names on the root.
    checked = x.root_window("_NET_SUPPORTING_WM_CHECK")
    for helper in wm.helpers:
        session.spawn([helper], log=f"{helper}.log")
    if wm.ready:
        try:
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", f"^{wm.ready}$"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20, check=True)
        except (subprocess.TimeoutExpired, subprocess.CalledProcessError):
            fail(f"{name}'s panel did not show")
    ok(f"{name} runs")

    def describe(ids):
        """Each window's id, class, process and place, for a failure's message."""
        return " ".join(f"[{window} {x.atoms(window, 'WM_CLASS')} pid {x.atoms(window, '_NET_WM_PID')} "
                        f"at {x.geometry(window)}]" for window in ids)

    def window_titled(title, process, seconds=WAIT):
        """The one visible window titled exactly title, of the process, once
        there. A search fails when a window goes while it is read (the menu
        as a test opens): it is asked again. It walks the tree while the
        window manager reparents, so a window moved under its frame meanwhile
        is listed twice: once is enough. Mutter 48 draws its frames in a
        client of its own, whose frame windows carry their clients' titles: a
        window is found by its process too."""

        def one():
            ids = x.search("--onlyvisible", "--all", "--pid", str(process.pid), *x.titled(title))
            if len(ids) > 1:
                fail(f"{len(ids)} windows '{title}' are visible, expected one: {describe(ids)}")
            return ids[0] if ids else None

        def missing():
            said = ""
            if process is session.program:
                said = (f"; the program {'runs' if session.alive() else 'ended'}, its output: "
                        f"{session.log('program.log', 20)}")
            tree = [line for line in x.output("xwininfo", "-root", "-tree", check=False).splitlines()
                    if "(has no name)" not in line][:30]
            return (f"no window '{title}' showed; active is {x.active()} '{x.window_name(x.active())}', "
                    f"visible: [{','.join(x.visible_titles())}]{said}; the windows: " + "\n".join(tree))

        return x.wait_until(missing, one, seconds)

    def state(window):
        return [atom for atom in x.atoms(window, "_NET_WM_STATE") if any(word in atom for word in STATES)]

    def expect_placed(window, design, what):
        """Waits until the window's client area stands at the design's place
        with its size, visible and in no other state: there, under every
        window manager measured (Qt asks for static gravity)."""
        want = design.geometry
        seen = {}

        def placed():
            seen["at"], seen["state"] = x.geometry(window), state(window)
            return seen["at"] == (want, True) and not seen["state"]

        x.wait_until(lambda: f"{what}: window {window} is at {seen['at'] or 'nowhere'} {' '.join(seen['state'])}, "
                     f"expected {want}", placed)

    def expect_state(window, has, atom):
        x.wait_until(f"window {window}: {atom} is not as expected ({'yes' if has else 'no'})",
                     lambda: (atom in x.atoms(window, "_NET_WM_STATE")) == has)

    def settled():
        """Returns once the window manager has dealt with all that came before:
        it handles keys and requests in order, and this one shows in the state
        of the other program's window, which nothing else changes."""
        x.command("wmctrl", "-i", "-r", other, "-b", "add,above")
        expect_state(other, True, "_NET_WM_STATE_ABOVE")
        x.command("wmctrl", "-i", "-r", other, "-b", "remove,above")
        expect_state(other, False, "_NET_WM_STATE_ABOVE")

    def expect_active(window, what):
        x.wait_until(lambda: f"{what}: the active window is {x.active()} '{x.window_name(x.active())}', "
                     f"not {window}", lambda: x.active() == window)

    def activate(window):
        """Activates the window and waits until X gives it the keyboard, not
        only the window manager names it active."""
        x.command("xdotool", "windowactivate", "--sync", window, what=f"activating window {window}")
        expect_active(window, "activating it")
        x.wait_until(lambda: f"window {window} does not have the keyboard: {x.focused()} has",
                     lambda: x.focused() == window)

    def press(window, *keys):
        activate(window)
        x.type_keys(*keys)

    def cycling():
        """Whether the window manager is cycling through windows."""
        if wm.switcher:
            return any(popup != checked for popup in x.search("--onlyvisible", "--classname", f"^{wm.switcher}$"))
        return x.command(sys.executable, os.path.join(HERE, "keyboard_held.py"), check=False).returncode == 0

    def switch_back(window):
        """Alt+Tab to the window. Alt is let go once the window manager is
        cycling: once it has made the window active already, or shows its
        switcher, or holds the keyboard. Let go sooner, the release could
        come before it looks for it, and the switch would wait for ever."""
        # The pointer off the middle of the screen: Xfwm4's switcher, shown
        # there, takes the window whose icon is under it.
        x.command("xdotool", "mousemove", "1279", "512", what="moving the pointer")
        x.command("xdotool", "keydown", "alt", "key", "Tab", what="typing Alt+Tab")
        try:
            x.wait_until(f"{name} did not start switching windows on Alt+Tab",
                         lambda: x.active() == window or cycling())
        finally:
            x.command("xdotool", "keyup", "alt", what="letting go of Alt")

    # The other program, to switch away to, first: once the window manager
    # shows it, the window manager manages windows, which naming its check
    # window does not yet mean. As long as a server may take to start.
    xterm = session.spawn(["xterm", "-geometry", "60x10+700+600", "-T", OTHER])
    other = window_titled(OTHER, xterm, 20)
    ok(f"{name} manages windows")

    session.start_program(program, unset=x.LOCALE, set={"LANG": "zh_TW.UTF-8"})
    shown_menu = window_titled(menu.caption, session.program)
    expect_placed(shown_menu, menu, "the menu")
    ok("the menu stands at its place")

    for letter in LETTERS:
        test = windows.test(letter)
        window = test.window
        press(shown_menu, *["Tab"] * x.tabs(menu, test.option.name), "space")
        form = window_titled(window.caption, session.program)
        expect_placed(form, window, f"test {letter}")
        ok(f"test {letter} stands at its place")

        # What it offers: moving and closing, no resizing, no other size.
        hints = x.output("xprop", "-id", form, "WM_NORMAL_HINTS")
        size = f"{window.width} by {window.height}"
        if not re.search(f"minimum size: {size}.*maximum size: {size}", hints, re.DOTALL):
            fail(f"test {letter}'s size hints are not fixed at {window.width}x{window.height}: {hints}")
        offered = x.atoms(form, "_NET_WM_ALLOWED_ACTIONS")
        if not offered:
            fail(f"{name} sets no allowed actions on test {letter}")
        for action in OFFERED_NOT:
            if action in offered and action not in wm.allowed:
                fail(f"{name} offers {action} on test {letter}")
        for action, what in (("_NET_WM_ACTION_CLOSE", "closing"), ("_NET_WM_ACTION_MOVE", "moving")):
            if action not in offered:
                fail(f"{name} offers no {what} on test {letter}")
        ok(f"{name} offers test {letter} moving and closing: {' '.join(offered)}")
        skipping = "_NET_WM_STATE_SKIP_TASKBAR" in x.atoms(form, "_NET_WM_STATE")
        if skipping != wm.skip:
            fail(f"test {letter} skips the taskbar: {skipping}, expected {wm.skip}")
        ok(f"test {letter} keeps off the taskbar: {'yes' if skipping else 'no'}")

        # Whatever the window manager is asked, the window comes back.
        for key in wm.keys:
            press(form, key)
            settled()
            expect_placed(form, window, f"test {letter} after {key}")
            ok(f"test {letter} is back at its place after {key}")
        for request in REQUESTS:
            x.command("wmctrl", "-i", "-r", form, *request)
            settled()
            expect_placed(form, window, f"test {letter} after wmctrl {' '.join(request)}")
            ok(f"test {letter} is back at its place after wmctrl {' '.join(request)}")
        x.command("xdotool", "windowminimize", form)
        settled()
        expect_placed(form, window, f"test {letter} after minimising it")
        expect_active(form, f"test {letter} back from its minimise")
        ok(f"test {letter} is back at its place after minimising it, and active")

        # Away to the other program and back with the window manager's switcher.
        activate(other)
        switch_back(form)
        expect_active(form, "Alt+Tab from the other program")
        ok(f"Alt+Tab brings test {letter} back from the other program")
        if letter == PHOTOGRAPHED:
            x.screen_pictures(shots)
            ok(f"the screen with test {letter} (screen.png, small.png)")

        # The keyboard is where the window first put it: End test is as many
        # Tabs on as it stands on in keyboard order.
        press(form, *["Tab"] * x.tabs(window, "Command1"), "Return")
        shown_menu = window_titled(menu.caption, session.program)
        expect_placed(shown_menu, menu, f"the menu after test {letter}")
        ok(f"ending test {letter} brings the menu back at its place")

    x.close_program(session, shown_menu, menu)


if __name__ == "__main__":
    x.run(check)
