"""Reads the running program through the desktop's accessibility bus (AT-SPI)
and works it through accessible actions alone, as a screen reader would:
every control must be there with its caption as its name, and pressing an
option must choose it, exactly like a click."""

import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The older calls are the ones that every version of the bindings has.
warnings.simplefilter("ignore", DeprecationWarning)

WAIT = 10.0
MENU = "心理測驗"
TEST_C = "你常把苦水倒往何處?"

MENU_CONTROLS = [
    ("panel", "請選擇項目："),
    ("label", "這是一個測驗你心理的程式，有一點準喔！！"),
    *[("radio button", letter + ":") for letter in "ABCDEFGHIJ"],
    ("label", "★分析：測驗你的社交性。"),
    ("label", "★分析：看看別人眼中的你。"),
    ("label", "★分析：當有倒不完的苦水時.....。"),
    ("label", "★分析：是否會對長輩反唇相對？"),
    ("label", "★分析：是否會堅持己見並自圓其說。"),
    ("label", "★分析：妳的粗心大意會帶給誰困擾？（限女性）"),
    ("label", "★分析：你內心在選擇異性時的標準。"),
    ("label", "★分析：你對愛情的態度。"),
    ("label", "★分析：測驗你的性格。"),
    ("label", "★分析：以動物測你的心理。"),
    ("label", "我的網址："),
    ("label", "我的信箱："),
    ("push button", "關閉"),
]
TEST_C_CONTROLS = [
    ("panel", "身在何處"),
    ("radio button", "(1) 躺在沙發上。"),
    ("radio button", "(2) 躺在床上。"),
    ("radio button", "(3) 躺在綠地上。"),
    ("radio button", "(4) 躺在沙灘上。"),
    ("push button", "結束測驗"),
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
        if child is not None and child.get_role_name() in ("frame", "window")
    ]


def only_window(app, name):
    def probe():
        shown = windows(app)
        if len(shown) == 1 and shown[0].get_name() == name:
            return shown[0]
        return None

    return wait_for("the window " + name + " alone", probe)


def control(window, role, name):
    for node in tree(window):
        if node.get_role_name() == role and node.get_name() == name:
            return node
    fail(f"{window.get_name()}: no {role} named {name!r}")


def expect_controls(window, expected):
    for role, name in expected:
        control(window, role, name)
    for node in tree(window)[1:]:
        if node.get_role_name() in ("radio button", "push button", "link", "panel"):
            if not node.get_name():
                fail(f"{window.get_name()}: a {node.get_role_name()} has no name")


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


def labels_with_text(window):
    return [n for n in tree(window) if n.get_role_name() == "label" and n.get_name()]


def main():
    app = wait_for("the program on the accessibility bus", application)
    menu = only_window(app, MENU)
    expect_controls(menu, MENU_CONTROLS)
    links = [n.get_name() for n in tree(menu) if n.get_role_name() == "link"]
    if len(links) != 2 or not links[0].startswith("http") or "@" not in links[1]:
        fail(f"the contact labels read as {links}")
    print("ok: the menu reads by its captions")

    act(control(menu, "radio button", "C:"), "toggle", "press")
    test = only_window(app, TEST_C)
    expect_controls(test, TEST_C_CONTROLS)
    before = len(labels_with_text(test))
    first = control(test, "radio button", "(1) 躺在沙發上。")
    act(first, "toggle", "press")
    wait_for("the analysis", lambda: len(labels_with_text(test)) == before + 1)
    if not first.get_state_set().contains(Atspi.StateType.CHECKED):
        fail("the chosen option is not checked")
    print("ok: an option chosen through its action shows its analysis")

    act(control(test, "push button", "結束測驗"), "press")
    menu = only_window(app, MENU)
    print("ok: the End-test button brings the menu back")
    act(control(menu, "push button", "關閉"), "press")
    print("ok: 關閉 pressed")


if __name__ == "__main__":
    main()
