#!/usr/bin/env python3
"""Finds class and struct names that two modules both define. The linker keeps one body per symbol name, so
two classes of one name let one module's calls land in the other's member functions (inline members are merged
silently; out-of-line ones are taken from whichever archive comes first).

Two reports, one line each:
- "<function>: defined in <target> and <target>": one function (a member, or a free function) has strong
  definitions in two libraries, so which body a call reaches depends on the order of the archives;
- "<name>: defined in <file> (<target>) and <file> (<target>)": a name that the libraries' symbols use (as a
  class of a member or as a type in a signature) is defined at namespace scope, outside anonymous namespaces,
  in the sources of two targets.

Inputs: the target manifest CMake writes (cmake/VornaLayering.cmake), the build folder holding the libraries and
`nm` (binutils or llvm-nm). Tests may hand the symbols over as text instead (--symbols: lines
"<target>\t<nm line>"). Python 3, standard library only.
Usage: check-shared-names.py --root <tree> --manifest <targets.txt> --build <build> [--symbols <file>]
"""

import argparse
import os
import re
import subprocess
import sys

LIBRARY_TYPES = ("STATIC_LIBRARY", "OBJECT_LIBRARY")
SOURCE_FOLDERS = ("Runtime", "Classes", "Platform", "libzentu", "scripts", "StandIns", "tools")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*(?:::[A-Za-z_][A-Za-z0-9_]*)*")


def read_manifest(path):
    """target -> (type, source folder)."""
    targets = {}
    with open(path, encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "target" and len(fields) >= 4:
                targets[fields[1]] = (fields[2], fields[3])
    return targets


class BuildFiles:
    """The archives and the object folders of a build folder, found in one walk of it."""

    def __init__(self, build):
        self.archives = {}
        self.objects = {}
        for folder, _, files in os.walk(build):
            for name in files:
                if name.endswith(".a"):
                    self.archives.setdefault(name, []).append(os.path.join(folder, name))
            # The objects of a folder belong to the nearest enclosing "<target>.dir" folder.
            owner = next((part for part in reversed(folder.split(os.sep)) if part.endswith(".dir")), None)
            if owner is not None:
                self.objects.setdefault(owner, []).extend(os.path.join(folder, name) for name in files if name.endswith(".o"))

    def library_files(self, target, kind):
        """The archive or the object files of a library target."""
        if kind == "STATIC_LIBRARY":
            return list(self.archives.get("lib%s.a" % target, []))
        if kind == "OBJECT_LIBRARY":
            return list(self.objects.get(target + ".dir", []))
        return []


def nm_lines(paths):
    tool = "nm"
    result = subprocess.run([tool, "-C", "--defined-only"] + paths, capture_output=True, text=True)
    if result.returncode != 0 and not result.stdout:
        raise SystemExit("check-shared-names: nm failed: " + result.stderr.strip())
    return result.stdout.splitlines()


def strip_templates(text):
    """The text with every <...> group removed (its nesting counted)."""
    out, depth = [], 0
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">" and depth > 0:
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def split_symbol(name):
    """(qualified function name, parameter text) of a demangled function symbol, or None."""
    if "(anonymous namespace)" in name or "{lambda" in name or name.startswith(("vtable", "typeinfo", "VTT",
                                                                                 "guard variable", "non-virtual",
                                                                                 "virtual thunk", "construction")):
        return None
    plain = strip_templates(name)
    open_at = plain.find("(")
    if open_at <= 0:
        return None
    head = plain[:open_at].strip()
    # A return type before the name ("Object* ProduceObject(...)"): the name is the last word.
    head = head.split(" ")[-1].lstrip("*&")
    if "operator" in head:
        head = head[: head.find("operator")].rstrip(":")
        head = head + "::operator" if head else ""
    return head, plain[open_at:]


def is_library_own(name):
    return not name.startswith(("std::", "__", "testing::", "zentu::test", "benchmark::"))


def scan_symbols(lines_by_target):
    """(strong code symbols: symbol -> targets, names used: set of names)."""
    strong = {}
    used = set()
    for target, lines in lines_by_target.items():
        for line in lines:
            parts = line.split(None, 2)
            if len(parts) != 3 or parts[1] not in ("T", "W"):
                continue
            split = split_symbol(parts[2])
            if split is None:
                continue
            function, parameters = split
            if parts[1] == "T" and is_library_own(function):
                strong.setdefault(parts[2], set()).add(target)
            if "::" in function and is_library_own(function):
                used.add(function.rsplit("::", 1)[0])
            for word in IDENTIFIER.findall(parameters):
                if word not in ("const", "volatile", "unsigned", "signed", "long", "short", "char", "int"):
                    used.add(word)
    return strong, used


COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
CLASS_HEAD = re.compile(r"(?:^|[\s;])(class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:alignas\s*\([^)]*\)\s*)?"
                        r"([A-Za-z_]\w*)\s*(?:final\s*)?(?::(?!:)[^{]*)?$", re.S)
NAMESPACE_HEAD = re.compile(r"(?:^|[\s;])(?:inline\s+)?namespace\s*([A-Za-z_][\w:]*)?\s*$")


def blank(match):
    text = match.group(0)
    return re.sub(r"[^\n]", " ", text) if text.startswith(("//", "/*")) else '""'


def class_definitions(text):
    """(qualified name, line) of each class defined at namespace scope outside anonymous namespaces; classes
    nested in such classes count with their enclosing names."""
    text = COMMENT_OR_TEXT.sub(blank, text)
    text = "\n".join("" if line.lstrip().startswith("#") else line for line in text.split("\n"))
    found = []
    scopes = []  # (kind, name): kind is "ns", "anon", "class" or "block"
    head_start = 0
    for at, ch in enumerate(text):
        if ch in ";}":
            if ch == "}" and scopes:
                scopes.pop()
            head_start = at + 1
        elif ch == "{":
            head = strip_templates(text[head_start:at]).strip()
            head_start = at + 1
            named = NAMESPACE_HEAD.search(head)
            if named:
                scopes.append(("ns", named.group(1)) if named.group(1) else ("anon", None))
                continue
            if head.startswith("extern") and head.endswith('""'):
                scopes.append(("ns", None))  # extern "C" { ... } adds no scope
                continue
            definition = CLASS_HEAD.search(head)
            if definition and "enum" not in head.split() and "(" not in head and "=" not in head:
                name = definition.group(2)
                visible = all(kind in ("ns", "class") for kind, _ in scopes)
                if visible:
                    path = [n for kind, n in scopes if n]
                    line = text.count("\n", 0, text.rfind(name, 0, at)) + 1
                    found.append(("::".join(path + [name]), line))
                scopes.append(("class", name))
                continue
            scopes.append(("block", None))
    return found


def owning_target(path, folders):
    """The target whose source folder is the nearest above `path`."""
    best, best_length = None, -1
    for target, folder in folders.items():
        prefix = folder.rstrip("/") + "/"
        if path.startswith(prefix) and len(prefix) > best_length:
            best, best_length = target, len(prefix)
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--symbols")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    targets = read_manifest(args.manifest)
    libraries = {name: folder for name, (kind, folder) in targets.items() if kind in LIBRARY_TYPES}

    lines_by_target = {}
    if args.symbols:
        with open(args.symbols, encoding="utf-8") as symbols:
            for entry in symbols:
                target, _, line = entry.rstrip("\n").partition("\t")
                lines_by_target.setdefault(target, []).append(line)
    else:
        build_files = BuildFiles(args.build)
        for name in sorted(libraries):
            # Test support, fuzz harnesses and the managed programs (each its own executable, so their generated
            # instances repeat from one to the next) are not linked together as the modules are.
            folder = os.path.relpath(libraries[name], root)
            if name.startswith(("vorna_test", "vorna_fuzz")) or folder.split(os.sep)[0] in ("scripts", "tests"):
                continue
            files = build_files.library_files(name, targets[name][0])
            if files:
                lines_by_target[name] = nm_lines(files)

    strong, used = scan_symbols(lines_by_target)
    problems = []
    for symbol in sorted(strong):
        if len(strong[symbol]) > 1:
            problems.append("%s: defined in %s" % (symbol, " and ".join(sorted(strong[symbol]))))

    build = os.path.realpath(args.build)
    definitions = {}
    for top in SOURCE_FOLDERS:
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            if os.path.realpath(folder).startswith(build):
                subfolders[:] = []
                continue
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    text = source.read()
                for qualified, line in class_definitions(text):
                    if qualified in used:
                        definitions.setdefault(qualified, []).append((os.path.relpath(path, root), line, path))
    for qualified in sorted(definitions):
        sites = definitions[qualified]
        owners = {}
        for relative, line, path in sites:
            owners.setdefault(owning_target(path, libraries) or owning_target(path, {
                name: folder for name, (_, folder) in targets.items()}) or "no target", []).append(
                "%s:%d" % (relative, line))
        if len(owners) > 1:
            problems.append("%s: defined in %s" % (qualified, " and ".join(
                "%s (%s)" % (owners[t][0], t) for t in sorted(owners))))

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
