# SPDX-License-Identifier: MIT
"""Takes every test by keyboard alone, as a blind user with a screen reader
does, and checks at each step what the accessibility bus (AT-SPI) tells a
screen reader: the window that opens, its name and description; the control
that takes the focus, its name and description; and what is announced. An
announcement must say what the step brought on screen: the labels whose text
changed with it."""

import os
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import atspi_ready  # noqa: E402
import model  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

WAIT = 10.0
# at-spi2-core 2.46 says "push button", later ones "button".
BUTTON = ("push button", "button")
TEXT = ("text", "entry")
WINDOWS = model.load()
TESTS = {test.letter: test for test in WINDOWS.tests()}
LETTERS = "".join(TESTS)
END_TEST = TESTS["A"].window.control("Command1").caption
CONTINUE = TESTS["H"].window.control("Command2").caption
CLOSE = WINDOWS.menu.control("Command1").caption
MENU = WINDOWS.menu.caption
HEADING = WINDOWS.menu.control("Label1").caption
# Test A's first items, as the arrow keys select them.
TEST_A_ITEMS = TESTS["A"].window.texts("list1")[:2]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def safely(read, default=""):
    try:
        return read()
    except GLib.Error:
        return default


def states(node):
    return safely(node.get_state_set, None)


def showing(node):
    found = states(node)
    return bool(found and found.contains(Atspi.StateType.SHOWING))


def tree(node):
    nodes = [node]
    for index in range(safely(node.get_child_count, 0)):
        child = safely(lambda: node.get_child_at_index(index), None)
        if child is not None:
            nodes.extend(tree(child))
    return nodes


class Heard:
    """One thing a screen reader is told."""

    def __init__(self, kind, name="", role="", description="", node=None):
        self.kind, self.name, self.role = kind, name, role
        self.description, self.node = description, node

    def __repr__(self):
        return f"{self.kind}({self.role} {self.name!r} / {self.description!r})"


class Reader:
    """Listens to the events a screen reader acts on."""

    def __init__(self):
        self.heard = []
        self.listener = Atspi.EventListener.new(self.hear)
        for kind in ("window:activate", "object:state-changed:focused",
                     "object:state-changed:showing", "object:announcement"):
            try:
                self.listener.register(kind)
            except GLib.Error:
                pass  # no announcements before at-spi2-core 2.50
        # Heard only if the program starts after the registry lists them.
        atspi_ready.await_listeners()

    def hear(self, event):
        node = event.source
        role = safely(node.get_role_name)
        name = safely(node.get_name)
        if event.type.startswith("window:activate"):
            self.heard.append(Heard("window", name, role, safely(node.get_description), node))
        elif event.type.startswith("object:state-changed:focused") and event.detail1:
            self.heard.append(Heard("focus", name, role, safely(node.get_description), node))
        elif event.type.startswith("object:state-changed:showing") and event.detail1:
            # Before Qt 6.8: a notification that shows says its name.
            if role == "notification":
                self.heard.append(Heard("said", name, role))
        elif event.type.startswith("object:announcement"):
            said = event.any_data if isinstance(event.any_data, str) else ""
            self.heard.append(Heard("said", said, role))

    def pump(self, seconds):
        end = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while time.monotonic() < end:
            while context.iteration(False):
                pass
            time.sleep(0.02)

    def wait_for(self, what, probe):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            self.pump(0.05)
            found = probe()
            if found:
                return found
        fail(f"timed out waiting for {what}; heard {self.heard}")


reader = None


def xdotool(*arguments):
    """Types on the X display that takes the keys: the program's own, or
    under Wayland the one that the compositor's seat reads."""
    environment = dict(os.environ)
    if os.environ.get("PSYTEST_INPUT_DISPLAY"):
        environment["DISPLAY"] = os.environ["PSYTEST_INPUT_DISPLAY"]
    subprocess.run(["xdotool", *arguments], check=True, env=environment)


def press(*keys):
    reader.pump(0.1)
    reader.heard.clear()
    xdotool("key", "--delay", "80", *keys)


def type_text(text):
    reader.pump(0.1)
    reader.heard.clear()
    xdotool("type", "--delay", "120", text)


def focused(role, name):
    """Waits for the focus to land on that control; returns what was heard."""
    roles = role if isinstance(role, tuple) else (role,)

    def probe():
        for heard in reader.heard:
            if heard.kind == "focus" and heard.role in roles and heard.name == name:
                return heard
        return None

    return reader.wait_for(f"the focus on {role} {name!r}", probe)


def said(text, settle=0.6):
    """Waits for that announcement, and for nothing else to be announced."""
    reader.wait_for(f"{text!r} announced", lambda: any(
        h.kind == "said" and h.name == text for h in reader.heard))
    reader.pump(settle)
    others = [h.name for h in reader.heard if h.kind == "said" and h.name != text]
    if others:
        fail(f"besides {text!r}, announced {others}")


def silent(settle=1.0):
    reader.pump(settle)
    announced = [h.name for h in reader.heard if h.kind == "said"]
    if announced:
        fail(f"announced {announced} where nothing changed")


def opened(name):
    """Waits for the window of that name; returns it once it has the focus."""
    heard = reader.wait_for(f"the window {name!r}", lambda: next(
        (h for h in reader.heard if h.kind == "window" and h.name == name), None))
    if heard.role != "dialog":
        fail(f"{name} reads as a {heard.role}, not as a dialog")
    return heard


def labels(window):
    return [n for n in tree(window) if safely(n.get_role_name) == "label"]


def texts(window):
    return [safely(n.get_name) for n in labels(window)]


def changed(before, after):
    """The label texts a step brought, in the window's order."""
    return " ".join(new for old, new in zip(before, after) if new and new != old)


def introduction(window):
    """What a window says before any choice: its labels that label nothing."""
    return " ".join(safely(n.get_name) for n in labels(window)
                    if safely(n.get_name) and not safely(n.get_relation_set, []))


def expect_description(window_heard, wanted):
    if window_heard.description != wanted:
        fail(f"{window_heard.name} is described as {window_heard.description!r}, "
             f"expected {wanted!r}")


def expect_nothing_nameless(window):
    for node in tree(window)[1:]:
        role = safely(node.get_role_name)
        if role in ("radio button", "link", "panel", *BUTTON) and showing(node):
            if not safely(node.get_name):
                fail(f"{window.get_name()}: a {role} that shows has no name")


def step_and_say(window, keys, with_answers=False):
    """Presses keys; what they brought on screen must be announced, with
    the options' captions after it where they changed too."""
    before = texts(window)
    press(*keys)
    reader.wait_for("the step's labels", lambda: changed(before, texts(window)))
    wanted = [changed(before, texts(window))]
    if with_answers:
        wanted += [safely(n.get_name) for n in tree(window)
                   if safely(n.get_role_name) == "radio button"]
    said(" ".join(wanted))
    return wanted[0]


def key_to(keys, role, name):
    press(*keys)
    return focused(role, name)


# The menu and the way into each test -----------------------------------------

def menu_opened():
    heard = opened(MENU)
    expect_description(heard, HEADING)
    first = focused("radio button", TESTS["A"].option.caption)
    expect_letter(heard.node, first)
    return heard.node


def program_started():
    """The menu as it stands once the program has started, read from the
    tree, which holds whatever order the start's events came in."""
    def probe():
        desktop = Atspi.get_desktop(0)
        for app in (desktop.get_child_at_index(i) for i in range(desktop.get_child_count())):
            if app is not None and safely(app.get_name) == "psytest":
                for window in (app.get_child_at_index(i) for i in range(app.get_child_count())):
                    if window is not None and safely(window.get_name) == MENU:
                        return window
        return None

    menu = reader.wait_for("the program on the accessibility bus", probe)
    if safely(menu.get_role_name) != "dialog":
        fail(f"the menu reads as a {menu.get_role_name()}, not as a dialog")
    expect_description(Heard("window", MENU, "dialog", safely(menu.get_description)), HEADING)

    def focus():
        for node in tree(menu):
            found = states(node)
            if found and found.contains(Atspi.StateType.FOCUSED):
                return node
        return None

    first = reader.wait_for("the focus in the menu", focus)
    if safely(first.get_name) != TESTS["A"].option.caption:
        fail(f"the menu opens with the focus on {first.get_name()!r}")
    expect_letter(menu, Heard("focus", safely(first.get_name), "radio button", safely(first.get_description)))
    return menu


def expect_letter(menu, heard):
    """A letter of the menu is described by the label on its line, as the menu shows it."""
    topic = TESTS[heard.name.rstrip(":")].topic.caption
    if topic not in texts(menu):
        fail(f"the menu does not show {topic!r}")
    if heard.description != topic:
        fail(f"{heard.name} is described as {heard.description!r}, expected {topic!r}")


def open_test(menu, letter, first=(BUTTON, END_TEST)):
    for index in range(LETTERS.index(letter)):
        expect_letter(menu, key_to(["Tab"], "radio button", TESTS[LETTERS[index + 1]].option.caption))
    press("space")
    title = TESTS[letter].window.caption
    heard = opened(title)
    window = heard.node
    expect_description(heard, introduction(window))
    if not heard.description:
        fail(f"{title} has nothing to say when it opens")
    expect_nothing_nameless(window)
    focused(*first)
    return window


def leave(keys, message):
    """Back to End test by those keys, and from there to the menu."""
    key_to(keys, BUTTON, END_TEST)
    print("ok: " + message)
    press("space")
    return menu_opened()


# The tests ----------------------------------------------------------------------

def test_a(menu):
    window = open_test(menu, "A")
    press("Tab")
    reader.wait_for("the list", lambda: any(
        h.kind == "focus" and h.role == "list" for h in reader.heard))
    silent()
    # The first arrow key selects the item the focus mark is on.
    for item in TEST_A_ITEMS:
        step_and_say(window, ["Down"])
        focused("list item", item)
    return leave(["shift+Tab"], "test A reads each item the arrow keys select, and its analysis")


def test_b(menu):
    window = open_test(menu, "B")
    design = TESTS["B"].window
    key_to(["Tab"], "radio button", design.control("Option1").caption)
    press("space")
    silent()  # question one alone shows no analysis
    key_to(["Tab"], "radio button", design.control("Option2").caption)
    key_to(["Tab"], "radio button", design.control("Option3").caption)
    step_and_say(window, ["space"])
    return leave(["shift+Tab"] * 3, "test B announces its analysis once both questions are answered")


def test_choice(menu, letter, arrow="Down"):
    window = open_test(menu, letter)
    key_to(["Tab"], "radio button", TESTS[letter].window.control("Option1").caption)
    step_and_say(window, ["space"])
    # An arrow key moves the choice: the next option and its analysis.
    step_and_say(window, [arrow])
    return leave(["shift+Tab"] * 2, f"test {letter} announces the analysis of each option chosen")


def test_g(menu):
    design = TESTS["G"].window
    boxes = [design.control(name).caption for name in ("Text1", "Text2")]
    window = open_test(menu, "G", (TEXT, boxes[0]))
    first = focused(TEXT, boxes[0])
    lists = design.texts("Label2") + design.texts("Label3")
    if not all(words in texts(window) for words in lists):
        fail(f"test G does not show {lists}")
    expect_labelled(first.node, lists[0])
    before = texts(window)
    type_text("32154")
    wanted = model.criteria(design.texts("Label4"), "32154")
    reader.wait_for("the criteria", lambda: wanted in texts(window))
    # Typed quickly, the sentences come as one, once the keys have stopped.
    reader.wait_for(f"{wanted!r} announced", lambda: any(
        h.kind == "said" and h.name == wanted for h in reader.heard))
    reader.pump(0.6)
    sentences = [h.name for h in reader.heard if h.kind == "said"]
    if not sentences or sentences[-1] != wanted or sentences[-1] != changed(before, texts(window)):
        fail(f"typing 32154 announced {sentences}")
    expect_labelled(key_to(["Tab"], TEXT, boxes[1]).node, lists[1])
    return leave(["Tab"], "test G reads what the digits stand for at each box, and each criteria sentence")


def expect_labelled(box, words):
    for relation in safely(box.get_relation_set, []):
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            if safely(relation.get_target(0).get_name) == words:
                return
    fail(f"{box.get_name()} is not labelled by {words!r}")


def test_h(menu):
    window = open_test(menu, "H")
    key_to(["Tab"], "radio button", TESTS["H"].window.texts("Option1")[0])
    step_and_say(window, ["space"])
    key_to(["Tab", "Tab"], BUTTON, CONTINUE)
    step_and_say(window, ["space"])  # the roses: question, heading, analysis at once
    expect_nothing_nameless(window)
    blank = [n for n in tree(window) if safely(n.get_role_name) == "radio button"
             and not safely(n.get_name)]
    if len(blank) != 2 or any(map(showing, blank)):
        fail("the blank options of the rose question show to assistive technology")
    for _ in range(3, 6):
        step_and_say(window, ["space"])
    # At the last step Continue goes out of use: the focus moves, and then
    # the step is announced.
    step_and_say(window, ["space"])
    focused(BUTTON, END_TEST)
    print("ok: test H announces each step, and its blank options do not show")
    press("space")
    return menu_opened()


def test_i(menu):
    window = open_test(menu, "I")
    option = key_to(["Tab"], "radio button", TESTS["I"].window.texts("Option1")[0]).node
    expect_group(option, texts(window)[0])
    # The first answer six times leads on; the seventh ends the test.
    for _ in range(6):
        expect_group(option, step_and_say(window, ["space"], with_answers=True))
    step_and_say(window, ["space"])
    focused(BUTTON, END_TEST)
    print("ok: test I announces each question with its answers, and its analysis")
    press("space")
    return menu_opened()


def expect_group(option, question):
    group = safely(option.get_parent, None)
    if group is None or safely(group.get_role_name) != "panel" or group.get_name() != question:
        fail(f"the options of test I are not in a group named {question!r}")


def test_j(menu):
    window = open_test(menu, "J")
    key_to(["Tab"], "radio button", TESTS["J"].window.texts("Option1")[0])
    step_and_say(window, ["space"])
    key_to(["Tab"] * 4, BUTTON, CONTINUE)
    step_and_say(window, ["space"])  # the next question and its topic line
    return leave(["Tab"], "test J announces each analysis and each step")


def main():
    global reader
    reader = Reader()
    atspi_ready.signal_ready()
    menu = program_started()
    print("ok: the menu reads its heading, and each letter what its test is about")
    menu = test_a(menu)
    menu = test_b(menu)
    menu = test_choice(menu, "C")
    menu = test_choice(menu, "D", "Right")
    menu = test_choice(menu, "E")
    menu = test_choice(menu, "F")
    menu = test_g(menu)
    menu = test_h(menu)
    menu = test_i(menu)
    menu = test_j(menu)
    key_to(["Tab"] * 10, BUTTON, CLOSE)
    press("space")
    print(f"ok: {CLOSE} pressed")


if __name__ == "__main__":
    main()
