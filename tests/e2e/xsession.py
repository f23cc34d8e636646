# SPDX-License-Identifier: MIT
"""What the checks that drive the real program in a real X window share:
a folder and processes of the check's own, ended within a bound however the
check ends; the program started and seen to end; its windows found, placed,
typed and clicked into, photographed. Every wait has a ceiling (WAIT), and a
failure says what was seen and what the program wrote.

    def check(session):
        program = session.start_program(path, set={"LANG": "zh_TW.UTF-8"})
        ...
    xsession.run(check)
"""

import os
import re
import selectors
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Window titles are matched as UTF-8, whatever locale the caller has.
os.environ["LC_ALL"] = "C.UTF-8"

WAIT = 10  # seconds any single wait may take
STOP_GRACE = 5  # seconds a process asked to end has before it is killed
# The locale variables a user's session leaves unset, so that LANG alone says it.
LOCALE = ("LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
          "LC_MESSAGES", "LANGUAGE")
# The kinds of control that take the keyboard.
FOCUSABLE = ("option", "button", "list", "text")


class Failure(Exception):
    """What a check found wrong; it ends the check."""


def fail(what):
    raise Failure(what)


def ok(what):
    print(f"ok: {what}", flush=True)


def wait_until(what, condition, seconds=WAIT, every=0.05):
    """condition() until it returns something true, which is returned; past
    the bound the check fails with what(), said then. For what no event
    announces (a window's state or place, a picture): what has an event is
    waited for on it."""
    deadline = time.monotonic() + seconds
    while True:
        got = condition()
        if got:
            return got
        if time.monotonic() >= deadline:
            fail(what() if callable(what) else what)
        time.sleep(every)


def command(*args, seconds=WAIT, check=True, what=None, environment=None):
    """Runs a tool to its end within the bound; its output. A tool that fails
    fails the check, unless check is false."""
    try:
        done = subprocess.run([str(arg) for arg in args], capture_output=True, text=True,
                              encoding="utf-8", errors="replace", timeout=seconds,
                              stdin=subprocess.DEVNULL, env=environment)
    except subprocess.TimeoutExpired:
        fail(f"{what or args[0]}: still running after {seconds} s ({' '.join(map(str, args))})")
    if check and done.returncode != 0:
        fail(f"{what or ' '.join(map(str, args))}: exit {done.returncode}: {done.stderr.strip()}")
    return done


def output(*args, **options):
    return command(*args, **options).stdout


class Session:
    """The check's folder and the processes it started."""

    def __init__(self):
        self.work = tempfile.mkdtemp()
        self.children = []
        self.at_end = []
        self.program = None

    def path(self, name):
        return os.path.join(self.work, name)

    def spawn(self, args, log=None, environment=None, **options):
        """Starts a child that the session ends; what it writes goes to the
        file log in the session's folder (or nowhere)."""
        out = open(self.path(log), "w") if log else subprocess.DEVNULL
        try:
            child = subprocess.Popen([str(arg) for arg in args], stdin=subprocess.DEVNULL,
                                     stdout=options.pop("stdout", out), stderr=subprocess.STDOUT,
                                     env=environment, **options)
        except OSError as error:
            fail(f"could not start {args[0]}: {error}")
        finally:
            if log:
                out.close()
        self.children.append(child)
        return child

    def stop(self, child):
        """Asks a child to end, and kills it once it outlives the grace."""
        if child is None or child.poll() is not None:
            return
        child.terminate()
        try:
            child.wait(STOP_GRACE)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()

    def close(self):
        """Ends every child, the last started first, then what was asked at the end."""
        for child in reversed(self.children):
            self.stop(child)
        for step in reversed(self.at_end):
            try:
                step()
            except Exception as error:  # one step that fails keeps no other from running
                print(f"cleaning up: {error}", file=sys.stderr)
        shutil.rmtree(self.work, ignore_errors=True)

    def log(self, name, lines=None):
        try:
            with open(self.path(name), encoding="utf-8", errors="replace") as file:
                text = file.read()
        except OSError:
            return ""
        return "".join(text.splitlines(True)[-lines:]) if lines else text

    # The program.

    def start_program(self, program, unset=(), set=None, scale=1):
        """Starts the program on X, at the layout's scale or scale times it,
        with the caller's environment less unset and plus set."""
        if not os.access(program, os.X_OK):
            fail(f"no program at '{program}'")
        environment = dict(os.environ)
        for name in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                     "QT_ENABLE_HIGHDPI_SCALING", *unset):
            environment.pop(name, None)
        environment["QT_QPA_PLATFORM"] = "xcb"
        if scale != 1:
            environment["QT_SCALE_FACTOR"] = str(scale)
        runtime = self.path("runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        environment["XDG_RUNTIME_DIR"] = runtime
        environment.update(set or {})
        self.program = self.spawn([program], log="program.log", environment=environment)
        return self.program

    def alive(self):
        return self.program is not None and self.program.poll() is None

    def end_program(self, what):
        """Waits for the program to end on its own after what, with status 0."""
        try:
            status = self.program.wait(WAIT)
        except subprocess.TimeoutExpired:
            fail(f"the program still ran {WAIT} s after {what}")
        if status != 0:
            fail(f"the program ended with exit code {status} after {what}")


def run(check):
    """Runs check(session) and exits 0, or 1 with what failed and what the
    program wrote; the session's processes are ended in either case."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    session = Session()
    status = 1
    try:
        check(session)
        status = 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        said = session.log("program.log")
        if said:
            print("The program said:", file=sys.stderr)
            print(said, file=sys.stderr, end="")
    finally:
        session.close()
    sys.exit(status)


def wait_for_line(stream, pattern, seconds, process=None):
    """The first line matching pattern on stream (a child's pipe), as it is
    written; None at the bound, at the stream's end, or at once when process
    (the one whose line is awaited) ends."""
    selector = selectors.DefaultSelector()
    selector.register(stream, selectors.EVENT_READ, "line")
    ended = None
    if process is not None:
        ended = os.pidfd_open(process.pid)
        selector.register(ended, selectors.EVENT_READ, "ended")
    deadline = time.monotonic() + seconds
    pending = b""
    try:
        while time.monotonic() < deadline:
            for key, _ in selector.select(deadline - time.monotonic()):
                if key.data == "ended":
                    return None
                chunk = os.read(stream.fileno(), 65536)
                if not chunk:
                    return None
                pending += chunk
                *lines, pending = pending.split(b"\n")
                for line in lines:
                    found = re.search(pattern, line.decode("utf-8", "replace"))
                    if found:
                        return found
        return None
    finally:
        selector.close()
        if ended is not None:
            os.close(ended)


# X, through its command-line tools.

def regex_escape(text):
    """text as a POSIX extended regular expression that matches it alone (xdotool's)."""
    return re.sub(r"([][\\.*^$?+(){}|])", r"\\\1", text)


def ids(text):
    return [int(word) for word in text.split() if word.isdigit()]


def search(*conditions):
    """The windows xdotool finds, each once, sorted. A window that goes while
    xdotool reads the tree ends its search (BadWindow): the caller asks again."""
    return sorted(set(ids(command("xdotool", "search", *conditions, check=False).stdout)))


def titled(title):
    return ["--name", f"^{regex_escape(title)}$"]


def window_name(window):
    return command("xdotool", "getwindowname", window, check=False).stdout.rstrip("\n")


def visible_titles():
    """The titles of the mapped top-level windows, sorted."""
    return sorted(window_name(window) for window in search("--onlyvisible", "--name", "."))


def only_window(session, title):
    """Waits until the window titled exactly title is the only visible one;
    its id. Without a window manager, the program's alone."""
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", *titled(title)],
                       capture_output=True, timeout=WAIT)
    except subprocess.TimeoutExpired:
        pass
    seen = []

    def only():
        if not session.alive():
            fail(f"the program ended while waiting for '{title}'")
        seen[:] = visible_titles()
        if seen != [title]:
            return None
        found = search("--onlyvisible", *titled(title))
        if len(found) != 1:
            fail(f"{len(found)} windows '{title}' are visible, expected one")
        return found[0]

    return wait_until(lambda: f"expected only '{title}' visible, but visible are: [{', '.join(seen)}]",
                      only, every=0.1)


def geometry(window):
    """The client area of a window as X has it: (x, y, width, height) on the
    screen and whether it is viewable; xdotool adds the frame's extents under
    some window managers (Xfwm4). None for a window that is gone."""
    info = command("xwininfo", "-id", window, check=False).stdout
    fields = dict(re.findall(r"^ *(Absolute upper-left [XY]|Width|Height|Map State): *(\S+)$",
                             info, re.MULTILINE))
    if len(fields) != 5:
        return None
    place = tuple(int(fields[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y",
                                               "Width", "Height"))
    return place, fields["Map State"] == "IsViewable"


def size_of(window):
    got = geometry(window)
    return got[0][2:] if got else None


def atoms(window, prop):
    """The values of a window's list property (e.g. _NET_WM_STATE); none when unset."""
    said = command("xprop", "-id", window, prop, check=False).stdout
    _, equals, values = said.partition("= ")
    return [value.strip() for value in values.split(",") if value.strip()] if equals else []


def root_window(prop):
    """The window a root property names (e.g. _NET_ACTIVE_WINDOW), or 0."""
    found = re.search(r"# *(0x[0-9a-f]+)", output("xprop", "-root", prop, check=False))
    return int(found.group(1), 16) if found else 0


def active():
    return root_window("_NET_ACTIVE_WINDOW")


def focused():
    said = command("xdotool", "getwindowfocus", check=False).stdout.strip()
    return int(said) if said.isdigit() else 0


def click(window, x, y, scale=1):
    command("xdotool", "mousemove", "--window", window, x * scale, y * scale, "click", "1",
            what=f"clicking at ({x * scale},{y * scale}) in window {window}")


def type_keys(*keys):
    command("xdotool", "key", "--delay", "30", *keys, what=f"typing {' '.join(keys)}")


def focus_keys(window, *keys):
    """Keys for window: without a window manager they go to X's input focus,
    put on the window first."""
    command("xdotool", "windowfocus", "--sync", window, what=f"focusing window {window}")
    if focused() != window:
        fail(f"window {window} did not take the focus")
    type_keys(*keys)


def compare(first, second):
    """How many pixels two pictures differ in."""
    said = command("compare", "-metric", "AE", first, second, "null:", check=False).stderr
    words = said.split()
    if not words or not re.fullmatch(r"[0-9.e+]+", words[0]):
        fail(f"could not compare {first} and {second}: {said.strip()}")
    return int(float(words[0]))


def picture_size(file):
    return tuple(int(n) for n in output("identify", "-format", "%w %h", file).split())


def snapshot(window, file):
    """A picture of a window, of the window's size."""
    command("import", "-window", window, file, what=f"photographing window {window}")
    got, want = picture_size(file), size_of(window)
    if got != want:
        fail(f"picture {file} is {got}, the window is {want}")


def settled_snapshot(session, window, file):
    """A picture of the window once it is drawn: two in a row alike, and more than a blank."""
    settling = session.path("settling.png")
    snapshot(window, settling)

    def drawn():
        snapshot(window, file)
        if compare(settling, file) == 0 and int(output("identify", "-format", "%k", file)) > 1:
            return True
        shutil.copy(file, settling)
        return False

    wait_until(f"window {window} was still being drawn after {WAIT} s", drawn, every=0.1)


def screen_pictures(shots):
    """The whole screen, and the same at half its size."""
    command("import", "-window", "root", os.path.join(shots, "screen.png"),
            what="photographing the screen")
    command("convert", os.path.join(shots, "screen.png"), "-resize", "50%",
            os.path.join(shots, "small.png"), what="making the small picture")


def shots():
    """The folder this run's pictures go into, its own (in-pictures.sh names it)."""
    folder = os.environ.get("PSYTEST_SHOTS")
    if not folder:
        fail("PSYTEST_SHOTS names no folder for the pictures (run this under in-pictures.sh)")
    os.makedirs(folder, exist_ok=True)
    return folder


def need_tools(*tools):
    for tool in tools:
        if not shutil.which(tool):
            fail(f"'{tool}' is not installed")


# Windows as the build describes them (tests/model.py).

def spot(window, name):
    """Where to click a control: an option on its mark, anything else in its middle."""
    control = window.control(name)
    if control.kind == "option":
        left, top = control.at
        return left + 12, top + control.height // 2
    return control.centre


def close_program(session, window, menu, scale=1):
    """Clicks the menu's closing button and expects the program to end well."""
    close = menu.control("Command1")
    click(window, *spot(menu, close.name), scale)
    session.end_program(close.caption)
    ok(f"{close.caption} ends the program with exit code 0")


def tabs(window, to, start=None):
    """How many Tabs take the keyboard from start (the first control in
    keyboard order) to the control named to."""
    order = [control.name for control in window.tab_order() if control.kind in FOCUSABLE]
    return order.index(to) - (order.index(start) if start else 0)
