#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks tests/model.py, the checks' reader of the windows' model: on the
build's own model (PSYTEST_MODEL), and on a small one that shows what a
reader can get wrong (a topic taken from another line, a place without its
frame, a sentence of test G put together in the wrong order)."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import model  # noqa: E402


def row(kind, name, caption="", container="", left=0, top=0, width=10, height=10, tab=-1):
    return {"kind": kind, "name": name, "caption": caption, "container": container, "left": left,
            "top": top, "width": width, "height": height, "tabIndex": tab}


def small():
    """A menu of two entries, B listed first, in a frame; two windows."""
    menu = [row("frame", "Frame1", "heading", left=16, top=16, width=300, height=100),
            row("label", "Label3", "about B", "Frame1", left=80, top=40),
            row("option", "Option2", "B:", "Frame1", left=32, top=40, width=41, height=17, tab=1),
            row("label", "Label2", "about A", "Frame1", left=80, top=20),
            row("option", "Option1", "A:", "Frame1", left=32, top=20, width=41, height=17, tab=0),
            row("button", "Command1", "close", left=200, top=130, width=41, height=25, tab=2)]
    texts = [{"control": "Label4", "text": t} for t in ("is:", "is:x x ", "is:y y ", "is:z z ")]
    return {"windows": [
        {"name": "menu", "caption": "Menu", "left": 1, "top": 2, "width": 3, "height": 4, "controls": menu, "texts": []},
        {"name": "first", "caption": "First", "controls": [row("label", "Label4")], "texts": texts},
        {"name": "second", "caption": "Second", "controls": [], "texts": []}]}


class SmallModel(unittest.TestCase):
    def setUp(self):
        self.model = model.Model(small())

    def test_each_entry_with_the_label_on_its_line_and_its_window(self):
        tests = self.model.tests()
        self.assertEqual([(t.letter, t.topic.caption, t.window.name) for t in tests],
                         [("A", "about A", "first"), ("B", "about B", "second")])

    def test_an_entry_without_its_topic_is_an_error(self):
        data = small()
        data["windows"][0]["controls"][1]["top"] = 41
        with self.assertRaisesRegex(model.ModelError, "Option2 has no one label"):
            model.Model(data).tests()

    def test_places_in_the_client_area_go_through_the_frame(self):
        option = self.model.menu.control("Option1")
        self.assertEqual(option.at, (48, 36))
        self.assertEqual(option.centre, (68, 44))
        self.assertEqual(self.model.menu.control("Command1").centre, (220, 142))

    def test_texts_by_control_and_the_criteria_in_the_digits_order(self):
        first = self.model.window("first")
        self.assertEqual(first.texts("Label4")[0], "is:")
        self.assertEqual(model.criteria(first.texts("Label4"), "312"), "is:z x y ")
        with self.assertRaisesRegex(model.ModelError, "no control Label9"):
            first.texts("Label9")


class FromTheShell(unittest.TestCase):
    def query(self, *arguments):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as file:
            json.dump(small(), file)
        try:
            return subprocess.run([sys.executable, os.path.join(HERE, "model.py"), *arguments],
                                  env=dict(os.environ, PSYTEST_MODEL=file.name, PYTHONDONTWRITEBYTECODE="1"),
                                  capture_output=True, text=True, timeout=60)
        finally:
            os.unlink(file.name)

    def test_one_value_a_line(self):
        self.assertEqual(self.query("caption", "menu", "Command1").stdout, "close\n")
        self.assertEqual(self.query("geometry", "menu").stdout, "1 2 3 4\n")
        self.assertEqual(self.query("centre", "menu", "Option2").stdout, "68 64\n")
        self.assertEqual(self.query("windows").stdout, "menu\nfirst\nsecond\n")

    def test_a_name_the_model_lacks_fails_and_says_so(self):
        done = self.query("caption", "menu", "Command9")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("no control Command9 in menu", done.stderr)


class BuildsModel(unittest.TestCase):
    def test_the_menu_opens_every_other_window(self):
        windows = model.load()
        tests = windows.tests()
        self.assertEqual("".join(t.letter for t in tests), "ABCDEFGHIJ")
        self.assertEqual([t.window for t in tests], windows.windows[1:])
        self.assertTrue(all(t.topic.caption for t in tests))


if __name__ == "__main__":
    unittest.main()
