# SPDX-License-Identifier: MIT
"""How a client of the accessibility bus tells atspi.sh that it listens.

A program's accessibility bridge reads the listeners the registry knows as
it starts, and hears of later ones only once it has subscribed to their
registration: a listener registered while the bridge starts is never
served. So each client registers its listeners first, waits here until the
registry lists them, and only then is the program started."""

import os
import time

from gi.repository import Gio, GLib

WAIT = 30.0


_connection = None


def _registry():
    """One connection to the accessibility bus, for the registry's lists."""
    global _connection
    if _connection is not None:
        return _connection
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
        GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
             | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    _connection = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
    return _connection


def registered():
    """The events that listeners have registered for, as the registry names
    them (e.g. "Window:Activate"), one entry per registration."""
    reply = _registry().call_sync(
        "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
        "GetRegisteredEvents", None, None, Gio.DBusCallFlags.NONE, 10000, None)
    return [event for _, event in reply.unpack()[0]]


_sentinel = None


def mark_listeners():
    """Registers one listener more, made for the purpose, once: the registry
    reads one process's registrations in the order they were sent, so once
    it lists this one, it lists every one registered before it."""
    global _sentinel
    if _sentinel is not None:
        return
    from gi.repository import Atspi  # the caller has required its version

    _sentinel = Atspi.EventListener.new(lambda event: None)
    _sentinel.register(f"object:property-change:psytest-ready-{os.getpid()}")


def marked():
    """Whether the registry lists the listener mark_listeners() made."""
    listed = ":PsytestReady" + str(os.getpid())
    return any(event.endswith(listed) for event in registered())


def await_listeners():
    """Returns once the registry lists every listener this process has
    registered so far."""
    mark_listeners()
    context = GLib.MainContext.default()
    end = time.monotonic() + WAIT
    while not marked():
        if time.monotonic() > end:
            raise RuntimeError(f"the registry does not list this client's listeners: "
                               f"{registered()}")
        while context.iteration(False):
            pass
        time.sleep(0.02)


def signal_ready():
    """Tells atspi.sh, through the descriptor it gave, that the program may
    start now; nothing when the client runs on its own."""
    descriptor = os.environ.pop("PSYTEST_READY_FD", None)
    if descriptor is None:
        return
    os.write(int(descriptor), b"ready\n")
    os.close(int(descriptor))
