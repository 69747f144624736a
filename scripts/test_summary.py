#!/usr/bin/env python3
"""The test command's summary of what did not run and what the steps noted.

    test_summary.py CTEST_JUNIT NOTES

Prints one line per test that CTest skipped, with the reason the test gave
(the line of GoogleTest's message after "Skipped", or a script's last line
of output),
then the lines the steps left in NOTES. Either file may be missing (its step
did not run): nothing is said of it then.
"""
import os
import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(output):
    """What a skipped test said about why."""
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    for i, line in enumerate(lines):
        # GoogleTest's message is the line after; what follows may be the
        # test's own output.
        if line.endswith(": Skipped"):
            after = lines[i + 1] if i + 1 < len(lines) else ""
            return after if after and not after.startswith("[") else "no reason given"
    return lines[-1] if lines else "no reason given"


def skipped_tests(junit):
    """(name, reason) of every test the run skipped."""
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        if case.find("skipped") is None:
            continue
        out = case.find("system-out")
        yield case.get("name"), skip_reason((out.text or "") if out is not None else "")


def main(junit, notes):
    if os.path.exists(junit):
        skipped = list(skipped_tests(junit))
        print("skipped tests: %d" % len(skipped))
        for name, reason in skipped:
            print("  skipped: %s: %s" % (name, reason))
    if os.path.exists(notes):
        with open(notes, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.strip():
                    print("  note: " + line.rstrip())


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
