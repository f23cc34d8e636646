# SPDX-License-Identifier: MIT
"""The suite's last test: what the tests left behind. Every test runs with
PSYTEST_SUITE (the build tree) and PSYTEST_TEST (its name) in its
environment, which the processes it starts inherit, and with its temporary
files under TMP/NAME (cmake/Suite.cmake). A marked process that no CTest
runs any longer (its test ended, it was left to the system) is left behind,
once it has had a few seconds to end after its test; so is anything in the
temporary folder of a test that runs no longer. Each is named with its
test, then ended or removed, so that the next run starts clean.
Another suite may run on the same tree meanwhile: what belongs to a test
that a CTest still runs is that test's, not left behind.
Usage: leftovers.py BUILD_TREE TMP"""

import os
import select
import shutil
import signal
import sys
import time

# How long a process whose test ended may take to end by itself (a server
# that was asked to end, a daemon whose bus went).
GRACE = 10


def environment(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as file:
            entries = file.read().split(b"\0")
    except OSError:
        return None
    return dict(entry.decode(errors="replace").split("=", 1) for entry in entries if b"=" in entry)


def parent_and_name(pid):
    try:
        with open(f"/proc/{pid}/stat") as file:
            stat = file.read()
    except OSError:
        return 0, ""
    # The name stands in parentheses and may hold anything, spaces too.
    name = stat[stat.index("(") + 1:stat.rindex(")")]
    return int(stat[stat.rindex(")") + 2:].split()[1]), name


def under_ctest(pid):
    """Whether a CTest is among the process's ancestors."""
    seen = set()
    while pid > 1 and pid not in seen:
        seen.add(pid)
        pid, name = parent_and_name(pid)
        if name == "ctest":
            return True
    return False


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as file:
            return file.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def marked(tree):
    """The processes of this tree's tests: {pid: test}, and the tests a CTest still runs."""
    mine = {os.getpid(), os.getppid()}
    found, running = {}, set()
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in mine:
            continue
        pid = int(entry)
        variables = environment(pid)
        if not variables or variables.get("PSYTEST_SUITE") != tree:
            continue
        test = variables.get("PSYTEST_TEST", "?")
        if under_ctest(pid):
            running.add(test)
        else:
            found[pid] = test
    return found, running


def wait_for_end(pids, seconds):
    """Waits until the processes have ended, up to the bound; returns those still running."""
    handles = {}
    for pid in pids:
        try:
            handles[os.pidfd_open(pid)] = pid
        except OSError:
            pass  # ended already
    deadline = time.monotonic() + seconds
    while handles:
        left = deadline - time.monotonic()
        if left <= 0:
            break
        ended, _, _ = select.select(list(handles), [], [], left)
        for handle in ended:
            os.close(handle)
            del handles[handle]
    for handle in handles:
        os.close(handle)
    return set(handles.values())


def main():
    tree, tmp = sys.argv[1], sys.argv[2]
    problems = []

    # What the folders hold, listed before the processes are looked at: an
    # entry of a test that then runs no longer was its own, and is left.
    entries = []
    if os.path.isdir(tmp):
        for test in sorted(os.listdir(tmp)):
            folder = os.path.join(tmp, test)
            if os.path.isdir(folder) and not os.path.islink(folder):
                entries += [(test, os.path.join(folder, name)) for name in sorted(os.listdir(folder))]
            else:
                entries.append(("?", folder))

    found, running = marked(tree)
    if running:
        print(f"note: another run on this tree still runs {', '.join(sorted(running))}: "
              "what is theirs is not counted")
    left = {pid: test for pid, test in found.items() if test not in running}
    still = wait_for_end(left, GRACE)
    for pid in sorted(still):
        problems.append(f"{left[pid]} left process {pid} running: {command_line(pid)}")
    for pid in still:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass

    for test, path in entries:
        if test in running or not os.path.lexists(path):
            continue
        kind = "folder" if os.path.isdir(path) and not os.path.islink(path) else "file"
        problems.append(f"{test} left a {kind} behind: {path}")
        if kind == "folder":
            shutil.rmtree(path, ignore_errors=True)
        else:
            os.remove(path)
        if os.path.lexists(path):
            problems.append(f"  which cannot be removed (a mount in it?)")

    for problem in problems:
        print(f"FAIL: {problem}")
    if problems:
        print("what was named has been ended or removed")
        sys.exit(1)
    print(f"ok: no process of the suite runs, and its temporary folders ({tmp}) are empty")


if __name__ == "__main__":
    main()
