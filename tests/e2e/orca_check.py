# SPDX-License-Identifier: MIT
"""Takes the menu, test C, test G and test I by keyboard under the Orca
screen reader, and checks after each step that Orca said what the step must
make heard: the window's introduction, each option's caption, each letter's
test, and each result as it appears. Orca's words come from its log (see
orca_reader.py), named by PSYTEST_READER_LOG."""

import os
import re
import subprocess
import sys
import time

import atspi_ready
import model

WAIT = 15.0
LOG = os.environ["PSYTEST_READER_LOG"]
SAID = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(\{.*\}|None)?$")
WINDOWS = model.load()
MENU = WINDOWS.menu
HEADING = MENU.control("Label1").caption
C, G, I = (WINDOWS.test(letter) for letter in "CGI")
END_TEST = C.window.control("Command1").caption
CLOSE = MENU.control("Command1").caption


def first_sentence(text):
    """What Orca says of a long text at least: its first sentence."""
    return text[: text.index("。") + 1] if "。" in text else text.strip()


def entry(test):
    return [test.option.caption, test.topic.caption]


def test_c():
    design = C.window
    analyses = design.texts("Label2")
    return [
        ("open test C", ["space"], [design.caption, first_sentence(design.texts("Label1")[0]), END_TEST]),
        ("Tab to option 1", ["Tab"], [design.control("Frame1").caption, design.control("Option1").caption]),
        ("choose it", ["space"], [first_sentence(analyses[0])]),
        ("arrow to option 2", ["Down"], [design.control("Option2").caption, first_sentence(analyses[1])]),
        ("back to End test", ["shift+Tab", "shift+Tab"], [END_TEST]),
    ]


def test_g():
    design = G.window
    criteria = design.texts("Label4")
    return [
        ("open test G", ["space"], [design.caption, design.texts("Label1")[0], design.texts("Label2")[0].strip()]),
        # Newer Orca passes over an announcement less than 0.1 s after the last:
        # the complete sentence must still be heard.
        ("type 32154 quickly", ["fast:32154"], [model.criteria(criteria, "32154").strip()]),
        ("Tab to box 2", ["Tab"], [design.texts("Label3")[0].strip()]),
        ("type 1", ["type:1"], [model.criteria(design.texts("Label5"), "1").strip()]),
        ("Tab to End test", ["Tab"], [END_TEST]),
    ]


# Test I's questions where the first answer is taken each time, as its
# flowchart numbers them from 1: six lead on, the seventh ends in type 1.
TEST_I_PATH = [1, 2, 3, 11, 5, 6, 7]


def test_i():
    design = I.window
    questions, first, second = (design.texts(name) for name in ("Label1", "Option1", "Option2"))
    shown = [f"{questions[n - 1]} {first[n - 1]} {second[n - 1]}" for n in TEST_I_PATH]
    steps = [
        ("open test I", ["space"], [design.caption, questions[0], END_TEST]),
        ("Tab to the first answer", ["Tab"], [questions[0], first[0]]),
    ]
    for number, question in zip(TEST_I_PATH, shown[1:]):
        steps.append((f"answer {first[number - 1]}", ["space"], [question]))
    steps.append((f"answer {first[TEST_I_PATH[-1] - 1]}: the end", ["space"],
                  [END_TEST, first_sentence(design.texts("Label2")[0])]))
    return steps


# A step: what it is, its keys (xdotool names, type:TEXT typed at an easy
# pace, or fast:TEXT as quickly as a practised hand types), what Orca must say.
STEPS = [
    ("the menu opens", [], [MENU.caption, HEADING, *entry(WINDOWS.test("A"))]),
    ("Tab to C", ["Tab", "Tab"], entry(C)),
    *test_c(),
    ("end test C", ["space"], [HEADING]),
    ("Tab to G", ["Tab"] * 6, entry(G)),
    *test_g(),
    ("end test G", ["space"], [HEADING]),
    ("Tab to I", ["Tab"] * 8, entry(I)),
    *test_i(),
    ("end test I", ["space"], [HEADING]),
    (f"Tab to {CLOSE}", ["Tab"] * 10, [CLOSE]),
]

def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    with open(LOG, encoding="utf-8", errors="replace") as log:
        print("Orca's log ends:\n" + "".join(log.readlines()[-40:]), file=sys.stderr)
    sys.exit(1)


def said_since(offset):
    with open(LOG, "rb") as log:
        log.seek(offset)
        text = log.read().decode("utf-8", "replace")
    return [m.group(1) for m in map(SAID.search, text.splitlines()) if m]


def log_size():
    return os.path.getsize(LOG)


def press(keys):
    for key in keys:
        if key.startswith("type:"):
            subprocess.run(["xdotool", "type", "--delay", "300", key[5:]], check=True)
        elif key.startswith("fast:"):
            subprocess.run(["xdotool", "type", "--delay", "40", key[5:]], check=True)
        else:
            subprocess.run(["xdotool", "key", key], check=True)


def step(what, keys, phrases, start, wait=WAIT):
    press(keys)
    end = time.monotonic() + wait
    while True:
        said = said_since(start)
        heard = " ".join(said)
        missing = [p for p in phrases if p not in heard]
        if not missing:
            return said
        if time.monotonic() > end:
            fail(f"{what}: Orca did not say {missing}; it said {said}")
        time.sleep(0.2)


def main():
    atspi_ready.signal_ready()  # what it checks comes from Orca's log
    start = 0
    for what, keys, phrases in STEPS:
        # On a busy machine the program's start and Orca's first look at it
        # take longer than any later step.
        said = step(what, keys, phrases, start, WAIT * 3 if start == 0 else WAIT)
        # The next step's words are read from here on.
        start = log_size()
        print(f"== {what}")
        for line in said:
            print("   " + line)
    press(["space"])
    print(f"ok: Orca spoke every step; {CLOSE} pressed")


if __name__ == "__main__":
    main()
