#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the anchor page's making (bench/web/anchor.py, menu_entries.py):
the menu's entries read from its table, paired option by option, a table
that does not read as the menu refused, and a page that the strict
Content-Security-Policy lets run (no inline script) holding every entry.

Usage: anchor_check.py SHELL_MENU_CPP
"""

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

MENU_CPP = None


def row(kind, name, caption):
    return f'    {{.kind = ControlKind::{kind}, .name = u"{name}", .caption = u"{caption}", .left = 0}},\n'


def table(skip=None):
    """A table as the menu's, its rows out of order: the labels first."""
    rows = [row("Frame", "Frame1", "heading"), row("CommandButton", "Command1", "close")]
    rows += [row("Label", f"Label{n + 1}", f"topic {n}") for n in range(10, 0, -1)]
    rows += [row("OptionButton", f"Option{n}", f"{chr(64 + n)}:") for n in range(1, 11)]
    return "".join(r for r in rows if skip is None or f'"{skip}"' not in r)


class EntriesTest(unittest.TestCase):
    def test_the_programs_menu(self):
        with open(MENU_CPP, encoding="utf-8") as file:
            menu = menu_entries.menu(file.read())
        letters = [entry["letter"] for entry in menu["entries"]]
        self.assertEqual(letters, [f"{chr(ord('A') + n)}:" for n in range(10)])
        topics = [entry["topic"] for entry in menu["entries"]]
        self.assertEqual(len(set(topics)), 10)
        self.assertTrue(all(topics) and menu["heading"] and menu["close"])

    def test_each_option_with_the_label_beside_it(self):
        menu = menu_entries.menu(table())
        self.assertEqual(menu["entries"][0], {"letter": "A:", "topic": "topic 1"})
        self.assertEqual(menu["entries"][9], {"letter": "J:", "topic": "topic 10"})
        self.assertEqual((menu["heading"], menu["close"]), ("heading", "close"))

    def test_a_table_that_is_not_the_menu(self):
        for missing in ("Option4", "Label5", "Frame1", "Command1"):
            with self.subTest(missing=missing), self.assertRaises(ValueError):
                menu_entries.menu(table(skip=missing))
        # A label where an option should be.
        with self.assertRaises(ValueError):
            menu_entries.menu(table(skip="Option2") + row("Label", "Option2", "B:"))


class PageTest(unittest.TestCase):
    def test_the_page(self):
        with tempfile.TemporaryDirectory() as folder:
            modules = os.path.join(folder, "node_modules")
            for source in anchor.COPIED:
                os.makedirs(os.path.dirname(os.path.join(modules, source)), exist_ok=True)
                with open(os.path.join(modules, source), "w") as file:
                    file.write(f"/* {source} */\n")
            out = os.path.join(folder, "anchor")
            subprocess.run(
                [sys.executable, os.path.join(HERE, "anchor.py"), MENU_CPP, modules, out], check=True, timeout=60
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
            with open(MENU_CPP, encoding="utf-8") as file:
                self.assertEqual(shown["entries"], menu_entries.menu(file.read())["entries"])


if __name__ == "__main__":
    MENU_CPP = sys.argv.pop(1)
    unittest.main()
