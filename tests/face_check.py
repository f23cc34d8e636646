#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks web/cut-face.py, the cut of the face into the page's pieces: on the
windows the build prints, and on small models that show what a cut can get
wrong (a character in two pieces, a piece for nothing new, a glyph missing).

Usage: face_check.py PSYTEST_MODEL CUT_FACE FACE"""

import hashlib
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unicodedata

from fontTools.ttLib import TTFont

RULE = re.compile(r"@font-face\s*\{(.*?)\}", re.S)
PIECE = re.compile(r"^face-[a-z0-9-]+\.([0-9a-f]{8})\.woff2$")
FULL_WIDTH_DIGITS = {chr(c) for c in range(0xFF10, 0xFF1A)}

failures = []


def fail(case, message):
    failures.append(f"{case}: {message}")


def window_text(window):
    texts = [window["caption"]] + [c["caption"] for c in window["controls"]]
    texts += [t["text"] for t in window["texts"]]
    return {c for text in texts for c in text
            if unicodedata.category(c) not in ("Cc", "Cf", "Zl", "Zp")}


def parse_range(text):
    """The code points a unicode-range descriptor names, and its items."""
    points, items = set(), []
    for item in text.split(","):
        match = re.fullmatch(r"U\+([0-9A-F]{1,6})(?:-([0-9A-F]{1,6}))?", item.strip())
        if not match:
            raise ValueError(f"not a range: {item.strip()!r}")
        start = int(match[1], 16)
        end = int(match[2], 16) if match[2] else start
        items.append((start, end))
        points.update(range(start, end + 1))
    return points, items


def line_metrics(font):
    os2, hhea = font["OS/2"], font["hhea"]
    return (font["head"].unitsPerEm, hhea.ascent, hhea.descent, hhea.lineGap,
            os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap, os2.usWinAscent,
            os2.usWinDescent)


def outline(font, codepoint):
    """A character's glyph as drawn: its points, contours and advance."""
    name = font.getBestCmap()[codepoint]
    glyf = font["glyf"]
    coordinates, ends, flags = glyf[name].getCoordinates(glyf)
    return list(coordinates), list(ends), [f & 1 for f in flags], font["hmtx"][name][0]


def read_cut(case, folder, source):
    """The pieces the CSS names, in its order: (file, code points, cmap).
    Each piece must draw its characters as the face does, on its lines."""
    css = (folder / "face.css").read_text(encoding="utf-8")
    pieces = []
    for body in RULE.findall(css):
        descriptors = dict(
            (name.strip(), value.strip()) for name, value in
            (d.split(":", 1) for d in body.split(";") if d.strip()))
        file = re.fullmatch(r'url\("([^"]+)"\) format\("woff2"\)', descriptors["src"])[1]
        points, items = parse_range(descriptors["unicode-range"])
        if items != sorted(items) or any(b[0] <= a[1] + 1 for a, b in zip(items, items[1:])):
            fail(case, f"{file}: its ranges are not in order and joined: {items[:6]}...")
        for name, value in (("font-family", '"psytest face"'), ("font-display", "swap"),
                            ("font-weight", "400"), ("font-style", "normal")):
            if descriptors.get(name) != value:
                fail(case, f"{file}: {name} is {descriptors.get(name)!r}, not {value}")
        data = (folder / file).read_bytes()
        match = PIECE.match(file)
        if not match or match[1] != hashlib.sha256(data).hexdigest()[:8]:
            fail(case, f"{file}: the name does not carry the hash of its content")
        face = TTFont(folder / file)
        if face.flavor != "woff2":
            fail(case, f"{file} is not WOFF2")
        cmap = set(face.getBestCmap())
        lacking = points - cmap
        if lacking:
            fail(case, f"{file}: its range names {len(lacking)} code points its font lacks,"
                 f" e.g. U+{min(lacking):04X}")
        if line_metrics(face) != line_metrics(source):
            fail(case, f"{file}: its line metrics are not the face's: a line would move"
                 " when it arrives")
        changed = [c for c in sorted(points & cmap) if outline(face, c) != outline(source, c)]
        if changed:
            fail(case, f"{file}: {len(changed)} glyphs are not drawn as in the face,"
                 f" e.g. U+{changed[0]:04X}")
        pieces.append((file, points, cmap))
    listed = {p.name for p in folder.glob("*.woff2")}
    if listed != {file for file, _, _ in pieces}:
        fail(case, f"the folder's pieces {sorted(listed)} are not the CSS's")
    return pieces


def check_cover(case, windows, pieces, page_texts):
    """Each character of each window in exactly one range, whose font has it;
    the menu and the page's own texts in the first piece alone."""
    for index, window in enumerate(windows):
        shown = window_text(window)
        if index == 0:
            shown |= {c for text in page_texts for c in text}
        for character in sorted(shown):
            codepoint = ord(character)
            holding = [(file, cmap) for file, points, cmap in pieces if codepoint in points]
            if len(holding) != 1:
                fail(case, f"{window['name']}: {character} (U+{codepoint:04X}) is in"
                     f" {len(holding)} pieces")
            elif codepoint not in holding[0][1]:
                fail(case, f"{window['name']}: {character}: {holding[0][0]} lacks its glyph")
        if index == 0 and pieces and not {ord(c) for c in shown} <= pieces[0][1]:
            fail(case, "the first piece alone does not cover the menu and the page's texts")


def run_cut(cutter, model, face, folder, texts):
    command = [sys.executable, cutter, model, face, folder]
    for text in texts:
        command += ["--text", text]
    return subprocess.run(command, capture_output=True, text=True, timeout=300)


def window(name, caption, texts=(), box=False):
    controls = [{"kind": "text" if box else "label", "name": "Control1", "caption": "",
                 "container": ""}]
    return {"name": name, "caption": caption, "controls": controls,
            "texts": [{"control": "Control1", "text": t} for t in texts]}


def main():
    model_program, cutter, face = sys.argv[1:4]
    source = TTFont(face)
    printed = subprocess.run([model_program], capture_output=True, text=True, check=True,
                             timeout=60).stdout
    built = json.loads(printed)["windows"]
    # The page's own texts, one of them the last window's caption: it goes
    # with the menu then.
    page = ["確定", "請開啟 JavaScript", built[-1]["caption"]]
    # Each case: a name, the windows, the page's texts, the pieces expected
    # (the windows that get one, in order; None: the build's, not listed
    # here), what a named piece must hold and must not, and what the cut
    # must fail with (None: it must succeed).
    cases = [
        ("the build's windows", built, page, None, {}, None),
        ("shared characters go to the first window that shows them",
         [window("menu", "心理", ["測驗 A"]), window("first", "心理測驗", ["分析"]),
          window("nothing new", "分析", ["心理 A"]), window("last", "測驗", ["你的"])],
         ["確定"], ["menu", "first", "last"],
         {"first": ("分析", "心理測驗確定A"), "last": ("你的", "分析")}, None),
        ("what a text box reads goes with the menu, though a test shows some",
         [window("menu", "心理"), window("digit", "測驗１"),
          window("boxes", "順序", box=True)],
         [], ["menu", "digit", "boxes"],
         {"menu": ("".join(FULL_WIDTH_DIGITS) + "0123456789", "測驗順序"),
          "digit": ("測驗", "１"), "boxes": ("順序", "".join(FULL_WIDTH_DIGITS))}, None),
        ("windows whose names meet in one piece's name keep a piece each",
         [window("menu", "心理"), window("Test", "測驗"), window("test", "分析")],
         [], ["menu", "test", "test-2"], {"test-2": ("分析", "測驗")}, None),
        ("no box, no full-width digits",
         [window("menu", "心理"), window("plain", "測驗")],
         [], ["menu", "plain"], {"menu": ("0123456789", "".join(FULL_WIDTH_DIGITS))}, None),
        ("a character the face lacks stops the cut",
         [window("menu", "心理"), window("test", "測驗", ["\U0001F600"])],
         [], None, {}, "test: U+1F600"),
        ("a page's text the face lacks stops it too",
         [window("menu", "心理")], ["\u0E01"], None, {}, "page's own texts: U+0E01"),
    ]
    with tempfile.TemporaryDirectory(prefix="face-check-") as temporary:
        root = pathlib.Path(temporary)
        for number, (case, windows, texts, expected, holds, error) in enumerate(cases):
            folder = root / f"case{number}"
            model = root / f"model{number}.json"
            model.write_text(json.dumps({"windows": windows}, ensure_ascii=False),
                             encoding="utf-8")
            result = run_cut(cutter, model, face, folder, texts)
            if error is not None:
                if result.returncode == 0 or error not in result.stderr:
                    fail(case, f"the cut did not fail naming '{error}': status"
                         f" {result.returncode}, {result.stderr.strip()!r}")
                elif (folder / "face.css").exists():
                    fail(case, "a failed cut left a face.css")
                continue
            if result.returncode != 0:
                fail(case, f"the cut failed: {result.stderr.strip()}")
                continue
            pieces = read_cut(case, folder, source)
            check_cover(case, windows, pieces, texts)
            names = [re.sub(r"^face-|\.[0-9a-f]{8}\.woff2$", "", f) for f, _, _ in pieces]
            want = expected or ["menu"] + [w["name"].lower() for w in windows[1:]]
            if names != want:
                fail(case, f"pieces {names}, not {want}")
            for name, (inside, outside) in holds.items():
                points = next((p for n, (_, p, _) in zip(names, pieces) if n == name), set())
                if not {ord(c) for c in inside} <= points:
                    fail(case, f"{name}'s piece lacks some of {inside}")
                if {ord(c) for c in outside} & points:
                    fail(case, f"{name}'s piece holds some of {outside}")
            if expected is None:
                for file, points, _ in pieces:
                    print(f"{file}: {(folder / file).stat().st_size} bytes,"
                          f" {len(points)} code points")
                # Cut again: the same names; then with a character of the
                # second piece among the page's texts: the two pieces that
                # change get new names, the others keep theirs.
                again = run_cut(cutter, model, face, root / "again", texts)
                if again.returncode != 0 or sorted(p.name for p in (root / "again").iterdir()) \
                        != sorted(p.name for p in folder.iterdir()):
                    fail(case, "a second cut of the same input names its pieces otherwise")
                moved = chr(min(c for c in pieces[1][1] if c > 0x7F))
                changed = run_cut(cutter, model, face, folder, texts + [moved])
                now = {p.name for p in folder.glob("*.woff2")}
                files = [file for file, _, _ in pieces]
                if changed.returncode != 0 or now & set(files[:2]) or not set(files[2:]) <= now:
                    fail(case, f"after moving {moved} into the menu's piece the pieces are"
                         f" {sorted(now)}, from {files}")
                else:
                    check_cover(case + f", {moved} moved", windows,
                                read_cut(case + f", {moved} moved", folder, source), texts + [moved])
    for failure in failures:
        print("FAIL", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
