#!/usr/bin/env python3
"""Prints the end of each failed test's output from ctest's log of its last run.

  failed-test-output.py <build folder> [lines]

ctest --output-on-failure prints a failing test's output where the test ends, thousands of lines before the
run's summary; a CI page that keeps only the end of a run then shows the failures' names and not why they
failed. Run after a failed ctest, this repeats the last lines (default 40) of every test that did not pass.
"""
import os
import re
import sys

START = re.compile(r"^\d+/\d+ Testing: (.+)$")
END_OF_OUTPUT = "<end of output>"


def failed_outputs(log_text):
    """[(test name, output lines, verdict)] of the tests whose verdict is not "Test Passed."."""
    found = []
    name, output, in_output = None, [], False
    for line in log_text.splitlines():
        match = START.match(line)
        if match:
            name, output, in_output = match.group(1), [], False
            continue
        if name is None:
            continue
        if line == "Output:":
            in_output = True
            continue
        if in_output:
            if line == END_OF_OUTPUT:
                in_output = False
            elif not line.startswith("-" * 58):
                output.append(line)
            continue
        # The verdict: the first "Test ..." line after the output that is not its time.
        if line.startswith("Test ") and not line.startswith("Test time"):
            if not line.startswith("Test Pass") and "Skipped" not in line and "Disabled" not in line:
                found.append((name, output, line))
            name = None
    return found


def main():
    build = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    path = os.path.join(build, "Testing", "Temporary", "LastTest.log")
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError as error:
        sys.exit("failed-test-output: %s" % error)
    failures = failed_outputs(text)
    for name, output, verdict in failures:
        print("==== %s: %s (its last %d lines of output)" % (name, verdict, min(lines, len(output))))
        for line in output[-lines:]:
            print("  " + line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
