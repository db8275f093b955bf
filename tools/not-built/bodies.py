#!/usr/bin/env python3
"""Lists the function bodies of the native sources that do nothing visible: empty ones, ones that only return a
constant, and ones that only log. Each line gives file:line, the kind, whether a comment says why (inside the
body or on the line above the function) and the function's name, so a reader can walk them in order and check
each against what the function is meant to do.

Usage:
  bodies.py [--root DIR] [--uncommented] [--summary] [FOLDER ...]

FOLDERs default to Runtime, Classes, Platform, scripts and libzentu; tests/ folders and build folders are skipped.
"""
import argparse
import bisect
import collections
import os
import re
import sys

FOLDERS = ("Runtime", "Classes", "Platform", "scripts", "libzentu")
SUFFIXES = (".cpp", ".h", ".mm")
# Names before "(" that head a statement or an expression, not a function.
NOT_FUNCTIONS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof", "alignas",
                 "static_assert", "noexcept", "defined", "requires", "__attribute__"}
# A class's identity answers are constant by nature.
IDENTITY = {"GetTypeString", "VirtualGetClassID", "TypeName", "GetClassStringStatic", "GetClassIDStatic"}
QUALIFIERS = re.compile(r"(?:\s*(?:const\b|override\b|final\b|noexcept(?:\s*\([^()]*\))?|volatile\b|&&|&|mutable\b))*"
                        r"\s*(?:->\s*[\w:<>,\s*&]+?)?\s*$")
CONSTANT = re.compile(r"^return\s*(?:[-+]?[\d.]+[fFuUlL]*|0x[0-9a-fA-F]+|true|false|nullptr|NULL|\{\s*\}|\"[^\"]*\""
                      r"|'[^']*'|[\w:]*::\w+|k[A-Z]\w*|[\w:]+\s*\{\s*\}|std::string\(\))?\s*;$")
LOG_CALL = re.compile(r"^[\w:]*(?:Log|Error|Warning|printf|puts|Print)\w*\s*\(")


def blank(text):
    """The text with comments and the insides of string and character literals replaced by spaces (lengths and
    line breaks kept), and the start offsets of the comments."""
    out, starts, i, n = list(text), [], 0, len(text)
    while i < n:
        if text.startswith("//", i) or text.startswith("/*", i):
            line = text[i + 1] == "/"
            j = text.find("\n" if line else "*/", i + 2)
            j = n if j < 0 else (j if line else j + 2)
            starts.append(i)
            for k in range(i, j):
                if out[k] != "\n":
                    out[k] = " "
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            end = n if end < 0 else end + len(m.group(1)) + 2
            for k in range(i + 2, end - 1):
                if out[k] != "\n":
                    out[k] = " "
            i = end
        elif text[i] in "\"'":
            quote = text[i]
            if quote == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                i += 1  # a digit separator
                continue
            j = i + 1
            while j < n and text[j] != quote and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            for k in range(i + 1, min(j, n)):
                out[k] = " "
            i = j + 1
        else:
            i += 1
    return "".join(out), starts


def open_paren(code, j):
    depth = 0
    while j >= 0:
        if code[j] == ")":
            depth += 1
        elif code[j] == "(":
            depth -= 1
            if depth == 0:
                return j
        j -= 1
    return -1


def body_kind(body):
    flat = " ".join(body.split())
    if flat == "":
        return "empty"
    if CONSTANT.match(flat):
        return "constant"
    statements = [s.strip() for s in flat.split(";") if s.strip()]
    if "{" in flat or not statements:
        return None
    if all(LOG_CALL.match(s) for s in statements[:-1]) and (
            LOG_CALL.match(statements[-1]) or (len(statements) > 1 and CONSTANT.match(statements[-1] + ";"))):
        return "log"
    return None


def scan(root, path):
    """(line, kind, commented, name) of each such body in one file."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        text = f.read()
    code, comment_starts = blank(text)
    line_ends = [k for k, c in enumerate(text) if c == "\n"]
    found, stack = [], []
    for i, c in enumerate(code):
        if c == "{":
            stack.append(i)
            continue
        if c != "}" or not stack:
            continue
        o = stack.pop()
        kind = body_kind(code[o + 1:i])
        if kind is None:
            continue
        base = max(0, o - 600)
        before = code[base:o].rstrip()
        head = before[:QUALIFIERS.search(before).start()].rstrip()
        if not head.endswith(")"):
            continue
        p = open_paren(head, len(head) - 1)
        pre = head[:p].rstrip() if p >= 0 else ""
        named = re.search(r"(~?[A-Za-z_][\w:]*~?\w*)\s*$", pre)
        if p < 0 or pre.endswith("]") or not named:
            continue  # no parameter list, or a lambda
        name = named.group(1)
        last = name.split("::")[-1]
        lead = pre[:named.start()].rstrip()
        if last in NOT_FUNCTIONS or last in IDENTITY or lead.endswith(",") or (
                lead.endswith(":") and not lead.endswith("::")):
            continue  # a statement, an identity answer, or a member initialiser before a constructor's body
        start_line = text.rfind("\n", 0, base + named.start())
        above = text[max(0, start_line - 400):start_line].rstrip().split("\n")[-1].strip() if start_line > 0 else ""
        commented = (bisect.bisect_left(comment_starts, i) > bisect.bisect_right(comment_starts, o)
                     or above.startswith("//") or above.endswith("*/"))
        found.append((bisect.bisect_right(line_ends, o) + 1, kind, commented, name))
    return found


def source_files(root, folders):
    for folder in folders:
        for here, subdirs, files in os.walk(os.path.join(root, folder)):
            subdirs[:] = sorted(d for d in subdirs
                                if d != "tests" and d != "build" and not d.startswith(("build-", "build_")))
            for f in sorted(files):
                if f.endswith(SUFFIXES):
                    yield os.path.relpath(os.path.join(here, f), root)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--uncommented", action="store_true", help="only the bodies no comment explains")
    parser.add_argument("--summary", action="store_true", help="counts by kind and by top folder, after the list")
    parser.add_argument("folders", nargs="*", default=list(FOLDERS))
    args = parser.parse_args()
    counts = collections.Counter()
    for path in source_files(args.root, args.folders):
        for line, kind, commented, name in scan(args.root, path):
            counts[kind] += 1
            counts["commented" if commented else "uncommented"] += 1
            counts[path.split(os.sep)[0]] += 1
            if args.uncommented and commented:
                continue
            print(f"{path}:{line}: {kind} {'commented' if commented else '-'} {name}")
    if args.summary:
        print(", ".join(f"{key} {counts[key]}" for key in
                        ("empty", "constant", "log", "commented", "uncommented") + tuple(args.folders)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
