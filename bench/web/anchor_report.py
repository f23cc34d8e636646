#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the site-against-anchor table (bench/web/anchor.sh's figures) into
docs/performance.md's Browser section and into bench/findings-web.md, which
scripts/web.sh --bench copies into that section when it writes it again: the
block between BEGIN and END is replaced where it is, or put at the top of the
findings and before them in the section.

Usage: anchor_report.py RESULTS FINDINGS_MD PERFORMANCE_MD
"""

import json
import pathlib
import statistics
import sys

# The source tree stays as it is: no __pycache__ beside the scripts.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import report  # noqa: E402  (bench/report.py: the sections of docs/performance.md)

BEGIN = "<!-- against the anchor: written by scripts/web.sh --bench -->"
END = "<!-- end of against the anchor -->"
SECTION = "web"
CATEGORIES = (("accessibility", "Lighthouse accessibility"), ("best-practices", "Lighthouse best practices"),
              ("performance", "Lighthouse performance (mobile)"))
SERIES = (("cold_slow", "cold, 10 Mbit/s and 40 ms"), ("cold_local", "cold, localhost"), ("warm", "warm"))


def kilobytes(count):
    return f"{count / 1000:,.1f} kB"


def milliseconds(value):
    return f"{value:,.0f} ms"


def spread(values, unit):
    return f"{unit(min(values))} to {unit(max(values))}"


def lighthouse(results, name):
    """Each category's median score (0 to 100) over the runs, and the runs'."""
    runs = sorted(results.glob(f"lighthouse-{name}-*.json"))
    scores = {key: [] for key, _ in CATEGORIES}
    version = None
    for run in runs:
        data = json.loads(run.read_text())
        version = data.get("lighthouseVersion")
        for key in scores:
            score = data["categories"][key]["score"]
            scores[key].append(None if score is None else round(score * 100))
    return {key: values for key, values in scores.items()}, version, len(runs)


def verdict(holds):
    return "met" if holds else "**not met**"


def block(results):
    data = json.loads((results / "against.json").read_text())
    machine = dict(line.split(": ", 1) for line in (results / "machine.txt").read_text().splitlines() if ": " in line)
    lines = (results / "machine.txt").read_text().splitlines()
    packages = [line.split(": ", 1)[1] for line in lines if line.startswith("package: ")]
    site, anchor = data["pages"]["site"], data["pages"]["anchor"]
    loads = data["loads"]
    rows = []

    def timed(series, figure, label, bound=None):
        ours = [r[figure] for r in site[series]]
        theirs = [r[figure] for r in anchor[series]]
        a, b = statistics.median(ours), statistics.median(theirs)
        ratio = a / b if b else float("inf")
        bound_text = f"at most {bound:.1f}×" if bound is not None else ""
        rows.append(
            f"| {label} | {milliseconds(a)} ({spread(ours, milliseconds)}) | {milliseconds(b)}"
            f" ({spread(theirs, milliseconds)}) | {ratio:.2f}× | {bound_text} |"
            f" {verdict(ratio <= bound) if bound is not None else ''} |"
        )

    for series, label in SERIES:
        timed(series, "menu_ms", f"Menu drawn, {label}", {"cold_slow": 1.0, "warm": 1.0}.get(series))
    for series, label in SERIES:
        timed(series, "test_ms", f"Test opened after a click, {label}", {"cold_slow": 1.5}.get(series))

    def sized(value_site, value_anchor, label, bound):
        ratio = value_site / value_anchor if value_anchor else float("inf")
        rows.append(
            f"| {label} | {kilobytes(value_site)} | {kilobytes(value_anchor)} | {ratio:.2f}× |"
            f" at most {kilobytes(bound)} | {verdict(value_site <= bound)} |"
        )

    menu_bytes = [statistics.median(r["menu_bytes"] for r in page["cold_local"]) for page in (site, anchor)]
    sized(*menu_bytes, "Bytes until the menu is drawn (cold)", 500_000)
    first = [page["first_visit"] for page in (site, anchor)]
    sized(first[0]["bytes"], first[1]["bytes"], "Bytes of a whole first visit (service worker's precache included)",
          1_200_000)

    site_scores, version, site_runs = lighthouse(results, "site")
    anchor_scores, _, _ = lighthouse(results, "anchor")
    bounds = {"accessibility": 100, "best-practices": 96, "performance": 95}
    for key, label in CATEGORIES:
        ours = [s for s in site_scores[key] if s is not None]
        theirs = [s for s in anchor_scores[key] if s is not None]
        if not ours or not theirs:
            continue
        a, b = statistics.median(ours), statistics.median(theirs)
        bound = bounds[key]
        bound_text = f"{bound}" if key == "accessibility" else f"at least {bound}"
        rows.append(
            f"| {label} | {a:.0f} ({', '.join(map(str, ours))}) | {b:.0f} ({', '.join(map(str, theirs))}) |"
            f" | {bound_text} | {verdict(a >= bound)} |"
        )

    worker = first[0]
    out = [
        BEGIN,
        "### Against the anchor page",
        "",
        f"Measured by `scripts/web.sh --bench` (`bench/web/anchor.sh`) on {machine.get('date', '?')} in headless"
        f" {data.get('browser', '?')}, {machine.get('os', '?')}: the site (`{machine.get('site', '?')}`, the"
        f" `{machine.get('site kind', '?')}` probes) and the"
        " anchor, a page made with npm's `jspsych` and `@jspsych/plugin-html-button-response`"
        " that shows the menu's ten entries as buttons,"
        " read from the windows as the build describes them (`psytest-model`, `bench/web/anchor.py`), each served by its own"
        " `web/serve.py` on 127.0.0.1 (the site with its brotli twins, the anchor with its"
        f" {' and '.join('.' + twin for twin in machine.get('anchor twins', '').split()) or 'no'} twins). Medians of {loads} visits of each kind, the two"
        " pages taking turns (the fewest and most in brackets). Cold: a fresh browser context each visit (no"
        " cache, no service worker); at 10 Mbit/s the network is held by CDP `Network.emulateNetworkConditions`"
        " (40 ms, 10 Mbit/s down, 2.5 up). Warm: visits after a first one in the same profile on disk. The menu"
        " drawn: the first animation frame, from the navigation's start, after whose callbacks the menu is there"
        " (for the site its first window is shown and has a box; for the anchor its ten buttons have boxes); the test"
        " opened: from a click's pointerdown on option D to the same for the test's window (the anchor: its next"
        " page), `bench/web/probes.mjs`. Bytes: CDP `encodedDataLength` (compressed, headers included) of the page's"
        " requests and, for a first visit, of its service worker's own fetches (the precache:"
        f" {kilobytes(worker['worker_bytes'])} of the site's {kilobytes(worker['bytes'])}). Lighthouse"
        f" {version or '?'}, its default mobile preset, medians of {site_runs} runs. Bounds as the browser front-end"
        " is to meet them; the ratio is the site's over the anchor's.",
        "",
        "| Figure | Site | Anchor | Site / anchor | Bound | |",
        "|---|---:|---:|---:|---|---|",
        *rows,
        "",
        f"- Machine: {machine.get('cpu', '?')}, {machine.get('cores', '?')} cores, {machine.get('memory', '?')};"
        f" load {machine.get('load', '?')}",
        f"- Node.js {machine.get('node', '?')}; npm's {', '.join(packages)}",
        END,
    ]
    return "\n".join(out)


def replace_block(text, new, before=None):
    """text with its block replaced, or new put before the line `before`
    (or at the start)."""
    if BEGIN in text and END in text:
        head, rest = text.split(BEGIN, 1)
        _, tail = rest.split(END, 1)
        return head + new + tail
    if before and before in text:
        head, tail = text.split(before, 1)
        return head + new + "\n\n" + before + tail
    return new + "\n\n" + text


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    results, findings, performance = (pathlib.Path(a) for a in sys.argv[1:])
    new = block(results)
    old_findings = findings.read_text()
    # Where the findings begin in the section, for a block not there yet.
    first_line = old_findings.strip().splitlines()[0] if old_findings.strip() and BEGIN not in old_findings else None
    findings.write_text(replace_block(old_findings, new).rstrip("\n") + "\n")
    main_part, sections = report.split_sections(performance.read_text())
    if SECTION not in sections:
        sys.exit(f"anchor_report.py: {performance} has no section '{SECTION}' (scripts/web.sh --bench writes it)")
    sections[SECTION] = replace_block(sections[SECTION], new, before=first_line).rstrip("\n")
    report.write(performance, main_part, sections)
    print(new)


if __name__ == "__main__":
    main()
