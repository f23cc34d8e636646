"""Runs the Orca screen reader with no voice: what it would say goes, line
by line, into its debug log, as "SPEECH OUTPUT: '...'" lines.
Usage: orca_reader.py WORK_DIR (on a desktop with an accessibility bus):
the log is WORK_DIR/reader.log, and WORK_DIR/reader.ready appears once
Orca listens."""

import importlib.util
import os
import re
import subprocess
import sys

from gi.repository import GLib
from orca import debug

# Newer Orca has managers per subsystem, and its modules only import cleanly
# in the order its own launcher loads them.
if importlib.util.find_spec("orca.debugging_tools_manager"):
    from orca import debugging_tools_manager, messages, settings  # noqa: F401
    from orca import script_manager, settings_manager  # noqa: F401
else:
    settings_manager = None
from orca import speech  # noqa: E402

work = sys.argv[1]
prefs, log = os.path.join(work, "reader-prefs"), os.path.join(work, "reader.log")
os.makedirs(prefs, exist_ok=True)
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log, "w", encoding="utf-8", buffering=1)
# No speech server: speech.speak() then only logs.
speech.init = lambda: None

from orca import orca  # noqa: E402  (after the log is set up, as Orca's own launcher does)


def listening():
    """Whether the registry lists Orca's listeners yet: a program sends only
    the events someone has asked for by the time it looks, so one started
    earlier would keep its first window to itself."""
    def call(*args):
        return subprocess.run(["gdbus", "call", *args], capture_output=True, text=True,
                              timeout=10).stdout
    try:
        address = re.search(r"'(.*)'", call(
            "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
            "--method", "org.a11y.Bus.GetAddress")).group(1)
        events = call("--address", address, "--dest", "org.a11y.atspi.Registry",
                      "--object-path", "/org/a11y/atspi/registry",
                      "--method", "org.a11y.atspi.Registry.GetRegisteredEvents")
    except (AttributeError, subprocess.TimeoutExpired):
        return False
    return "Window:Activate" in events


def ready():
    if not listening():
        return True  # asked again at the next tick
    open(os.path.join(work, "reader.ready"), "w").close()
    return False


# Once the event loop runs, Orca's listeners are registered.
GLib.timeout_add(200, ready)
if settings_manager:
    manager = settings_manager.get_manager()
    manager.activate(prefs, {})
    sys.path.insert(0, manager.get_prefs_dir())
else:
    manager = orca.getSettingsManager()
    manager.activate(prefs, {})
    sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
