#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the anchor page's making (bench/web/anchor.py, menu_entries.py):
the menu's entries read from the windows as the build describes them,
each option paired with the label beside it, a first window that does not
read as the menu refused, and a page that the strict Content-Security-Policy
lets run (no inline script) holding every entry.

Usage: anchor_check.py PSYTEST_MODEL   (the program that prints the windows)
"""

import copy
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# The source tree stays as it is: no __pycache__ beside the scripts.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import anchor  # noqa: E402
import menu_entries  # noqa: E402

MODEL_PROGRAM = None


def programs_model():
    result = subprocess.run([MODEL_PROGRAM], check=True, capture_output=True, timeout=60)
    return json.loads(result.stdout)


def control(kind, name, caption, left, top, container="Frame1"):
    return {"kind": kind, "name": name, "caption": caption, "container": container, "left": left, "top": top}


def small_menu():
    """A menu as the program's: its labels listed before its options."""
    controls = [control("frame", "Frame1", "heading", 16, 16, ""), control("button", "Command1", "close", 350, 336, "")]
    controls += [control("label", f"Label{n + 1}", f"topic {n}", 80, 40 + 24 * n) for n in range(10, 0, -1)]
    controls += [control("option", f"Option{n}", f"{chr(64 + n)}:", 32, 40 + 24 * n) for n in range(1, 11)]
    return {"windows": [{"name": "form1", "caption": "title", "controls": controls}]}


class EntriesTest(unittest.TestCase):
    def test_the_programs_menu(self):
        menu = menu_entries.menu(programs_model())
        letters = [entry["letter"] for entry in menu["entries"]]
        self.assertEqual(letters, [f"{chr(ord('A') + n)}:" for n in range(10)])
        topics = [entry["topic"] for entry in menu["entries"]]
        self.assertEqual(len(set(topics)), 10)
        self.assertTrue(all(topics) and menu["heading"] and menu["close"] and menu["title"])

    def test_each_option_with_the_label_beside_it(self):
        menu = menu_entries.menu(small_menu())
        self.assertEqual(menu["entries"][0], {"letter": "A:", "topic": "topic 1"})
        self.assertEqual(menu["entries"][9], {"letter": "J:", "topic": "topic 10"})
        self.assertEqual((menu["title"], menu["heading"], menu["close"]), ("title", "heading", "close"))

    def test_a_window_that_is_not_the_menu(self):
        for missing in ("Option4", "Label5", "Frame1", "Command1"):
            model = small_menu()
            controls = model["windows"][0]["controls"]
            controls[:] = [line for line in controls if line["name"] != missing]
            with self.subTest(missing=missing), self.assertRaises(ValueError):
                menu_entries.menu(model)
        # A label moved off its option's line.
        model = copy.deepcopy(small_menu())
        next(line for line in model["windows"][0]["controls"] if line["name"] == "Label3")["top"] += 5
        with self.assertRaises(ValueError):
            menu_entries.menu(model)


class PageTest(unittest.TestCase):
    def test_the_page(self):
        with tempfile.TemporaryDirectory() as folder:
            modules = os.path.join(folder, "node_modules")
            for source in anchor.COPIED:
                os.makedirs(os.path.dirname(os.path.join(modules, source)), exist_ok=True)
                with open(os.path.join(modules, source), "w") as file:
                    file.write(f"/* {source} */\n")
            out = os.path.join(folder, "anchor")
            model = os.path.join(folder, "model.json")
            with open(model, "w", encoding="utf-8") as file:
                json.dump(programs_model(), file, ensure_ascii=False)
            subprocess.run(
                [sys.executable, os.path.join(HERE, "anchor.py"), model, modules, out], check=True, timeout=60
            )
            with open(os.path.join(out, "index.html"), encoding="utf-8") as file:
                page = file.read()
            # Every script a file of the page's own.
            scripts = re.findall(r"<script([^>]*)>", page)
            self.assertEqual(len(scripts), 3)
            for attributes in scripts:
                self.assertRegex(attributes, r'src="[\w.-]+\.js"')
            for name in re.findall(r'src="([^"]+)"', page):
                self.assertTrue(os.path.isfile(os.path.join(out, name)), name)
                self.assertTrue(os.path.isfile(os.path.join(out, name + ".gz")), name)
            with open(os.path.join(out, "anchor.js"), encoding="utf-8") as file:
                script = file.read()
            shown = json.loads(re.search(r"^const MENU = (.*);$", script, re.M).group(1))
            self.assertEqual(shown["entries"], menu_entries.menu(programs_model())["entries"])


if __name__ == "__main__":
    MODEL_PROGRAM = sys.argv.pop(1)
    unittest.main()
