#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Remakes fonts/uming-psytest.ttf, the face the program carries: AR PL UMing
TW cut down to every character the program's sources show, plus what the face
has of what a user may type (ASCII, full-width forms), and fonts/ARPHICPL.TXT,
the licence that goes with it. Run it again whenever a text gains a character.

Usage: resources/make-font.py [UMING_TTC]
Needs fontTools (Debian: python3-fonttools) and the face itself (Debian:
fonts-arphic-uming, /usr/share/fonts/truetype/arphic/uming.ttc)."""

import datetime
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
SYSTEM_FACE = "/usr/share/fonts/truetype/arphic/uming.ttc"
FAMILY = "AR PL UMing TW"
# A name of its own, so that it is never mistaken for the system's whole face.
CUT_FAMILY = "AR PL UMing TW psytest"
OUTPUT = HERE / "fonts" / "uming-psytest.ttf"
LICENCE = HERE / "fonts" / "ARPHICPL.TXT"
LICENCE_SOURCE = pathlib.Path("/usr/share/doc/fonts-arphic-uming/copyright")

# Folders whose string literals hold the program's texts.
SOURCES = ("toolkit", "shell", "single_question", "multi_step")
# Qt's own texts in the windows, in its Traditional Chinese translation:
# the message box's button and the text boxes' context menu.
QT_TEXTS = "確定 復原 重做 剪下 複製 貼上 刪除 全部選擇"
# The characters FreeType's auto-hinter measures a face by, to place its blue
# zones and stems (afblue.dat, afscript.h): without them the cut face would be
# hinted differently from the whole one.
AUTOHINTER = (
    "他们你來們到和地对對就席我时時會来為能舰說说这這齊军同已愿既星是景民照现現理用置要軍那配"
    "里開雷露面顾个为人以個大有着看者自著裡过还进進過道主些因它想意生當她将將年得情最样樣通即"
    "吗吧听呢品响嗎师師收断斷明眼間间际陈限除陳随際隨事前學或政斯新沒没然特球第經谁起例別别制"
    "动動增指朝期构物确种調调費费都田囗"
)
# What a user may type into the text boxes.
TYPED = [range(0x20, 0x7F), [0x3000], range(0xFF01, 0xFFEF)]

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def shown_characters():
    characters = set()
    for folder in SOURCES:
        for source in sorted((ROOT / folder).rglob("*")):
            if source.suffix in (".cpp", ".h", ".in"):
                for literal in LITERAL.findall(source.read_text(encoding="utf-8")):
                    characters.update(ord(c) for c in literal if ord(c) > 0x7F)
    characters.update(ord(c) for c in QT_TEXTS + AUTOHINTER if not c.isspace())
    for block in TYPED:
        characters.update(block)
    return characters


def face_index(path):
    for index, face in enumerate(TTCollection(path, lazy=True).fonts):
        if face["name"].getDebugName(1) == FAMILY:
            return index
    sys.exit(f"make-font.py: no face '{FAMILY}' in {path}")


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else SYSTEM_FACE
    index = face_index(source)
    options = subset.Options()
    options.font_number = index
    # Everything that decides how a glyph is drawn stays: the bitmap strikes
    # (11 to 16 px, drawn instead of the outlines at those sizes), hinting,
    # every layout feature, the names fontconfig matches its rules by, and the
    # metrics and Unicode ranges as they were.
    options.drop_tables = [t for t in options.drop_tables if t not in ("EBDT", "EBLC", "EBSC")]
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.prune_unicode_ranges = False
    options.hinting = True
    face = subset.load_font(source, options)
    characters = shown_characters()
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(face)

    # The licence asks each changed file to say how and when it was changed.
    today = datetime.date.today().isoformat()
    notice = (f" Cut down on {today} by psytest's resources/make-font.py to"
              f" {len(characters)} characters: those the program shows, those a user"
              f" may type and those the auto-hinter measures the face by; renamed"
              f" {CUT_FAMILY}.")
    for record in face["name"].names:
        if record.nameID == 0:
            record.string = record.toUnicode() + notice
        elif record.nameID in (1, 3, 4):
            record.string = record.toUnicode().replace(FAMILY, CUT_FAMILY)
        elif record.nameID == 6:
            record.string = record.toUnicode() + "-psytest"
    OUTPUT.parent.mkdir(exist_ok=True)
    subset.save_font(face, str(OUTPUT), options)

    text = LICENCE_SOURCE.read_text(encoding="utf-8")
    start = text.index("ARPHIC PUBLIC LICENSE")
    end = text.index("SUCH DAMAGES.", start) + len("SUCH DAMAGES.")
    LICENCE.write_text(text[start:end] + "\n", encoding="utf-8")
    print(f"{OUTPUT.relative_to(ROOT)}: {OUTPUT.stat().st_size} bytes, "
          f"{face['maxp'].numGlyphs} glyphs, from face {index} of {source}")


if __name__ == "__main__":
    main()
