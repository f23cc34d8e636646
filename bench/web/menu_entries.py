#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the menu's ten entries as JSON, read from the menu's own control
table in shell/menu.cpp: the frame's caption that heads them, each entry's
letter (the caption of OptionN) and topic (the caption of the label beside
it, LabelN+1, as the menu pairs them), and the close button's caption.
No build writes these texts out, so they are read from the source; a table
that no longer reads as ten such rows is an error, not a guess.

Usage: menu_entries.py SHELL_MENU_CPP
"""

import json
import re
import sys

ENTRIES = 10
# One row of the table: {.kind = ControlKind::..., .name = u"...", .caption = u"...", ...}
ROW = re.compile(r'\{\s*\.kind\s*=\s*ControlKind::(\w+)\s*,\s*\.name\s*=\s*u"([^"]*)"\s*,\s*\.caption\s*=\s*u"([^"]*)"')


def menu(source):
    captions = {name: (kind, caption) for kind, name, caption in ROW.findall(source)}
    frame = captions.get("Frame1")
    if not frame or frame[0] != "Frame":
        raise ValueError("no Frame1 in the menu's table")
    found = []
    for number in range(1, ENTRIES + 1):
        option = captions.get(f"Option{number}")
        topic = captions.get(f"Label{number + 1}")
        if not option or option[0] != "OptionButton" or not topic or topic[0] != "Label":
            raise ValueError(f"no Option{number} with its Label{number + 1} in the menu's table")
        found.append({"letter": option[1], "topic": topic[1]})
    close = captions.get("Command1")
    if not close or close[0] != "CommandButton":
        raise ValueError("no Command1 in the menu's table")
    return {"heading": frame[1], "entries": found, "close": close[1]}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    with open(sys.argv[1], encoding="utf-8") as file:
        source = file.read()
    try:
        print(json.dumps(menu(source), ensure_ascii=False, indent=1))
    except ValueError as error:
        sys.exit(f"menu_entries.py: {sys.argv[1]}: {error}")


if __name__ == "__main__":
    main()
