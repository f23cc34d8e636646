# SPDX-License-Identifier: MIT
"""Runs the Orca screen reader with no voice: what it would say goes, line
by line, into its debug log, as "SPEECH OUTPUT: '...'" lines.
Usage: orca_reader.py (on a desktop with an accessibility bus, under
atspi.sh): the log is the file PSYTEST_READER_LOG names, and the line on
PSYTEST_READY_FD comes once Orca listens."""

import importlib.util
import os
import sys

from gi.repository import GLib

import atspi_ready
from orca import debug

# Newer Orca has managers per subsystem, and its modules only import cleanly
# in the order its own launcher loads them.
if importlib.util.find_spec("orca.debugging_tools_manager"):
    from orca import debugging_tools_manager, messages, settings  # noqa: F401
    from orca import script_manager, settings_manager  # noqa: F401
else:
    settings_manager = None
from orca import speech  # noqa: E402

log = os.environ["PSYTEST_READER_LOG"]
prefs = os.path.join(os.path.dirname(log), "reader-prefs")
os.makedirs(prefs, exist_ok=True)
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log, "w", encoding="utf-8", buffering=1)
# No speech server: speech.speak() then only logs.
speech.init = lambda: None

from orca import orca  # noqa: E402  (after the log is set up, as Orca's own launcher does)


def ready():
    """Once the registry lists Orca's listeners, the program may start: a
    program's bridge serves only the listeners it knows of as it starts."""
    try:
        if atspi_ready.marked():
            atspi_ready.signal_ready()
            return False
        if "Window:Activate:" in atspi_ready.registered():
            # Orca registers its listeners in one go, within one turn of its
            # event loop, so all of them were sent before this mark.
            atspi_ready.mark_listeners()
    except GLib.Error:
        pass  # the bus is still starting
    return True  # asked again at the next tick


# Orca registers its listeners once its event loop runs.
GLib.timeout_add(50, ready)
if settings_manager:
    manager = settings_manager.get_manager()
    manager.activate(prefs, {})
    sys.path.insert(0, manager.get_prefs_dir())
else:
    manager = orca.getSettingsManager()
    manager.activate(prefs, {})
    sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
