#!/usr/bin/env python3
"""Checks that every path and backticked file name the tree's Markdown documents give names something.

A reference is
  - a path: a word with a slash whose first part is a folder of the tree's top (Runtime/, scripts/, ...)
    or of the document's own folder or one above it; it must name a file or folder (a `*` is a glob);
  - a file name in backticks: `Name.ext` with one of the source extensions below; some file of the tree
    must carry that name.
Examples and outputs are not checked, by one rule: a reference holding a placeholder (`<...>`, `${...}`,
`{a,b}`, `...`, `NN`; `<gc.h>` is a system header, `<bundle>/Info.txt` a file of the installed bundle) is a
pattern; one under a build folder (build/, build-*/), a generated `*.gen.*` name, one on a line that says
it is written into the build folder (or the generated folder), or in a fenced block after `cd build...`,
is a build output; one on a line that says "e.g." or "for example" is an example.

Usage: check-doc-paths.py [--root DIR]   (exit 1 and one line per stale reference)
"""
import argparse
import fnmatch
import os
import re
import sys

EXTENSIONS = ("h", "hpp", "cpp", "c", "mm", "m", "decl", "md", "txt", "py", "cmake", "sh", "json",
              "glsl", "vert", "frag", "metal", "shader", "yml", "yaml", "toml", "ini", "csv", "png", "tsv")
SKIPPED_TOP = {".git"}
PATH_RE = re.compile(r"(?<![\w./@:~-])((?:[A-Za-z0-9_.*-]+/)+[A-Za-z0-9_.*-]*)")
TICK_RE = re.compile(r"`([^`\n]+)`")
FILE_RE = re.compile(r"^[A-Za-z0-9_.*-]+\.(?:%s)$" % "|".join(EXTENSIONS))
# Generated outputs (zentu-gen's *.gen.cpp, the char tables' data) live in the build folder.
GENERATED_RE = re.compile(r"\.gen\.|\.natives\.")
PAIR_RE = re.compile(r"([A-Za-z0-9_/.-]*?[A-Za-z0-9_-])(\.[a-z]+)/(\.[a-z]+)\b")
PLACEHOLDER_RE = re.compile(r"<[^>]*>|\$\{|\{[^}]*,|\.\.\.|NN")
BUILD_LINE_RE = re.compile(r"\bbuild(?:'s)? (?:folder|tree|generated folder)|\bgenerated folder\b|\binto the build\b")
EXAMPLE_LINE_RE = re.compile(r"\be\.g\.|\bfor example\b", re.IGNORECASE)


def is_build_folder(name):
    return name == "build" or name.startswith("build-") or name.startswith("build_")


def walk_tree(root):
    files, dirs, names = set(), set(), set()
    for here, subdirs, filenames in os.walk(root):
        rel = os.path.relpath(here, root)
        if rel == ".":
            subdirs[:] = [d for d in subdirs if d not in SKIPPED_TOP and not is_build_folder(d)]
            rel = ""
        subdirs[:] = [d for d in subdirs if d != "__pycache__"]
        for d in subdirs:
            dirs.add(os.path.join(rel, d))
        for f in filenames:
            files.add(os.path.join(rel, f))
            names.add(f)
    return files, dirs, names


def markdown_files(files):
    return sorted(f for f in files if f.endswith(".md"))


def names_stem(path, files):
    """`Runtime/Core/Log` names the pair Log.h and Log.cpp."""
    path = os.path.normpath(path)
    return any(f.startswith(path + ".") and "/" not in f[len(path):] for f in files)


def exists(path, files, dirs):
    path = os.path.normpath(path).rstrip("/")
    if "*" in path:
        return any(fnmatch.fnmatchcase(f, path) for f in files) or any(fnmatch.fnmatchcase(d, path) for d in dirs)
    return path in files or path in dirs


def bases_for(doc):
    """The folders a relative path in `doc` may start from: the document's own and the top."""
    here = os.path.dirname(doc)
    return [here, ""] if here else [""]


def check_document(doc, text, files, dirs, names):
    stale = []
    in_fence = False
    fence_in_build = False
    bases = bases_for(doc)
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("```"):
            in_fence = not in_fence
            fence_in_build = False
        if in_fence and re.match(r"\s*cd (?:\S*/)?build", line):
            fence_in_build = True  # the commands below run in a build folder: their paths are outputs
        example_line = bool(EXAMPLE_LINE_RE.search(line) or BUILD_LINE_RE.search(line)) or fence_in_build
        line = PAIR_RE.sub(r"\1\2 \1\3", line)  # Name.h/.cpp: both files
        seen = set()
        for match in PATH_RE.finditer(line):
            ref = match.group(1).rstrip(".")
            shown = ref.rstrip("/")
            if ref in seen or "//" in ref:
                continue
            seen.add(ref)
            end = match.start(1) + len(ref)
            if end < len(line) and line[end] in "<{$":
                continue  # the path goes on in a placeholder
            start = match.start(1)
            if start > 0 and line[start - 1] in "<{$":
                continue
            parts = [p for p in ref.split("/") if p]
            if not parts or parts[0] in (".", "..") and len(parts) == 1:
                continue
            if is_build_folder(parts[0]) or PLACEHOLDER_RE.search(line[max(0, start - 1):end + 1]):
                continue
            if GENERATED_RE.search(ref):
                continue
            # A path from the top is checked whole; one from the document's folder when it names a file.
            candidates = [b for b in bases if (not b or FILE_RE.match(parts[-1]))
                          and os.path.join(b, parts[0]) in dirs]
            if not candidates:
                continue  # not a path of this tree (a/b in prose, a URL part, a system path)
            if any(exists(os.path.join(b, ref), files, dirs) or names_stem(os.path.join(b, ref), files)
                   for b in candidates):
                continue
            if example_line:
                continue
            stale.append((number, shown))
        for word in (w for m in TICK_RE.finditer(line) for w in m.group(1).split()):
            if GENERATED_RE.search(word):
                continue
            if "/" in word or word in seen or not FILE_RE.match(word):
                continue
            seen.add(word)
            if "*" in word or word in names:  # a bare `*Name.h` is a pattern
                continue
            if example_line:
                continue
            stale.append((number, word))
    return stale


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    files, dirs, names = walk_tree(root)
    failures = 0
    for doc in markdown_files(files):
        with open(os.path.join(root, doc), encoding="utf-8") as f:
            text = f.read()
        for number, ref in check_document(doc, text, files, dirs, names):
            print("%s:%d: names nothing: %s" % (doc, number, ref))
            failures += 1
    if failures:
        print("%d stale references" % failures)
        return 1
    print("every path and file name in %d documents names something" % len(markdown_files(files)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
