#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""CI's record of its passes, as JUnit, and the table that ends its log.

  ci_report.py record OUT NAME STATUS SECONDS LOG [JUNIT...]
      writes OUT: one <testsuites> for the pass NAME, holding the test suites
      of the JUnit files CTest wrote (a folder stands for its *.xml); a pass
      that failed where no test did (or that ran no CTest) gets a test case of
      its own, with the end of its LOG.
  ci_report.py table PASS_XML...
      prints each pass with its result and time, then each failed test with
      its pass and the first lines of its failure, then each skipped test.
"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

LINES = 8
# Where a failure's own words start in a test's output.
FAILURE = re.compile(r"FAIL|runtime error|Sanitizer|Assert|QFATAL|[Ee]rror:|Timeout|Received signal")


def junit_files(paths):
    for path in paths:
        if os.path.isdir(path):
            yield from sorted(os.path.join(path, name) for name in os.listdir(path)
                              if name.endswith(".xml"))
        elif os.path.isfile(path):
            yield path


def failed(case):
    return (case.get("status") in ("fail", "failed") or case.find("failure") is not None
            or case.find("error") is not None)


def skipped(case):
    return case.find("skipped") is not None or case.get("status") in ("notrun", "disabled")


def tail(path, count):
    try:
        with open(path, errors="replace") as file:
            lines = [line.rstrip() for line in file if line.strip()]
    except OSError:
        return f"(no log at {path})"
    return "\n".join(lines[-count:])


def record(out, name, status, seconds, log, paths):
    passes = ElementTree.Element("testsuites", name=name, time=seconds, status=status)
    any_failed = False
    for path in junit_files(paths):
        try:
            suite = ElementTree.parse(path).getroot()
        except ElementTree.ParseError as error:
            print(f"ci_report: {path}: {error}", file=sys.stderr)
            continue
        # The build tree it ran in tells two suites of one pass apart.
        tree = os.path.basename(os.path.dirname(os.path.abspath(path)))
        stem = os.path.splitext(os.path.basename(path))[0]
        suite.set("name", tree if stem == "junit" else stem)
        any_failed = any_failed or any(failed(case) for case in suite.iter("testcase"))
        passes.append(suite)
    if status != "0" and not any_failed:
        suite = ElementTree.SubElement(passes, "testsuite", name=name, tests="1", failures="1")
        case = ElementTree.SubElement(suite, "testcase", name="(the pass itself)", status="fail",
                                      time=seconds)
        failure = ElementTree.SubElement(case, "failure", message=f"exit status {status}")
        failure.text = tail(log, 30)
    ElementTree.ElementTree(passes).write(out, encoding="utf-8", xml_declaration=True)


def first_lines(case):
    texts = (case.findtext("system-out"), case.findtext("failure"))
    output = "\n".join(text for text in texts if text)
    lines = [line.rstrip() for line in output.splitlines() if line.strip()]
    start = next((index for index, line in enumerate(lines) if FAILURE.search(line)), None)
    return lines[start:start + LINES] if start is not None else lines[-LINES:]


def minutes(seconds):
    seconds = round(float(seconds or 0))
    return f"{seconds // 60} min {seconds % 60:02d} s"


def table(paths):
    rows, failures, skips = [], [], []
    for path in paths:
        try:
            passes = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError) as error:
            rows.append((path, f"no record ({error})", ""))
            continue
        name, status = passes.get("name", path), passes.get("status", "?")
        result = "passed" if status == "0" else f"FAILED (exit {status})"
        counts = [0, 0]
        for suite in passes.iter("testsuite"):
            where = name if suite.get("name") == name else f"{name}, {suite.get('name')}"
            for case in suite.iter("testcase"):
                counts[0] += 1
                if failed(case):
                    counts[1] += 1
                    failures.append((case.get("name"), where, first_lines(case)))
                elif skipped(case):
                    message = case.find("skipped")
                    why = message.get("message") if message is not None else case.get("status")
                    skips.append((case.get("name"), where, why))
        rows.append((name, result, minutes(passes.get("time"))))
    width = max(len(row[0]) for row in rows) if rows else 4
    print(f"{'pass':<{width}}  {'result':<18}  time")
    for name, result, took in rows:
        print(f"{name:<{width}}  {result:<18}  {took}")
    for name, where, lines in failures:
        print(f"\nFAILED {name} ({where}):")
        for line in lines:
            print("    " + line)
    if skips:
        print()
    for name, where, why in skips:
        print(f"skipped: {name} ({where}): {why}")


def main(argv):
    if len(argv) >= 6 and argv[0] == "record":
        record(argv[1], argv[2], argv[3], argv[4], argv[5], argv[6:])
    elif argv and argv[0] == "table":
        table(argv[1:])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
