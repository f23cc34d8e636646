#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the menu's ten entries as JSON, read from the windows as the
build describes them (what psytest-model prints): the first window, the
menu, its caption, the caption of the frame that heads the entries, each
option's letter with the topic of the label beside it (on the option's
line, in its frame), and the caption of its one button. A window that no
longer reads as such a menu is an error, not a guess.

Usage: menu_entries.py MODEL_JSON
"""

import json
import sys

ENTRIES = 10


def menu(model):
    window = model["windows"][0]
    controls = window["controls"]
    of_kind = lambda kind: [control for control in controls if control["kind"] == kind]  # noqa: E731
    frames, options, buttons = of_kind("frame"), of_kind("option"), of_kind("button")
    if len(frames) != 1 or len(buttons) != 1 or len(options) != ENTRIES:
        raise ValueError(f"{window['name']} has not one frame, one button and {ENTRIES} options")
    entries = []
    for option in options:
        beside = [
            label
            for label in of_kind("label")
            if label["container"] == option["container"]
            and label["top"] == option["top"]
            and label["left"] > option["left"]
        ]
        if len(beside) != 1:
            raise ValueError(f"{option['name']} has no one label beside it")
        entries.append({"letter": option["caption"], "topic": beside[0]["caption"]})
    return {"title": window["caption"], "heading": frames[0]["caption"], "entries": entries, "close": buttons[0]["caption"]}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    with open(sys.argv[1], encoding="utf-8") as file:
        model = json.load(file)
    try:
        print(json.dumps(menu(model), ensure_ascii=False, indent=1))
    except ValueError as error:
        sys.exit(f"menu_entries.py: {sys.argv[1]}: {error}")


if __name__ == "__main__":
    main()
