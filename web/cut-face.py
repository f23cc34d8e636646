#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Cuts the program's face into WOFF2 pieces for the page, one family over
them all by unicode-range, so that a window fetches only what it shows.

Usage: web/cut-face.py MODEL FACE OUTPUT_DIR [--extra FILE]... [--text TEXT]...

MODEL is what psytest-model prints: every window with its captions and the
texts it can show. FACE is resources/fonts/uming-psytest.ttf. Each line of an
--extra file, and each --text, is a text the page shows of its own (its title,
its notes, the message box's button): they go with the menu.

Writes into OUTPUT_DIR:
  face-NAME.HASH.woff2  a piece per window, HASH the start of its SHA-256;
                        the first window (the menu) gets printable ASCII,
                        the page's texts and what a text box reads (the
                        full-width digits) too, each later one what it shows
                        that no earlier piece has (none when that is nothing)
  face.css              an @font-face per piece, for the family FAMILY
  face.json             the pieces in order: window, name, file, bytes and
                        the count of code points
Pieces of an earlier cut in OUTPUT_DIR are removed. Needs fontTools and
Brotli (Debian: python3-fonttools, python3-brotli)."""

import argparse
import hashlib
import io
import json
import pathlib
import re
import sys
import unicodedata

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "psytest face"
# The face's licence asks each changed file to say how and when it changed:
# this is when this way of cutting it last changed.
CUT_DATE = "2027-01-03"
PIECE = re.compile(r"^face-[a-z0-9-]+\.[0-9a-f]{8}\.woff2$")
# On every window: its Latin letters, digits and signs, and what a user types.
ASCII = set(range(0x20, 0x7F))
# What a text box reads besides ASCII digits: the full-width ones an input
# method types. They go with the menu, which every visit has loaded: a window
# that shows some of them would otherwise hold those, and typing one into a
# box would fetch that window's piece.
TYPED_IN_BOXES = set(range(0xFF10, 0xFF1A))


def drawn(character):
    """Whether a character is drawn with a glyph (not a line break or a mark
    for the layout)."""
    return unicodedata.category(character) not in ("Cc", "Cf", "Zl", "Zp")


def window_characters(window):
    texts = [window["caption"]]
    texts += [control["caption"] for control in window["controls"]]
    texts += [shown["text"] for shown in window["texts"]]
    return {ord(c) for text in texts for c in text if drawn(c)}


def piece_name(window):
    return re.sub(r"[^a-z0-9]+", "-", window["name"].lower()).strip("-") or "window"


def ranges(codepoints):
    """U+4E00-4E05, U+4E08: runs of consecutive code points as one range."""
    out = []
    ordered = sorted(codepoints)
    start = previous = ordered[0]
    for codepoint in ordered[1:] + [None]:
        if codepoint is not None and codepoint == previous + 1:
            previous = codepoint
            continue
        out.append(f"U+{start:X}" if start == previous else f"U+{start:X}-{previous:X}")
        if codepoint is not None:
            start = previous = codepoint
    return out


def options():
    result = subset.Options()
    result.flavor = "woff2"
    # The outlines as they are, and what hinting there is: the face has no
    # TrueType hinting (no fpgm, prep or cvt, and its gasp asks for grey
    # smoothing without grid-fitting), so dropping the glyphs' instructions
    # saves nothing.
    result.hinting = True
    # The bitmap strikes (11 to 16 px) stay out, as the subsetter leaves them:
    # a browser draws at CSS size times the device's pixel ratio, which meets
    # a strike on few screens, and not every browser draws strikes at all.
    # Vertical metrics serve vertical writing only, which the page has not.
    result.drop_tables += ["vhea", "vmtx", "VORG"]
    result.layout_features = [f for f in result.layout_features if not f.startswith("v")]
    # The copyright, the names, the face's address and the licence, in the
    # platform browsers read.
    result.name_IDs = [0, 1, 2, 3, 4, 5, 6, 11, 13]
    result.name_legacy = False
    result.name_languages = [0x409]
    result.notdef_outline = False
    result.recalc_timestamp = False
    return result


def cut(face_path, codepoints, name):
    """The piece of the face holding codepoints, as WOFF2 bytes."""
    opts = options()
    face = subset.load_font(str(face_path), opts)
    subsetter = subset.Subsetter(opts)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(face)
    notice = (f" Cut on {CUT_DATE} by psytest's web/cut-face.py into pieces for the"
              f" web page by the characters each window shows; this piece, {name},"
              f" holds {len(codepoints)} characters.")
    for record in face["name"].names:
        if record.nameID == 0:
            record.string = record.toUnicode() + notice
    out = io.BytesIO()
    subset.save_font(face, out, opts)
    return out.getvalue()


def css_rule(file, codepoints):
    listed = ranges(codepoints)
    lines, line = [], ""
    for item in listed:
        if line and len(line) + len(item) + 2 > 88:
            lines.append(line + ",")
            line = ""
        line += (", " if line else "") + item
    lines.append(line + ";")
    unicode_range = "\n        ".join(lines)
    return (
        "@font-face {\n"
        f'    font-family: "{FAMILY}";\n'
        f'    src: url("{file}") format("woff2");\n'
        "    font-weight: 400;\n"
        "    font-style: normal;\n"
        "    font-display: swap;\n"
        f"    unicode-range: {unicode_range}\n"
        "}\n"
    )


CSS_HEAD = """\
/* The program's face, AR PL UMing TW as the program carries it (Arphic Public
   License: licences/ARPHICPL.TXT), cut by web/cut-face.py into a piece per
   window: the browser fetches a piece once text on the page needs one of its
   characters. Until it arrives the text shows in the next face of the list
   (font-display: swap). The face has one weight: bold texts are emboldened
   from it by the browser (font-synthesis keeps its default), as Qt does on
   the desktop. */
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("model", type=pathlib.Path)
    parser.add_argument("face", type=pathlib.Path)
    parser.add_argument("output", type=pathlib.Path)
    parser.add_argument("--extra", type=pathlib.Path, action="append", default=[],
                        help="a file of the page's own texts, one a line")
    parser.add_argument("--text", action="append", default=[],
                        help="a text the page shows of its own")
    args = parser.parse_args()

    windows = json.loads(args.model.read_text(encoding="utf-8"))["windows"]
    if not windows:
        sys.exit("cut-face.py: the model has no window")
    page = list(args.text)
    for extra in args.extra:
        page += extra.read_text(encoding="utf-8").splitlines()
    has = set(TTFont(str(args.face), lazy=True).getBestCmap())

    page_characters = {ord(c) for text in page for c in text if drawn(c)}
    missing = [f"the page's own texts: U+{c:04X} {chr(c)}"
               for c in sorted(page_characters - has)]
    wanted = []  # (window, characters), the menu first
    for index, window in enumerate(windows):
        characters = window_characters(window)
        missing += [f"{window['name']}: U+{c:04X} {chr(c)}" for c in sorted(characters - has)]
        if index == 0:
            characters |= ASCII | page_characters
            if any(control["kind"] == "text" for w in windows for control in w["controls"]):
                characters |= TYPED_IN_BOXES
        wanted.append((window, characters))
    if missing:
        sys.exit("cut-face.py: the face lacks characters the page shows (run "
                 "resources/make-font.py again):\n  " + "\n  ".join(missing))

    args.output.mkdir(parents=True, exist_ok=True)
    pieces, taken, css = [], set(), CSS_HEAD
    for index, (window, characters) in enumerate(wanted):
        own = characters - taken
        if not own:
            continue
        taken |= own
        name = "menu" if index == 0 else piece_name(window)
        if any(piece["name"] == name for piece in pieces):
            name += f"-{index}"
        data = cut(args.face, own, name)
        file = f"face-{name}.{hashlib.sha256(data).hexdigest()[:8]}.woff2"
        (args.output / file).write_bytes(data)
        css += "\n" + css_rule(file, own)
        pieces.append({"window": window["name"], "name": name, "file": file, "bytes": len(data),
                       "codepoints": len(own)})
    written = {piece["file"] for piece in pieces}
    for old in args.output.iterdir():
        if PIECE.match(old.name) and old.name not in written:
            old.unlink()
    (args.output / "face.css").write_text(css, encoding="utf-8")
    manifest = {"family": FAMILY, "css": "face.css", "pieces": pieces}
    (args.output / "face.json").write_text(json.dumps(manifest, indent=1, ensure_ascii=False)
                                           + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
