"""The logged-error rule of the scripted player sessions.

Every player a session starts appends its error, assertion and exception entries to one file (the first line
of an entry, its further lines behind a tab). A session passes when each entry holds a text declared for the
session in SessionErrors.txt, and each declared text was logged at least once (a declaration is kept only
while the session still provokes it). VORNA_SESSION_ERRORS=report prints the unexpected entries without
failing; =off skips the check.

Usage: SessionErrors.py <test name> <error file> <declarations file>
"""
import fnmatch
import os
import sys


def read_entries(path):
    entries = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("\t") and entries:
                entries[-1].append(line[1:])
            elif line:
                entries.append([line])
    return entries


def read_declarations(path, name):
    """The texts declared for the test `name`: lines "<test name or glob pattern> | <text>"."""
    texts = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            pattern, separator, text = line.partition(" | ")
            if not separator or not text:
                raise SystemExit(f"{path}:{number}: expected '<test name> | <text>', got {line!r}")
            if fnmatch.fnmatchcase(name, pattern.strip()):
                texts.append(text)
    return texts


def check(name, entries, texts):
    """The problems found: entries no declared text covers, declared texts never logged."""
    problems = []
    seen = {text: 0 for text in texts}
    for entry in entries:
        headline = entry[0]
        whole = "\n".join(entry)
        matched = [text for text in texts if text in whole]
        for text in matched:
            seen[text] += 1
        if not matched:
            trace = "".join(f"\n      {line}" for line in entry[1:6])
            problems.append(f"unexpected logged error: {headline}{trace}")
    for text, count in seen.items():
        if count == 0:
            problems.append(f"declared in SessionErrors.txt but not logged: {text}")
    return problems


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    name, error_file, declarations = argv[1:]
    mode = os.environ.get("VORNA_SESSION_ERRORS", "fail")
    if mode == "off":
        return 0
    entries = read_entries(error_file) if os.path.exists(error_file) else []
    problems = check(name, entries, read_declarations(declarations, name))
    if not problems:
        return 0
    print(f"[ session errors ] {name}: {len(problems)} problem(s)")
    # The same headline many times over is one problem shown once with its count.
    counted = {}
    for problem in problems:
        counted[problem] = counted.get(problem, 0) + 1
    for problem, count in counted.items():
        print(f"  {problem}" + (f"  (x{count})" if count > 1 else ""))
    return 1 if mode == "fail" else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
