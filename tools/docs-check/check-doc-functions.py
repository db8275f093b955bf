#!/usr/bin/env python3
"""Checks that every function a document names in backticks exists in the code.

A name is a backticked word that calls or scopes: `Name()`, `Class::Member`, or an identifier with an
underscore or a capital inside (`ShellRenderFrame`, `VornaEngine_Input_GetTouch_Int32`). `Class::Member`
exists when some source holds that text, or one source holds both the class name and `Member(`; any other
name when some source holds `Name(` (a call, a declaration or a definition), or declares it as a class,
struct, namespace, enum or macro. Backticked
texts in double quotes, environment variables (all capitals) and file names are not names.

Usage: check-doc-functions.py [--root DIR] DOCUMENT...   (exit 1 and one line per name not found)
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".mm", ".decl", ".inl")
TICK_RE = re.compile(r"`([^`\n]+)`")
NAME_RE = re.compile(r"^(?:[A-Za-z_][A-Za-z0-9_]*::)*[A-Za-z_][A-Za-z0-9_]*(?:\(\))?$")


def is_build_folder(name):
    return name == "build" or name.startswith("build-") or name.startswith("build_")


CALL_RE = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)\s*\(")
SCOPED_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_]*(?:::[A-Za-z_~][A-Za-z0-9_]*)+")
TYPE_RE = re.compile(r"\b(?:class|struct|namespace|enum|define)\s+([A-Za-z_][A-Za-z0-9_]*)")
WORD_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


class Index:
    """Per source file the names followed by `(` and its words; over all files the scoped names and types."""

    def __init__(self, texts):
        self.calls, self.words = [], []
        self.all_calls, self.scoped, self.types = set(), set(), set()
        for t in texts:
            calls = set(CALL_RE.findall(t))
            self.calls.append(calls)
            self.words.append(set(WORD_RE.findall(t)))
            self.all_calls |= calls
            self.scoped |= set(SCOPED_RE.findall(t))
            self.types |= set(TYPE_RE.findall(t))


def sources(root):
    texts = []
    for here, subdirs, files in os.walk(root):
        if os.path.samefile(here, root):
            subdirs[:] = [d for d in subdirs if d not in (".git", "tests") and not is_build_folder(d)]
        for f in files:
            if f.endswith(SOURCE_SUFFIXES):
                with open(os.path.join(here, f), encoding="utf-8", errors="replace") as s:
                    texts.append(s.read())
    return texts


def names_in(text):
    names = []
    for number, line in enumerate(text.splitlines(), 1):
        for match in TICK_RE.finditer(line):
            word = match.group(1).strip()
            if not NAME_RE.match(word) or re.match(r"^[A-Z0-9_]+$", word):
                continue
            bare = word[:-2] if word.endswith("()") else word
            last = bare.split("::")[-1]
            if "::" in bare or word.endswith("()") or "_" in last.strip("_") or re.search(r"[a-z][A-Z]", last):
                names.append((number, bare))
    return names


def exists(name, index):
    if "::" in name:
        if any(s == name or s.endswith("::" + name) for s in index.scoped if s.endswith(name)):
            return True
        owner, member = name.rsplit("::", 1)
        owner = owner.split("::")[-1]
        return any(member in calls and owner in words for calls, words in zip(index.calls, index.words))
    return name in index.all_calls or name in index.types


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("documents", nargs="+")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    index = Index(sources(root))
    missing = 0
    checked = 0
    for document in args.documents:
        with open(os.path.join(root, document), encoding="utf-8") as f:
            for number, name in names_in(f.read()):
                checked += 1
                if not exists(name, index):
                    print("%s:%d: no such function in the code: %s" % (document, number, name))
                    missing += 1
    if missing:
        return 1
    print("all %d function names found in the code" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
