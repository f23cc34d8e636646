#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Drives the real program in a real X window: the mouse and the keyboard walk
through the menu and every test, and each window is photographed, each
picture named after its window. Captions, sizes, where controls stand and
how many Tabs reach them come from the windows' model (tests/model.py).
Usage: e2e_check.py [--scale N] PROGRAM [NAME=VALUE | -u NAME]...
(needs DISPLAY, e.g. under with-xvfb.sh); what follows the program changes
its environment, after a Taiwanese user's locale. N is Qt's whole-number
scale factor for the program; the pictures go into the folder PSYTEST_SHOTS
names, this run's own (in-pictures.sh)."""

import sys

sys.dont_write_bytecode = True  # the source tree stays as it is

import argparse  # noqa: E402
import os  # noqa: E402

import model  # noqa: E402
import xsession as x  # noqa: E402
from xsession import WAIT, fail, ok

# A window's text must visibly change by more than a focus mark does.
MIN_CHANGED_PIXELS = 2000
# A few lines of answering text cover this many pixels.
MIN_ANSWER_PIXELS = 500
# The title of the message test G shows for a sixth character.
MESSAGE = "錯誤"


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--scale", type=int, default=1, choices=range(1, 10))
    parser.add_argument("program")
    parser.add_argument("environment", nargs=argparse.REMAINDER)
    return parser.parse_args()


def environment(words):
    """NAME=VALUE and -u NAME, as env(1) takes them: what to unset, what to set."""
    unset, put = [], {}
    words = list(words)
    while words:
        word = words.pop(0)
        if word == "-u" and words:
            unset.append(words.pop(0))
        elif "=" in word:
            name, value = word.split("=", 1)
            put[name] = value
        else:
            fail(f"not NAME=VALUE or -u NAME: '{word}'")
    return unset, put


def check(session):
    args = arguments()
    scale = args.scale
    shots = x.shots()
    if not os.environ.get("DISPLAY"):
        fail("no DISPLAY; run this under with-xvfb.sh")
    x.need_tools("xdotool", "import", "compare", "convert", "identify")
    windows = model.load()
    menu = windows.menu
    before, answered = session.path("before.png"), session.path("answered.png")

    def picture(window):
        return os.path.join(shots, f"{window.name}.png")

    def expect_only(title):
        return x.only_window(session, title)

    def expect_size(shown, window, what):
        got, want = x.size_of(shown), (window.width * scale, window.height * scale)
        if got != want:
            fail(f"{what} is {got or 'of unknown size'}, expected {want}")

    def answer_pixels(file, colour):
        counted = x.output("convert", file, "-alpha", "off", "-fuzz", "25%", "-fill", "black", "+opaque",
                           colour, "-fill", "white", "-opaque", colour, "-format",
                           "%[fx:round(mean*w*h)]", "info:").strip()
        if not counted.isdigit():
            fail(f"could not count answering pixels: {counted}")
        return int(counted)

    def expect_changed(shown, title, earlier, later, what, colour=None):
        """Waits until the window looks clearly different from the picture
        earlier, and keeps its new look as later; with colour, the new look
        must also show a few lines of answering text in it."""
        counts = {"changed": 0, "answered": 0}

        def changed():
            if not session.alive() or x.visible_titles() != [title]:
                fail(f"{what}: '{title}' is no longer the only visible window")
            x.snapshot(shown, later)
            counts["changed"] = x.compare(earlier, later)
            if counts["changed"] <= MIN_CHANGED_PIXELS:
                return False
            if colour is None:
                return True
            counts["answered"] = answer_pixels(later, colour)
            return counts["answered"] >= MIN_ANSWER_PIXELS

        x.wait_until(lambda: f"{what}: the window barely changed ({counts['changed']} pixels) "
                     f"or shows no answer ({counts['answered']} pixels)", changed, every=0.1)

    def keys(shown, *typed):
        x.focus_keys(shown, *typed)

    def click(shown, window, control):
        x.click(shown, *x.spot(window, control), scale)

    def opened(letter, how):
        """The test's window, once it alone shows, at its size; photographed as before."""
        window = windows.test(letter).window
        form = expect_only(window.caption)
        expect_size(form, window, f"test {letter}")
        ok(f"{how} {'opens' if how in ('Space', 'option C') else 'open'} test {letter} and closes the menu")
        x.snapshot(form, before)
        return window, form

    def open_by_keys(letter):
        """Tabs from option A to the test's option, and Space."""
        count = x.tabs(menu, windows.test(letter).option.name)
        keys(shown_menu, *["Tab"] * count, "space")
        return opened(letter, f"{count} Tab and Space" if count > 1 else "Tab and Space" if count else "Space")

    def back_to_menu(how, letter):
        """The menu, once it alone shows again after how ended the test."""
        shown = expect_only(menu.caption)
        ok(f"{how} {'ends' if how == 'Return' or how.startswith('End') else 'end'} test {letter} "
           "and returns to the menu")
        return shown

    unset, put = environment(args.environment)
    session.start_program(args.program, unset=[*x.LOCALE, *unset],
                          set={"LANG": "zh_TW.UTF-8", **put}, scale=scale)

    shown_menu = expect_only(menu.caption)
    expect_size(shown_menu, menu, "the menu")
    x.snapshot(shown_menu, os.path.join(shots, "menu.png"))
    ok("the menu is shown (menu.png)")

    # Test C with the mouse: option C, its first answer, then End test.
    click(shown_menu, menu, windows.test("C").option.name)
    window, form = opened("C", "option C")
    click(form, window, "Option1")
    expect_changed(form, window.caption, before, picture(window), "answer 1 of test C")
    ok(f"answer 1 of test C shows its analysis ({window.name}.png)")
    click(form, window, "Command1")
    shown_menu = back_to_menu("End test", "C")

    # Tests D, E and F with the keyboard alone: the focus starts on End test,
    # the first answer is next in order.
    for letter in "DEF":
        window, form = open_by_keys(letter)
        keys(form, *["Tab"] * x.tabs(window, "Option1", "Command1"), "space")
        expect_changed(form, window.caption, before, picture(window), f"answer 1 of test {letter}")
        ok(f"Tab and Space choose an answer of test {letter} ({window.name}.png)")
        keys(form, "shift+Tab", "Return")
        shown_menu = back_to_menu("Shift+Tab and Return", letter)

    # Test G with the keyboard: both orderings typed, then one character too many.
    window, form = open_by_keys("G")
    if MESSAGE not in window.texts():
        fail(f"test G shows no message '{MESSAGE}' as the model has it")
    # The focus starts in the first box; Tab goes on to the second, and on to
    # End test, so that no blinking caret is in the picture.
    keys(form, "3", "2", "1", "5", "4", "Tab", "5", "4", "3", "2", "1", "Tab")
    expect_changed(form, window.caption, before, picture(window), "the orderings of test G")
    ok(f"32154 and 54321 show their criteria in test G ({window.name}.png)")
    # Back in the second box its text is selected; End goes behind it.
    keys(form, "shift+Tab", "End", "1")
    x.wait_until("a sixth character in test G brought no message",
                 lambda: x.search("--onlyvisible", *x.titled(MESSAGE)))
    messages = x.search("--onlyvisible", *x.titled(MESSAGE))
    if len(messages) != 1:
        fail(f"{len(messages)} messages '{MESSAGE}' are visible, expected one")
    x.settled_snapshot(session, messages[0], os.path.join(shots, f"{window.name}-message.png"))
    ok(f"a sixth character in test G brings the message {MESSAGE} ({window.name}-message.png)")
    keys(messages[0], "Return")
    form = expect_only(window.caption)
    ok("Return dismisses the message and test G stays open")
    keys(form, *["Tab"] * x.tabs(window, "Command1", "Text2"), "Return")
    shown_menu = back_to_menu("Tab and Return", "G")

    # Test A with the keyboard: Space on option A, then arrow keys through the list.
    window, form = open_by_keys("A")
    # The list follows End test; the first Down selects its first item.
    keys(form, *["Tab"] * x.tabs(window, "list1", "Command1"), *["Down"] * 5)
    expect_changed(form, window.caption, before, picture(window), "item 5 of test A")
    ok(f"Tab and the arrow keys select item 5 of test A ({window.name}.png)")
    keys(form, "shift+Tab", "Return")
    shown_menu = back_to_menu("Shift+Tab and Return", "A")

    # Test B: one Tab and Space open it, the mouse answers both questions.
    window, form = open_by_keys("B")
    click(form, window, "Option1")  # question one, its first answer
    click(form, window, "Option4")  # question two, its second answer
    expect_changed(form, window.caption, before, picture(window), "both answers of test B")
    ok(f"answering both questions of test B shows an analysis ({window.name}.png)")
    click(form, window, "Command1")
    shown_menu = back_to_menu("End test", "B")

    # Test I with the keyboard and the mouse: the shortest way through its
    # questions, to a personality type that closes both answers.
    window, form = open_by_keys("I")
    # From End test, Tab reaches the first answer: it takes question 1, the
    # second answer takes 2 and 9, and the mouse answers 16, 10 and 14.
    keys(form, "Tab", "space", "Tab", "space", "space")
    click(form, window, "Option1")
    click(form, window, "Option1")
    click(form, window, "Option2")
    expect_changed(form, window.caption, before, picture(window), "the answers of test I",
                   colour=window.control("Label2")["colour"])
    ok(f"six answers of test I lead to a personality type ({window.name}.png)")
    # The closed answers handed the focus on to End test.
    keys(form, "Return")
    shown_menu = back_to_menu("Return", "I")

    # Tests J and H step by step with the keyboard alone: answer, then
    # Continue, which for H brings the rose question with its options blank.
    for letter in "JH":
        window, form = open_by_keys(letter)
        keys(form, *["Tab"] * x.tabs(window, "Option1", "Command1"), "space")
        expect_changed(form, window.caption, before, answered, f"answer 1 of test {letter}")
        ok(f"Tab and Space choose an answer of test {letter}")
        keys(form, *["Tab"] * x.tabs(window, "Command2", "Option1"), "space")
        expect_changed(form, window.caption, answered, picture(window), f"Continue in test {letter}")
        ok(f"Continue moves test {letter} to its second step ({window.name}.png)")
        # After Continue the next stop is End test.
        keys(form, "Tab", "Return")
        shown_menu = back_to_menu("Tab and Return", letter)

    x.close_program(session, shown_menu, menu, scale)
    print(f"screenshots are in {shots}")


if __name__ == "__main__":
    x.run(check)
