#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The windows as the build describes them (psytest-model's JSON, which the
build writes to model.json at the top of its tree and CTest names in
PSYTEST_MODEL): every window's name, caption and place in pixels, its
controls (kind, name, caption, container, place, tab index) and every text
each control can show. The checks in Python read captions, places and
texts here rather than repeating them; CTest puts tests/ on their
PYTHONPATH, so that `import model` finds this file.

    import model
    windows = model.load()                  # $PSYTEST_MODEL unless a path is given
    menu = windows.window("form1")
    menu.control("Command1").caption        # '關閉'
    windows.tests()[2].window.caption       # test C's window, from the menu

From a shell, one value a line:

    model.py caption WINDOW [CONTROL]       the caption of a window or a control
    model.py texts WINDOW [CONTROL]         every text a window (or one control) can show
    model.py geometry WINDOW [CONTROL]      left top width height, in pixels
    model.py centre WINDOW CONTROL          x y of the control's middle in the client area
    model.py windows                        every window's name, in the menu's order
"""

import json
import os
import sys

# The source tree stays as it is: no __pycache__ beside the checks.
sys.dont_write_bytecode = True


class ModelError(Exception):
    """The model is missing, or lacks what was asked of it."""


def _field(key):
    """A field of the model's entry, read as an attribute."""
    return property(lambda self: self.entry[key])


class _Entry:
    """What a window and a control both have: a name, a caption and a place,
    in pixels (a window's on the screen, a control's in its container)."""

    def __init__(self, entry):
        self.entry = entry

    def __getitem__(self, key):
        return self.entry[key]

    name = _field("name")
    caption = _field("caption")
    left = _field("left")
    top = _field("top")
    width = _field("width")
    height = _field("height")

    @property
    def geometry(self):
        return (self.left, self.top, self.width, self.height)


class Control(_Entry):
    """One row of a window's design table."""

    def __init__(self, window, entry):
        super().__init__(entry)
        self.window = window

    def __repr__(self):
        return f"<{self.kind} {self.window.name}.{self.name} {self.caption!r}>"

    kind = _field("kind")
    container = _field("container")
    tab_index = _field("tabIndex")
    font = _field("font")

    @property
    def at(self):
        """Its left and top in the window's client area, through its frame."""
        if not self.container:
            return (self.left, self.top)
        left, top = self.window.control(self.container).at
        return (left + self.left, top + self.top)

    @property
    def centre(self):
        """Its middle, in the window's client area: where a click lands on it."""
        left, top = self.at
        return (left + self.width // 2, top + self.height // 2)

    @property
    def texts(self):
        """Every text the window's code can give this control, in its order."""
        return self.window.texts(self.name)


class Window(_Entry):
    """One window: its design and the texts its code can show."""

    def __init__(self, entry):
        super().__init__(entry)
        self.controls = [Control(self, line) for line in entry["controls"]]
        self._by_name = {control.name: control for control in self.controls}

    def __repr__(self):
        return f"<window {self.name} {self.caption!r}>"

    border = _field("border")

    def control(self, name):
        try:
            return self._by_name[name]
        except KeyError:
            raise ModelError(f"no control {name} in {self.name}") from None

    def of_kind(self, kind):
        """The controls of one kind ('label', 'option', 'button', 'list', 'text', 'frame'), in the table's order."""
        return [control for control in self.controls if control.kind == kind]

    def tab_order(self):
        """The controls that take the focus, in keyboard order."""
        return sorted((control for control in self.controls if control.tab_index >= 0), key=lambda c: c.tab_index)

    def texts(self, control=None):
        """Every text the window's code can show, or those of one control."""
        if control is not None:
            self.control(control)
        return [shown["text"] for shown in self.entry["texts"] if control is None or shown["control"] == control]


class Test:
    """One of the menu's entries: the option, the label beside it and the window it opens."""

    def __init__(self, option, topic, window):
        self.option, self.topic, self.window = option, topic, window

    letter = property(lambda self: self.option.caption.rstrip(":"))

    def __repr__(self):
        return f"<test {self.letter} {self.window.name}>"


class Model:
    def __init__(self, data, path=None):
        self.path = path
        self.windows = [Window(entry) for entry in data["windows"]]
        self._by_name = {window.name: window for window in self.windows}
        if not self.windows:
            raise ModelError(f"no windows in the model {path or ''}")

    def window(self, name):
        try:
            return self._by_name[name]
        except KeyError:
            raise ModelError(f"no window {name} in the model") from None

    @property
    def menu(self):
        """The menu: the first window the program shows."""
        return self.windows[0]

    def tests(self):
        """The menu's options in keyboard order, each with the label on its line and the window it opens:
        the model lists the test windows in the menu's order, after the menu."""
        menu = self.menu
        options = sorted(menu.of_kind("option"), key=lambda option: option.tab_index)
        if len(options) != len(self.windows) - 1:
            raise ModelError(f"{menu.name} has {len(options)} options for {len(self.windows) - 1} test windows")
        tests = []
        for option, window in zip(options, self.windows[1:]):
            beside = [
                label
                for label in menu.of_kind("label")
                if label.container == option.container and label.top == option.top and label.left > option.left
            ]
            if len(beside) != 1:
                raise ModelError(f"{option.name} has no one label beside it")
            tests.append(Test(option, beside[0], window))
        return tests

    def test(self, letter):
        """A test by its menu letter, 'A' to 'J'."""
        for test in self.tests():
            if test.letter == letter:
                return test
        raise ModelError(f"no test {letter} in the menu")


def criteria(texts, digits):
    """Test G's sentence for an ordering typed in a box, from the texts its
    criteria label can show: the first is the sentence for no digit, each
    next one repeats the word of one digit, 1 to 5."""
    empty = texts[0]
    return empty + "".join(texts[int(digit)][len(empty) :].split(" ")[0] + " " for digit in digits)


_loaded = {}


def load(path=None):
    """The model at path, or at $PSYTEST_MODEL; read once."""
    path = path or os.environ.get("PSYTEST_MODEL")
    if not path or not os.path.isfile(path):
        raise ModelError(f"no model of the windows at '{path or ''}' (PSYTEST_MODEL)")
    path = os.path.abspath(path)
    if path not in _loaded:
        with open(path, encoding="utf-8") as file:
            _loaded[path] = Model(json.load(file), path)
    return _loaded[path]


def window(name):
    """A window of the default model ($PSYTEST_MODEL)."""
    return load().window(name)


def control(window_or_name, name):
    """A control of a window, the window given or named."""
    if not isinstance(window_or_name, Window):
        window_or_name = window(window_or_name)
    return window_or_name.control(name)


def main(argv):
    usage = __doc__.split("From a shell, one value a line:")[1].strip("\n")
    if len(argv) < 1 or argv[0] not in ("caption", "texts", "geometry", "centre", "windows"):
        sys.exit("usage:\n" + usage)
    query, names = argv[0], argv[1:]
    windows = load()
    if query == "windows":
        lines = [w.name for w in windows.windows]
    elif len(names) not in (1, 2) or (query == "centre" and len(names) != 2):
        sys.exit("usage:\n" + usage)
    else:
        what = windows.window(names[0])
        if len(names) == 2:
            what = what.control(names[1])
        if query == "caption":
            lines = [what.caption]
        elif query == "texts":
            lines = what.texts if isinstance(what, Control) else what.texts()
        elif query == "centre":
            lines = [" ".join(str(n) for n in what.centre)]
        else:
            lines = [" ".join(str(n) for n in what.geometry)]
    for line in lines:
        print(line)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except ModelError as error:
        sys.exit(f"model.py: {error}")
