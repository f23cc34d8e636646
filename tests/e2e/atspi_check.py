# SPDX-License-Identifier: MIT
"""Reads the running program through the desktop's accessibility bus (AT-SPI)
and works it through accessible actions alone, as a screen reader would:
every control must be there with its caption as its name, pressing an option
must choose it exactly like a click, disabled controls must read as disabled,
and text typed through the text interface must count as typed."""

import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import atspi_ready  # noqa: E402
import model  # noqa: E402

# The older calls are the ones that every version of the bindings has.
warnings.simplefilter("ignore", DeprecationWarning)

WAIT = 10.0
WINDOWS = model.load()
MENU = WINDOWS.menu.caption
TEST_C = WINDOWS.test("C").window
TEST_G = WINDOWS.test("G").window
TEST_H = WINDOWS.test("H").window
END_TEST = TEST_C.control("Command1").caption
CONTINUE = TEST_H.control("Command2").caption
CLOSE = WINDOWS.menu.control("Command1").caption
# What the first box's ordering reads as.
CRITERIA = TEST_G.texts("Label4")

# How a control of each kind reads on the bus.
ROLES = {"frame": "panel", "label": "label", "option": "radio button", "button": "push button"}


def reads_as(window):
    """The controls of a window with a caption, as a screen reader finds them;
    a label that takes the focus (a contact) reads as a link, checked as such."""
    return [
        (ROLES[control.kind], control.caption)
        for control in window.controls
        if control.caption and control.kind in ROLES and not (control.kind == "label" and control.tab_index >= 0)
    ]

def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe):
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        try:
            found = probe()
        except GLib.Error:
            # A window that is going away can vanish while it is being read.
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def application():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name() == "psytest":
            return app
    return None


def tree(node):
    nodes = [node]
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            nodes.extend(tree(child))
    return nodes


def windows(app):
    if hasattr(app, "clear_cache"):
        app.clear_cache()
    return [
        child
        for child in (app.get_child_at_index(i) for i in range(app.get_child_count()))
        if child is not None and child.get_role_name() in ("frame", "window", "dialog")
    ]


def only_window(app, name):
    def probe():
        shown = windows(app)
        if len(shown) == 1 and shown[0].get_name() == name:
            return shown[0]
        return None

    return wait_for("the window " + name + " alone", probe)


# at-spi2-core 2.56 calls a push button just "button".
ROLE_NAMES = {"button": "push button"}


def role_of(node):
    name = node.get_role_name()
    return ROLE_NAMES.get(name, name)


def control(window, role, name):
    for node in tree(window):
        if role_of(node) == role and node.get_name() == name:
            return node
    fail(f"{window.get_name()}: no {role} named {name!r}")


def expect_controls(window, expected):
    for role, name in expected:
        control(window, role, name)
    for node in tree(window)[1:]:
        if role_of(node) in ("radio button", "push button", "link", "panel"):
            if not node.get_name():
                fail(f"{window.get_name()}: a {role_of(node)} has no name")


def act(node, *names):
    action = node.get_action_iface()
    if action is None:
        fail(f"{node.get_name()!r} offers no action")
    offered = [action.get_action_name(i).lower() for i in range(action.get_n_actions())]
    for name in names:
        if name in offered:
            action.do_action(offered.index(name))
            return
    fail(f"{node.get_name()!r} offers {offered}, none of {names}")


def enabled(node):
    return node.get_state_set().contains(Atspi.StateType.ENABLED)


def open_test(app, menu, letter):
    act(control(menu, "radio button", WINDOWS.test(letter).option.caption), "toggle", "press")
    return only_window(app, WINDOWS.test(letter).window.caption)


def end_test(app, test):
    act(control(test, "push button", END_TEST), "press")
    return only_window(app, MENU)


def labels_with_text(window):
    return [n for n in tree(window) if n.get_role_name() == "label" and n.get_name()]


def main():
    atspi_ready.signal_ready()  # it reads the tree and listens to nothing
    app = wait_for("the program on the accessibility bus", application)
    menu = only_window(app, MENU)
    expect_controls(menu, reads_as(WINDOWS.menu))
    links = [n.get_name() for n in tree(menu) if n.get_role_name() == "link"]
    if len(links) != 2 or not links[0].startswith("http") or "@" not in links[1]:
        fail(f"the contact labels read as {links}")
    print("ok: the menu reads by its captions")

    test = open_test(app, menu, "C")
    expect_controls(test, reads_as(TEST_C))
    before = len(labels_with_text(test))
    first = control(test, "radio button", TEST_C.control("Option1").caption)
    act(first, "toggle", "press")
    wait_for("the analysis", lambda: len(labels_with_text(test)) == before + 1)
    if not first.get_state_set().contains(Atspi.StateType.CHECKED):
        fail("the chosen option is not checked")
    print("ok: an option chosen through its action shows its analysis")

    menu = end_test(app, test)
    print("ok: the End-test button brings the menu back")

    # Test H: what is disabled reads as disabled, and Continue works as pressed.
    test = open_test(app, menu, "H")
    answers = [n for n in tree(test) if n.get_role_name() == "radio button"]
    further = control(test, "push button", CONTINUE)
    if len(answers) != 2 or not all(map(enabled, answers)) or not enabled(further):
        fail("test H does not open with two answers and Continue enabled")
    def step_shown(number):
        # The question and the heading of a step both start with its number.
        return lambda: sum(n.get_name().startswith(f"{number}.") for n in labels_with_text(test))

    # A press is a click that takes a moment: each waits for its step.
    act(further, "press")
    wait_for("the rose question", lambda: step_shown(2)() == 2)
    if any(map(enabled, answers)):
        fail("the answers of the rose question are enabled")
    for number in range(3, 7):
        act(further, "press")
        wait_for(f"step {number} of test H", step_shown(number))
    wait_for("Continue disabled at the last step", lambda: not enabled(further))
    if not all(map(enabled, answers)):
        fail("the answers of the last step of test H are not enabled")
    print("ok: test H steps through to its last step, disabled controls read as such")
    menu = end_test(app, test)

    # Test G: an ordering typed through the text interface reads back at once.
    test = open_test(app, menu, "G")
    boxes = [n for n in tree(test) if n.get_role_name() == "text"]
    if len(boxes) != 2 or not all(box.get_name() for box in boxes):
        fail(f"test G shows {len(boxes)} named text boxes, expected two")
    editable = boxes[0].get_editable_text_iface()
    if editable is None:
        fail("the first box of test G cannot be typed into")
    editable.insert_text(0, "32154", len("32154".encode()))
    wanted = model.criteria(CRITERIA, "32154")
    wait_for(
        "the criteria of 32154",
        lambda: any(n.get_name() == wanted for n in labels_with_text(test)),
    )
    print("ok: test G reads an ordering typed through assistive technology")
    menu = end_test(app, test)
    act(control(menu, "push button", CLOSE), "press")
    print(f"ok: {CLOSE} pressed")


if __name__ == "__main__":
    main()
