#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the anchor page that the site is measured against: a plain page
made with npm's jspsych and @jspsych/plugin-html-button-response that shows
the menu's ten entries (read from the windows as psytest-model prints them, by menu_entries.py) as
buttons; a click shows the chosen entry's page, the anchor's "test". Its
scripts are files of its own (no inline script), so it runs under the strict
Content-Security-Policy that web/serve.py sends. The .js and .css get .gz
twins, and .br ones where the brotli command is at hand, as the site's do.

Usage: anchor.py SHELL_MENU_CPP NODE_MODULES OUTPUT_FOLDER
"""

import gzip
import html
import json
import os
import shutil
import subprocess
import sys

# The source tree stays as it is: no __pycache__ beside the scripts.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menu_entries  # noqa: E402

# The packages' browser builds, under the names the page loads them by.
COPIED = {
    "jspsych/dist/index.browser.min.js": "jspsych.js",
    "jspsych/css/jspsych.css": "jspsych.css",
    "@jspsych/plugin-html-button-response/dist/index.browser.min.js": "plugin-html-button-response.js",
}

PAGE = """<!doctype html>
<!-- SPDX-License-Identifier: MIT -->
<html lang="zh-Hant-TW">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<meta name="description" content="{heading}">
<link rel="stylesheet" href="jspsych.css">
</head>
<body>
<script src="jspsych.js"></script>
<script src="plugin-html-button-response.js"></script>
<script src="anchor.js"></script>
</body>
</html>
"""

# The menu, then the chosen entry's page. The harness's probes look for the
# menu's buttons and for #anchor-test (bench/web/probes.mjs).
SCRIPT = """// SPDX-License-Identifier: MIT
// Written by bench/web/anchor.py from the menu's table.
"use strict";
const MENU = {menu};
const jsPsych = initJsPsych();
jsPsych.run([
    {{
        type: jsPsychHtmlButtonResponse,
        stimulus: `<p>${{MENU.heading}}</p>`,
        choices: MENU.entries.map((entry) => `${{entry.letter}} ${{entry.topic}}`),
        button_layout: "grid",
        grid_columns: 1,
    }},
    {{
        type: jsPsychHtmlButtonResponse,
        stimulus: () => {{
            const chosen = MENU.entries[jsPsych.data.getLastTrialData().values()[0].response];
            return `<h1 id="anchor-test">${{chosen.letter}} ${{chosen.topic}}</h1>`;
        }},
        choices: [MENU.close],
    }},
]);
"""


def twins(path):
    with open(path, "rb") as file:
        data = file.read()
    with open(path + ".gz", "wb") as file:
        file.write(gzip.compress(data, 9, mtime=0))
    brotli = shutil.which("brotli")
    if brotli:
        subprocess.run([brotli, "-q", "11", "-f", "-k", path], check=True)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    model, modules, out = sys.argv[1:]
    with open(model, encoding="utf-8") as file:
        menu = menu_entries.menu(json.load(file))
    # Texts as the page's text, never as its markup.
    escaped = {
        "heading": html.escape(menu["heading"]),
        "entries": [{key: html.escape(value) for key, value in entry.items()} for entry in menu["entries"]],
        "close": html.escape(menu["close"]),
    }
    os.makedirs(out, exist_ok=True)
    for source, name in COPIED.items():
        shutil.copyfile(os.path.join(modules, source), os.path.join(out, name))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as file:
        file.write(PAGE.format(title=html.escape(menu["title"]), heading=escaped["heading"]))
    with open(os.path.join(out, "anchor.js"), "w", encoding="utf-8") as file:
        file.write(SCRIPT.format(menu=json.dumps(escaped, ensure_ascii=False)))
    for name in [*COPIED.values(), "anchor.js"]:
        twins(os.path.join(out, name))


if __name__ == "__main__":
    main()
