# SPDX-License-Identifier: MIT
"""Installs the build into an empty root under /usr, as a package would, and
checks what lands there: the program, its menu entry, its icons and its
software-centre data, each also validated by the desktop's own tools.
Usage: check_installed.py CMAKE BUILD_DIR SOURCE_DIR APP_ID VERSION"""

import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

MENU_NAME = "心理測驗"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
LANG = "{http://www.w3.org/XML/1998/namespace}lang"

# Where the two hearts sit on the icon, as fractions of its size, and two
# corners that lie clear of both.
BIG_HEART = (0.36, 0.34)
SMALL_HEART = (0.74, 0.73)
CLEAR_CORNERS = ((1.0, 0.0), (0.0, 1.0))

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
    return ok


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def read_desktop_entry(path):
    entry = configparser.ConfigParser(interpolation=None, strict=True)
    entry.optionxform = str  # keys are case-sensitive
    entry.read(path, encoding="utf-8")
    return entry["Desktop Entry"] if entry.has_section("Desktop Entry") else {}


def check_desktop_entry(usr, app_id):
    path = usr / "share/applications" / (app_id + ".desktop")
    if not check(path.is_file(), f"no desktop entry at {path}"):
        return None
    result = run("desktop-file-validate", str(path))
    check(result.returncode == 0 and not result.stdout.strip() and not result.stderr.strip(),
          f"desktop-file-validate: {result.stdout}{result.stderr}")
    entry = read_desktop_entry(path)
    check(entry.get("Name[zh_TW]") == MENU_NAME,
          f"Name[zh_TW] is {entry.get('Name[zh_TW]')!r}, expected {MENU_NAME!r}")
    for key in ("Name", "Comment", "Comment[zh_TW]", "Categories", "Keywords", "Keywords[zh_TW]"):
        check(entry.get(key, "").strip(), f"the desktop entry has no {key}")
    check(entry.get("Icon") == app_id, f"Icon is {entry.get('Icon')!r}, expected {app_id!r}")
    program = entry.get("Exec", "").split(" ")[0]
    binary = usr / "games" / program
    check(program and binary.is_file() and os.access(binary, os.X_OK),
          f"Exec names {program!r}, which is not an installed program")
    return program


def appstream_version():
    found = re.search(r"(\d+)\.(\d+)", run("appstreamcli", "--version").stdout)
    return (int(found[1]), int(found[2])) if found else (0, 0)


def text_by_lang(parent, tag):
    return {element.get(LANG): (element.text or "").strip() for element in parent.findall(tag)}


def check_metainfo(root, usr, app_id, version, program):
    path = usr / "share/metainfo" / (app_id + ".metainfo.xml")
    if not check(path.is_file(), f"no metainfo at {path}"):
        return
    # Not one remark, even a pedantic one, but for the maker's <developer>, which the
    # validators before AppStream 1.0 do not know (and 1.0 asks for instead of
    # <developer_name>).
    allowed = set() if appstream_version() >= (1, 0) else {"unknown-tag developer"}
    for command in (("validate", str(path)), ("validate-tree", str(root))):
        result = run("appstreamcli", command[0], "--no-net", "--pedantic", *command[1:])
        # "I: com.example.psytest:10: unknown-tag developer": where, then the tag and its hint.
        remarks = [found[1] for found in map(re.compile(r"\s*[EWIP]: (?:\S+: )?(.*)").match,
                                              result.stdout.splitlines()) if found]
        remarks = [remark for remark in remarks if remark.strip() not in allowed]
        check(result.returncode == 0 and not remarks,
              f"appstreamcli {command[0]} --pedantic:\n{result.stdout}{result.stderr}")

    component = ET.parse(path).getroot()
    check(component.get("type") == "desktop-application", "the component is no desktop application")
    check(component.findtext("id") == app_id, f"the metainfo id is {component.findtext('id')!r}")
    launchables = [element.text for element in component.findall("launchable[@type='desktop-id']")]
    check(launchables == [app_id + ".desktop"], f"the metainfo launches {launchables}")
    binaries = [element.text for element in component.findall("provides/binary")]
    check(binaries == [program], f"the metainfo provides {binaries}, the desktop runs {program!r}")

    names = text_by_lang(component, "name")
    check(names.get("zh-TW") == MENU_NAME, f"the zh-TW name is {names.get('zh-TW')!r}")
    for tag in ("name", "summary", "description/p"):
        texts = text_by_lang(component, tag)
        for lang in (None, "zh-TW"):
            check(texts.get(lang), f"the metainfo has no {tag} for {lang or 'English'}")

    images = [element.text or "" for element in component.findall("screenshots/screenshot/image")]
    check(images and all(image.startswith("https://") for image in images),
          f"the screenshots are {images}, expected https addresses")
    check(component.find("content_rating[@type='oars-1.1']") is not None, "no OARS content rating")
    releases = component.findall("releases/release")
    check([release.get("version") for release in releases[:1]] == [version],
          f"the newest release is not the project's version {version}")
    for release in releases:
        check(release.findall("description/ul/li"),
              f"release {release.get('version')} has no notes in the metainfo")
    developers = component.findall("developer")
    check(len(developers) == 1 and developers[0].get("id") and developers[0].findtext("name"),
          "the metainfo names no developer with an id and a name")


def pixels(path):
    """The icon's size and its pixels as RGBA bytes, or None if it is no PNG."""
    info = run("identify", "-format", "%m %w %h", str(path))
    kind, width, height = (info.stdout.split() + ["", "", ""])[:3]
    if info.returncode != 0 or kind != "PNG":
        return None
    raw = subprocess.run(["convert", str(path), "-depth", "8", "rgba:-"], capture_output=True)
    return int(width), int(height), raw.stdout


def check_icons(usr, source, app_id):
    hicolor = usr / "share/icons/hicolor"
    svg = hicolor / "scalable/apps" / (app_id + ".svg")
    check(svg.is_file() and svg.read_bytes() == (source / "resources/icon.svg").read_bytes(),
          f"{svg} is not the icon's drawing")
    for size in ICON_SIZES:
        path = hicolor / f"{size}x{size}/apps" / (app_id + ".png")
        picture = pixels(path) if path.is_file() else None
        if not check(picture, f"no PNG icon at {path}"):
            continue
        width, height, data = picture
        if not check((width, height) == (size, size), f"{path} is {width} x {height}"):
            continue

        def at(fx, fy):
            x, y = min(int(fx * size), size - 1), min(int(fy * size), size - 1)
            return tuple(data[4 * (y * size + x):4 * (y * size + x) + 4])

        for where in (BIG_HEART, SMALL_HEART):
            r, g, b, a = at(*where)
            check(a >= 200 and r >= 100 and r > 2 * g and r > 2 * b,
                  f"{size} px icon: no red heart at {where}, found {(r, g, b, a)}")
        for where in CLEAR_CORNERS:
            check(at(*where)[3] == 0, f"{size} px icon: the corner {where} is not transparent")


def main():
    cmake, build, source, app_id, version = sys.argv[1:]
    for tool in ("desktop-file-validate", "appstreamcli", "identify", "convert"):
        if not shutil.which(tool):
            sys.exit(f"FAIL: '{tool}' is not installed")
    source = Path(source)
    with tempfile.TemporaryDirectory() as temp:
        root = Path(temp)
        result = run(cmake, "--install", build, "--prefix", "/usr",
                     env={**os.environ, "DESTDIR": str(root)})
        if result.returncode != 0:
            sys.exit(f"FAIL: cmake --install:\n{result.stdout}{result.stderr}")
        usr = root / "usr"

        program = check_desktop_entry(usr, app_id)
        check_metainfo(root, usr, app_id, version, program)
        check_icons(usr, source, app_id)
        copyright = (usr / "share/doc/psytest/copyright").read_text(encoding="utf-8")
        for licence in (
            "LICENSE",
            "resources/fonts/ARPHICPL.TXT",
            "resources/translations/LICENSE.qttranslations",
        ):
            text = (source / licence).read_text(encoding="utf-8").strip()
            # Up to the GPL's own text, where a Debian system refers to its copy.
            if "/usr/share/common-licenses/GPL-3" in copyright:
                text = text.split("The complete text of the GNU General Public License")[0].strip()
            check(text in copyright,
                  f"the installed copyright lacks the text of {licence}")

        # Everything under the prefix, and nothing else.
        expected = {
            "usr/games/psytest",
            "usr/share/man/man6/psytest.6.gz",
            "usr/share/man/zh_TW/man6/psytest.6.gz",
            "usr/share/doc/psytest/changelog.gz",
            f"usr/share/applications/{app_id}.desktop",
            f"usr/share/metainfo/{app_id}.metainfo.xml",
            f"usr/share/icons/hicolor/scalable/apps/{app_id}.svg",
            *(f"usr/share/icons/hicolor/{size}x{size}/apps/{app_id}.png" for size in ICON_SIZES),
            "usr/share/doc/psytest/copyright",
            "usr/share/lintian/overrides/psytest",
        }
        installed = {str(path.relative_to(root)) for path in root.rglob("*") if not path.is_dir()}
        check(installed == expected, f"unexpected files {sorted(installed - expected)}, "
              f"missing files {sorted(expected - installed)}")

    for message in failures:
        print("FAIL: " + message, file=sys.stderr)
    if failures:
        sys.exit(1)
    print("ok: the installed program, its desktop entry, icons and metainfo")


if __name__ == "__main__":
    main()
