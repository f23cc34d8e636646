# SPDX-License-Identifier: MIT
"""Writes the notices of the third-party code in Qt Core, Gui and Widgets, as
Qt's source lists it (its qt_attribution.json files), with each licence's
text, for the Windows packages that carry those Qt libraries. Some of the
parts serve only other platforms or features a build leaves out: all are
listed, so that none that is built in is missing.
Usage: qt-third-party.py QT_SOURCE OUTPUT"""

import json
import sys
from pathlib import Path

MODULES = {"qtcore": "Qt Core", "qtgui": "Qt Gui", "qtwidgets": "Qt Widgets"}


def entries(source):
    for path in sorted((source / "src").rglob("qt_attribution.json")):
        # Qt's own reader takes line breaks inside strings; so does this one.
        data = json.loads(path.read_text(encoding="utf-8"), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            if entry.get("QDocModule") in MODULES:
                yield path.parent, entry


def licence_files(folder, entry):
    names = entry.get("LicenseFiles") or entry.get("LicenseFile") or []
    return [folder / name for name in ([names] if isinstance(names, str) else names)]


def main():
    source, output = Path(sys.argv[1]), Path(sys.argv[2])
    parts = []
    for folder, entry in entries(source):
        name = entry.get("Name", folder.name)
        if entry.get("Version"):
            name += f", version {entry['Version']}"
        lines = [
            "=" * 72,
            name,
            f"In {MODULES[entry['QDocModule']]}: {' '.join(entry.get('QtUsage', '').split())}",
            f"Licence: {entry.get('License') or entry.get('LicenseId') or 'none named'}",
        ]
        copyright = entry.get("Copyright")
        if copyright:
            copyright = "\n".join(copyright) if isinstance(copyright, list) else copyright
            lines.append("Copyright: " + copyright.strip().replace("\n", "\n           "))
        for file in licence_files(folder, entry):
            if not file.is_file():
                sys.exit(f"qt-third-party: {file}, named by {folder}/qt_attribution.json, is missing")
            lines += ["-" * 72, file.read_text(encoding="utf-8", errors="replace").rstrip()]
        parts.append("\n".join(lines))
    if not parts:
        sys.exit(f"qt-third-party: no qt_attribution.json of Qt Core, Gui or Widgets under {source}")
    output.write_text(
        "The third-party parts of Qt Core, Qt Gui and Qt Widgets, as Qt's source\n"
        "lists them, with their licences. Some serve only other platforms or\n"
        "features this build of Qt leaves out.\n\n" + "\n\n".join(parts) + "\n",
        encoding="utf-8")


if __name__ == "__main__":
    main()
