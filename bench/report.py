#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes docs/performance.md from the results that scripts/bench.sh gathered.

Usage: report.py RESULTS_DIR FINDINGS_MD OUTPUT [--section NAME [--platform KEY=LABEL...]]
       report.py RESULTS_DIR FINDINGS_MD OUTPUT --section NAME --browser

Without --section it writes OUTPUT's main part and keeps the sections at its end.
With it, the results are another system's (NAME, e.g. debian13): they replace that
section only, or are appended as one; --platform names its platforms instead of
xcb and offscreen (Wine's: scripts/windows.sh --bench).

RESULTS_DIR holds, per platform P (xcb, offscreen):
  P-startup-N.json    hyperfine runs of the floor's and the program's start-up, round N
  P-menu-floor.txt, P-menu-psytest.txt   start-ups' "peak_rss_kib" lines
  P-switch-floor-N.txt, P-switch-psytest-N.txt   round N of menu <-> test C switches
  P-cycles-floor.txt, P-cycles-psytest.txt   10 x TRIPS open-close cycles of test C
  P-every-psytest.txt   the program's TRIPS round trips to each of its test windows
and machine.txt, "key: value" lines describing the machine.

With --browser the results are the browser's (scripts/web.sh --bench, which
bench/web/measure.sh gathers): loads.json from bench/web/loads.mjs, and
native-switch-N.txt, browser-switch-N.txt, round N of menu <-> test C switches
of the same program natively and in the browser.
"""

import argparse
import json
import pathlib
import statistics

BOUND = 1.10
PLATFORMS = [("xcb", "Xvfb (xcb)"), ("offscreen", "offscreen")]


def figures(path):
    """The "key value..." lines of a benchmark's output."""
    lines = {}
    switches = {}
    for line in pathlib.Path(path).read_text().splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "switch":
            fields = dict(zip(words[2::2], words[3::2]))
            switches[words[1]] = {k: float(v) for k, v in fields.items()}
        else:
            lines.setdefault(words[0], []).append(" ".join(words[1:]))
    return lines, switches


def rounds(results, pattern):
    return sorted(results.glob(pattern), key=lambda p: int(p.stem.rsplit("-", 1)[1]))


def ratio_cell(ours, floor):
    ratio = ours / floor
    return f"{ratio:.2f}" + (" (over)" if ratio > BOUND else "")


def spread(ratios):
    return f"{min(ratios):.2f} to {max(ratios):.2f}"


def startup(results, platform):
    ours, floor, ratios = [], [], []
    for path in rounds(results, f"{platform}-startup-*.json"):
        runs = json.loads(path.read_text())["results"]
        times = {("psytest" if "psytest_bench" in r["command"] else "floor"): r["times"] for r in runs}
        ours += times["psytest"]
        floor += times["floor"]
        ratios.append(statistics.median(times["psytest"]) / statistics.median(times["floor"]))
    return statistics.median(ours) * 1000, statistics.median(floor) * 1000, ratios, len(ours)


def switch(results, platform, field="switch_us"):
    ours, floor = [], []
    for side, values in (("psytest", ours), ("floor", floor)):
        for path in rounds(results, f"{platform}-switch-{side}-*.txt"):
            values.append(figures(path)[1]["Form4"][field])
    ratios = [o / f for o, f in zip(ours, floor)]
    return statistics.median(ours), statistics.median(floor), ratios


def peak_at_menu(results, platform, side):
    lines = figures(results / f"{platform}-menu-{side}.txt")[0]["peak_rss_kib"]
    return statistics.median(int(v) for v in lines)


def results_table(results, machine, emit):
    emit("| Figure | Platform | psytest (median) | floor (median) | ratio | ratios of the rounds |")
    emit("|---|---|---:|---:|---:|---|")
    for platform, label in PLATFORMS:
        ours, floor, ratios, runs = startup(results, platform)
        emit(
            f"| Start-up to the menu's first paint, whole process ({runs} runs each)"
            f" | {label} | {ours:.1f} ms | {floor:.1f} ms | {ratio_cell(ours, floor)} | {spread(ratios)} |"
        )
    for platform, label in PLATFORMS:
        ours, floor, ratios = switch(results, platform)
        emit(
            f"| Switch menu to test C and back, per switch ({len(ratios)} rounds of"
            f" {machine['trips']} round trips) | {label} | {ours:.0f} µs | {floor:.0f} µs"
            f" | {ratio_cell(ours, floor)} | {spread(ratios)} |"
        )
    for platform, label in PLATFORMS:
        ours, floor = peak_at_menu(results, platform, "psytest"), peak_at_menu(results, platform, "floor")
        emit(
            f"| Peak resident memory at the menu | {label} | {ours / 1024:.1f} MiB"
            f" | {floor / 1024:.1f} MiB | {ratio_cell(ours, floor)} | |"
        )
    for platform, label in PLATFORMS:
        ours_lines = figures(results / f"{platform}-cycles-psytest.txt")[0]
        floor_lines = figures(results / f"{platform}-cycles-floor.txt")[0]
        ours = int(ours_lines["peak_rss_end_kib"][0])
        floor = int(floor_lines["peak_rss_end_kib"][0])
        emit(
            f"| Peak resident memory after {int(ours_lines['cycles'][0]):,} open-close cycles"
            f" of test C | {label} | {ours / 1024:.1f} MiB | {floor / 1024:.1f} MiB"
            f" | {ratio_cell(ours, floor)} | |"
        )


# The machine's lines in the order the lists show them; a list names what it
# measured with in its own lines, between the machine and the build.
MACHINE_LABELS = {"date": "Date", "cpu": "CPU", "cores": "Cores", "memory": "Memory", "os": "OS", "kernel": "Kernel"}
NATIVE_TOOLS = {"qt": "Qt", "compiler": "Compiler", "build": "Build", "hyperfine": "hyperfine"}
BROWSER_TOOLS = {
    "browser": "Browser",
    "node": "Node.js",
    "emscripten": "Emscripten",
    "qt": "Qt",
    "compiler": "Compiler (native)",
    "build": "Build",
}


def machine_list(machine, emit, tools=NATIVE_TOOLS):
    labels = {**MACHINE_LABELS, **tools, "pinning": "Pinning", "load": "Load"}
    for key, label in labels.items():
        emit(f"- {label}: {machine.get(key, 'unknown')}")


def section_marker(name, writer=None):
    return f"<!-- section {name}: written by {writer or f'scripts/bench.sh with BENCH_SECTION={name}'} -->"


def split_sections(text):
    """OUTPUT's main part, and its sections by name, in order."""
    main, *rest = text.split("\n<!-- section ")
    sections = {}
    for part in rest:
        sections[part.split(":", 1)[0]] = "<!-- section " + part.rstrip("\n")
    return main, sections


def section(results, machine, findings, name):
    out = [section_marker(name, machine.get("writer"))]
    emit = out.append
    emit(f"## Measured in {machine.get('os', name)}")
    emit("")
    emit(
        f"The same benchmarks inside {machine.get('os', name)} ({machine.get('qt', 'Qt unknown')},"
        f" {machine.get('compiler', 'compiler unknown')}),"
        f" {machine.get('how', 'in a chroot (`scripts/test-debian13.sh --bench`)')},"
        " held to the same bound. Its machine is not necessarily the one above, so"
        " the ratios compare, not the times."
    )
    emit("")
    results_table(results, machine, emit)
    emit("")
    machine_list(machine, emit)
    emit("")
    emit(findings)
    return "\n".join(out).rstrip("\n")


# What a first visit may transfer and how soon the menu must show, cold and warm.
WEB_BOUNDS = {"bytes": 6e6, "cold_ms": 700, "warm_ms": 300}


def met(value, bound):
    return "met" if value < bound else "**not met**"


def browser_switch(results, side):
    return [figures(path)[1]["Form4"] for path in rounds(results, f"{side}-switch-*.txt")]


def browser_section(results, machine, findings, name):
    loads = json.loads((results / "loads.json").read_text())
    out = [section_marker(name, "scripts/web.sh --bench")]
    emit = out.append
    emit("## Browser")
    emit("")
    emit(
        f"Measured by `scripts/web.sh --bench` in headless {loads['browser']} in the Debian 13"
        " chroot, against `build-web/site` as `web/serve.py` serves it on 127.0.0.1 (the .wasm and"
        " .js as their brotli twins). A cold load is a first visit in a fresh context of a running"
        " browser (an empty HTTP cache, no service worker, no compiled code kept); a warm one comes"
        " after a first visit in the same profile on disk, served by the"
        f" {loads['warm_with']}. The menu's first frame is the first animation"
        " frame in which a window's canvas holds pixels, seen by the page's own frame loop"
        " (`bench/web/loads.mjs`), timed from the navigation's start (`performance.timeOrigin`)."
    )
    emit("")
    visit = loads["first_visit"]
    total = sum(r["bytes"] for r in visit["requests"])
    worker = sum(r["bytes"] for r in visit["worker"]) if visit["worker"] is not None else None
    cold = [r["first_frame_ms"] for r in loads["cold"]]
    warm = [r["first_frame_ms"] for r in loads["warm"]]
    warm_http = [r["first_frame_ms"] for r in loads["warm_http"]]
    emit("| Figure | Measured | Bound | |")
    emit("|---|---:|---:|---|")
    emit(
        f"| First visit: bytes the page's requests transferred ({len(visit['requests'])} requests,"
        f" compressed, headers included) | {total / 1e6:.2f} MB | under {WEB_BOUNDS['bytes'] / 1e6:.0f} MB"
        f" | {met(total, WEB_BOUNDS['bytes'])} |"
    )
    if worker is not None:
        emit(
            f"| First visit: the service worker's own fetches as it fills its cache"
            f" ({len(visit['worker'])} requests) | {worker / 1e3:.1f} kB | | |"
        )
        emit(
            f"| First visit, both together | {(total + worker) / 1e6:.2f} MB"
            f" | under {WEB_BOUNDS['bytes'] / 1e6:.0f} MB | {met(total + worker, WEB_BOUNDS['bytes'])} |"
        )
    frame = statistics.median(cold)
    emit(
        f"| Menu's first frame, cold (median of {len(cold)} loads; {min(cold):.0f} to {max(cold):.0f})"
        f" | {frame:.0f} ms | under {WEB_BOUNDS['cold_ms']} ms | {met(frame, WEB_BOUNDS['cold_ms'])} |"
    )
    frame = statistics.median(warm)
    emit(
        f"| Menu's first frame, warm, {loads['warm_with']} (median of {len(warm)} loads;"
        f" {min(warm):.0f} to {max(warm):.0f}) | {frame:.0f} ms | under {WEB_BOUNDS['warm_ms']} ms"
        f" | {met(frame, WEB_BOUNDS['warm_ms'])} |"
    )
    if warm_http:
        frame = statistics.median(warm_http)
        emit(
            f"| Menu's first frame, warm, HTTP cache alone (the service worker bypassed; median of"
            f" {len(warm_http)} loads; {min(warm_http):.0f} to {max(warm_http):.0f}) | {frame:.0f} ms | | |"
        )
    emit("")
    emit("Where a cold load's time goes, medians of the cold loads in ms from the navigation's start:")
    emit("")
    emit("| Document arrived | DOMContentLoaded | .wasm asked for | .wasm arrived | Menu's first frame |")
    emit("|---:|---:|---:|---:|---:|")
    columns = ("document_ms", "dom_content_loaded_ms", "wasm_start_ms", "wasm_end_ms", "first_frame_ms")
    cells = []
    for column in columns:
        values = [r[column] for r in loads["cold"] if r.get(column) is not None]
        cells.append(f"{statistics.median(values):.0f}" if values else "-")
    emit("| " + " | ".join(cells) + " |")
    emit("")
    emit("The first visit's requests (bytes as transferred):")
    emit("")
    emit("| Request | Status | Encoding | Bytes |")
    emit("|---|---:|---|---:|")
    for request in sorted(visit["requests"], key=lambda r: -r["bytes"]):
        where = request["url"].split("/", 3)[-1] or "(the page)"
        emit(f"| `{where}` | {request.get('status', '-')} | {request.get('encoding') or '-'} | {request['bytes']:,} |")
    emit("")
    browser, native = browser_switch(results, "browser"), browser_switch(results, "native")
    emit(
        "The switch menu → test C → menu of `psytest_bench switch TRIPS Form4` (bench/programmain.cpp), the"
        " same program built for the browser (run by the in-process tests' runner, tests/web/run.mjs) and"
        f" natively in the same chroot with the same Qt ({machine.get('qt', 'Qt unknown')},"
        f" {machine.get('compiler', 'compiler unknown')}, offscreen platform), round after round in turn."
        " Medians in µs; the ratio is the browser's over the native one's."
    )
    emit("")
    emit("| Figure | browser (median) | native (median) | ratio | ratios of the rounds |")
    emit("|---|---:|---:|---:|---|")
    for field, label in (
        ("switch_us", "Per switch"),
        ("open_us", "Opening test C"),
        ("back_us", "Back to the menu"),
        ("handler_us", "The click's own part"),
    ):
        ours = [b[field] for b in browser]
        theirs = [n[field] for n in native]
        ratios = [b / n for b, n in zip(ours, theirs)]
        emit(
            f"| {label} ({len(ratios)} rounds of {machine['trips']} round trips) |"
            f" {statistics.median(ours):.0f} µs | {statistics.median(theirs):.0f} µs"
            f" | {statistics.median(ours) / statistics.median(theirs):.2f} | {spread(ratios)} |"
        )
    memory = [figures(p)[0] for p in rounds(results, "browser-switch-*.txt")]
    emit("")
    emit(
        "The browser's memory, the size of the WebAssembly memory (it only grows): at the menu"
        f" {statistics.median(int(m['peak_rss_menu_kib'][0]) for m in memory) / 1024:.1f} MiB, after the"
        f" round trips {statistics.median(int(m['peak_rss_end_kib'][0]) for m in memory) / 1024:.1f} MiB."
    )
    emit("")
    machine_list(machine, emit, BROWSER_TOOLS)
    emit("")
    emit(findings)
    return "\n".join(out).rstrip("\n")


def main():
    arguments = argparse.ArgumentParser(description="Writes docs/performance.md.")
    arguments.add_argument("results", type=pathlib.Path)
    arguments.add_argument("findings", type=pathlib.Path)
    arguments.add_argument("output", type=pathlib.Path)
    arguments.add_argument("--section")
    arguments.add_argument("--platform", action="append", default=[])
    arguments.add_argument("--browser", action="store_true")
    options = arguments.parse_args()
    if options.platform:
        PLATFORMS[:] = [tuple(p.split("=", 1)) for p in options.platform]
    results = options.results
    findings = options.findings.read_text().strip()
    machine = dict(
        line.split(": ", 1) for line in (results / "machine.txt").read_text().splitlines() if ": " in line
    )
    old_main, sections = split_sections(options.output.read_text() if options.output.exists() else "")
    if options.section:
        write_section = browser_section if options.browser else section
        sections[options.section] = write_section(results, machine, findings, options.section)
        write(options.output, old_main, sections)
        return
    out = []
    emit = out.append

    emit("# Performance")
    emit("")
    emit(
        "Written by `scripts/bench.sh`. Each figure of the program (psytest) is set against the"
        " floor: the same windows built by a bare Qt program (`bench/floor.cpp`) with the same"
        " widgets, texts, fonts, colours and geometry (`tst_floor` checks that they stay the"
        " same). A ratio is psytest's median over the floor's; the bound is"
        f" {BOUND:.2f}. The two sides run in turn, round after round, pinned to the same core."
    )
    emit("")
    emit("## Results")
    emit("")
    results_table(results, machine, emit)
    every = {p: figures(results / f"{p}-every-psytest.txt") for p, _ in PLATFORMS}
    alive = ", ".join(
        f"{label}: {figures(results / f'{p}-cycles-psytest.txt')[0]['widgets_alive'][0]} and"
        f" {figures(results / f'{p}-cycles-floor.txt')[0]['widgets_alive'][0]}"
        for p, label in PLATFORMS
    )
    emit("")
    emit(f"Widgets alive after the cycles, the program's and the floor's (the menu's): {alive}.")
    emit("")
    emit(
        "Start-up is timed by hyperfine from the start of the process to its end; the process"
        " quits after the menu's first paint. A switch is timed in the process, from the click"
        " (an option of the menu, or the End-test button) to the event loop's turn after the"
        " next window's first paint: loading it hidden, unloading the window before it, showing"
        " it, painting it and the deferred delete of the window before. Per switch is half the"
        " median round trip."
    )
    emit("")
    emit("### The click's own part of a switch")
    emit("")
    emit(
        "Of each switch to test C and back, the part up to the click's return: the next window"
        " loaded and shown, the one before unloaded; nothing painted yet. Not a figure to be"
        " held to the bound (see below: some of the program's font work happens here where the"
        " floor's happens while painting), but where the layer's own cost shows most."
    )
    emit("")
    emit("| Platform | psytest (median) | floor (median) | ratio | ratios of the rounds |")
    emit("|---|---:|---:|---:|---|")
    for platform, label in PLATFORMS:
        ours, floor, ratios = switch(results, platform, "handler_us")
        emit(f"| {label} | {ours:.0f} µs | {floor:.0f} µs | {ours / floor:.2f} | {spread(ratios)} |")
    emit("")
    emit("### Every test window")
    emit("")
    emit(
        f"The program's run of {machine['trips']} round trips to each of the ten test windows;"
        " the floor has test C only. Medians in µs: opening (menu to test), back (test to"
        " menu) and per switch."
    )
    emit("")
    emit("| Window |" + "".join(f" {label}: open | back | per switch |" for _, label in PLATFORMS))
    emit("|---|" + "---:|---:|---:|" * len(PLATFORMS))

    def row(name, switches):
        cells = [f" {s['open_us']:.0f} | {s['back_us']:.0f} | {s['switch_us']:.0f} |" for s in switches]
        emit(f"| {name} |" + "".join(cells))

    for name in every["xcb"][1]:
        row(f"`{name}`", [every[platform][1][name] for platform, _ in PLATFORMS])
    row("floor, test C", [figures(results / f"{p}-switch-floor-1.txt")[1]["Form4"] for p, _ in PLATFORMS])
    emit("")
    peaks = ", ".join(
        f"{label} {int(every[p][0]['peak_rss_end_kib'][0]) / 1024:.1f} MiB" for p, label in PLATFORMS
    )
    emit(f"Peak resident memory after this run of {int(every['xcb'][0]['cycles'][0]):,} cycles: {peaks}.")
    emit("")
    emit("## Machine")
    emit("")
    machine_list(machine, emit)
    emit("")
    emit(findings)
    write(options.output, "\n".join(out), sections)


def write(output, main_part, sections):
    parts = [main_part.rstrip("\n")] + list(sections.values())
    output.write_text("\n\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
