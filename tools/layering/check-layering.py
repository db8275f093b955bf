#!/usr/bin/env python3
"""Checks the tree's layering: every #include against the CMake dependencies of the file's target, and
every dependency between the project's targets against the module stack drawn in Runtime/README.md.

Usage: check-layering.py --root <source tree> --manifest <build>/layering/targets.txt
                         [--stack <file holding the module stack>] [--build <build folder>]

The manifest is written by cmake/VornaLayering.cmake at configure time. A file belongs to the targets that
list it as a source; any other file belongs to the targets whose sources share its folder (or the nearest
folder above that has some). An include is declared when the including file's target is the included
file's target or depends on it: directly, or through the public dependencies of what it depends on.
"""

import argparse
import os
import re
import sys

SOURCE_EXTENSIONS = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp")
COMPILED_EXTENSIONS = (".c", ".cc", ".cpp")
SCANNED_FOLDERS = ("Runtime", "Platform", "libzentu", "scripts", "Classes", "tools", "tests", "benchmarks")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LINK_ONLY = re.compile(r"^\$<LINK_ONLY:([^>]+)>$")
BUILD_INTERFACE = re.compile(r"^\$<BUILD_INTERFACE:([^>]+)>$")


class Target:
    def __init__(self, name, kind, source_dir):
        self.name = name
        self.kind = kind
        self.source_dir = source_dir
        self.sources = []
        self.links = []  # every declared dependency (public and private)
        self.usage_links = []  # the dependencies its users get (public and interface)
        self.include_dirs = []


def read_manifest(path):
    targets, aliases = {}, {}
    with open(path, encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.rstrip("\n").split("\t")
            key = fields[0]
            if key == "target":
                targets[fields[1]] = Target(fields[1], fields[2], os.path.realpath(fields[3]))
            elif key == "alias":
                aliases[fields[1]] = fields[2]
            elif fields[1] in targets:
                values = [value for value in fields[2:] if value]
                target = targets[fields[1]]
                if key in ("sources", "interface-sources"):
                    target.sources.extend(values)
                elif key == "link-libraries":
                    target.links.extend(values)
                elif key == "interface-link-libraries":
                    target.usage_links.extend(values)
                elif key == "include-directories":
                    target.include_dirs.extend(values)
    return targets, aliases


def read_unconfigured(path):
    """The folders whose targets this configuration leaves out (opt-in programs): their files have no
    owner to check against."""
    with open(path, encoding="utf-8") as manifest:
        return [os.path.realpath(fields[1]) for fields in (line.rstrip("\n").split("\t") for line in manifest)
                if fields[0] == "unconfigured" and len(fields) > 1]


def link_names(values, aliases, with_link_only):
    names = []
    for value in values:
        # Items CMake wraps in directory markers when a dependency is added from another folder.
        if value.startswith("::@"):
            continue
        match = LINK_ONLY.match(value)
        if match:
            if not with_link_only:
                continue
            value = match.group(1)
        if value.startswith("$<") or value.startswith("-"):
            continue
        names.append(aliases.get(value, value))
    return names


def parse_stack(path):
    """The first fenced block after a heading "Module stack": one line per level, highest first, each a
    list of folders; '#' starts a comment. A line "never: A -> B" forbids folders under A to use folders
    under B whatever their levels. Returns ({folder: level}, the lowest level being 0; [(A, B)])."""
    lines, forbidden, in_section, in_block = [], [], False, False
    with open(path, encoding="utf-8") as readme:
        for line in readme:
            stripped = line.strip()
            if not in_section:
                in_section = stripped.startswith("#") and "module stack" in stripped.lower()
                continue
            if stripped.startswith("```"):
                if in_block:
                    break
                in_block = True
                continue
            if in_block:
                words = stripped.split("#", 1)[0].split()
                if words[:1] == ["never:"] and len(words) == 4 and words[2] == "->":
                    forbidden.append((words[1].rstrip("/"), words[3].rstrip("/")))
                elif words:
                    lines.append(words)
    if not lines:
        sys.exit(f"{path}: no module stack (a fenced block under a 'Module stack' heading)")
    stack = {}
    for index, folders in enumerate(lines):
        for folder in folders:
            stack[folder.rstrip("/")] = len(lines) - 1 - index
    return stack, forbidden


class Checker:
    def __init__(self, root, build, targets, aliases, stack, forbidden=(), folders=SCANNED_FOLDERS, unconfigured=()):
        self.root = os.path.realpath(root)
        self.build = os.path.realpath(build) if build else None
        self.targets = targets
        self.aliases = aliases
        self.stack = stack
        self.forbidden = list(forbidden)
        self.folders = folders
        self.unconfigured = list(unconfigured)
        self.errors = []
        self.listed = {}  # file -> targets listing it as a source
        self.homes = {}  # folder -> targets with a source in it
        for target in targets.values():
            for source in target.sources:
                if source.startswith("$<"):
                    continue
                path = os.path.realpath(os.path.join(target.source_dir, source))
                self.listed.setdefault(path, set()).add(target.name)
                # Compiled sources make a folder the target's home; a header listed as a source (a service's
                # header-only target) claims only itself.
                if path.endswith(COMPILED_EXTENSIONS) and self.inside(path, self.root) and not self.in_build(path):
                    self.homes.setdefault(os.path.dirname(path), set()).add(target.name)
        self.reach = {}

    @staticmethod
    def inside(path, folder):
        return path == folder or path.startswith(folder + os.sep)

    def in_build(self, path):
        return self.build is not None and self.inside(path, self.build)

    def relative(self, path):
        return os.path.relpath(path, self.root)

    def project_target(self, name):
        target = self.targets.get(name)
        return target is not None and self.inside(target.source_dir, self.root)

    def owners(self, path):
        if path in self.listed:
            return self.listed[path], True
        folder = os.path.dirname(path)
        while self.inside(folder, self.root):
            if folder in self.homes:
                return self.homes[folder], False
            if folder == self.root:
                break
            folder = os.path.dirname(folder)
        return set(), False

    def reachable(self, name):
        """The targets whose headers `name` may include: itself, what it declares, and the public
        dependencies of those, transitively."""
        if name in self.reach:
            return self.reach[name]
        result = {name}
        pending = []
        if name in self.targets:
            # An interface target has no link step: what it declares is what its users get.
            target = self.targets[name]
            pending = link_names(target.usage_links if self.is_interface(name) else target.links, self.aliases, True)
        while pending:
            dependency = pending.pop()
            if dependency in result:
                continue
            result.add(dependency)
            if dependency in self.targets:
                pending.extend(link_names(self.targets[dependency].usage_links, self.aliases, False))
        self.reach[name] = result
        return result

    @staticmethod
    def under(entry, folder):
        return entry == folder or entry.startswith(folder + "/")

    def stack_entry(self, folder):
        relative = self.relative(folder)
        while True:
            if relative in self.stack:
                return relative
            if "/" not in relative:
                return None
            relative = relative.rsplit("/", 1)[0]

    def is_interface(self, name):
        return name in self.targets and self.targets[name].kind == "INTERFACE_LIBRARY"

    def declared(self, name):
        """What `name` declares it depends on: an interface target has no link step, so what its users get."""
        target = self.targets[name]
        return link_names(target.usage_links if self.is_interface(name) else target.links, self.aliases, True)

    def check_stack(self):
        # Every target of the tree has the level of its folder, a header-only target (a service's table)
        # included: a module includes and links only what the stack puts below it.
        entries = {}
        for name in sorted(self.targets):
            if not self.project_target(name):
                continue
            entry = self.stack_entry(self.targets[name].source_dir)
            if entry is None:
                self.errors.append(f"{name} ({self.relative(self.targets[name].source_dir)}) is not in the module stack")
            entries[name] = entry
        for name in sorted(entries):
            entry = entries[name]
            if entry is None:
                continue
            # Nothing links an executable, so its dependencies cannot make a cycle: it is held to the
            # `never:` lines only (and its includes to what it links).
            executable = self.targets[name].kind == "EXECUTABLE"
            folder = self.relative(self.targets[name].source_dir)
            for dependency in sorted(set(self.declared(name))):
                other = entries.get(dependency)
                if other is None:
                    continue
                other_folder = self.relative(self.targets[dependency].source_dir)
                for upper, lower in self.forbidden:
                    if self.under(folder, upper) and self.under(other_folder, lower):
                        self.errors.append(
                            f"{name} ({folder}) depends on {dependency} ({other_folder}): {upper} never uses {lower}")
                if not executable and other != entry and self.stack[other] >= self.stack[entry]:
                    where = "beside" if self.stack[other] == self.stack[entry] else "above"
                    self.errors.append(
                        f"{name} ({entry}) depends on {dependency} ({other}), which the module stack puts {where} it")

    def resolve(self, including, text, owners):
        candidates = [os.path.dirname(including), self.root]
        for owner in sorted(owners):
            for folder in self.targets[owner].include_dirs:
                match = BUILD_INTERFACE.match(folder)
                if match:
                    folder = match.group(1)
                if not folder.startswith("$<"):
                    candidates.append(folder)
        for folder in candidates:
            path = os.path.join(folder, text)
            if os.path.isfile(path):
                return os.path.realpath(path)
        return None

    def check_file(self, path):
        owners, listed = self.owners(path)
        if not owners:
            self.errors.append(f"{self.relative(path)}: belongs to no target")
            return
        with open(path, encoding="utf-8", errors="replace") as source:
            lines = source.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = self.resolve(path, match.group(1), owners)
            if included is None or not self.inside(included, self.root) and not self.in_build(included):
                continue
            if self.in_build(included) and included not in self.listed:
                continue
            # A `never:` line holds for includes too, whatever target declares the header.
            folder, included_folder = self.relative(os.path.dirname(path)), self.relative(os.path.dirname(included))
            crossed = [(upper, lower) for upper, lower in self.forbidden
                       if self.under(folder, upper) and self.under(included_folder, lower)]
            for upper, lower in crossed:
                self.errors.append(f"{self.relative(path)}:{number}: includes {match.group(1)}: {upper} never uses {lower}")
            if crossed:
                continue
            included_owners, _ = self.owners(included)
            if not included_owners:
                continue
            # A header of the including file's own folder is its module's own.
            if owners & included_owners or os.path.dirname(included) == os.path.dirname(path):
                continue
            allowed = [owner for owner in owners if self.reachable(owner) & included_owners]
            if (listed and len(allowed) == len(owners)) or (not listed and allowed):
                continue
            missing = sorted(owner for owner in owners if owner not in allowed)
            self.errors.append(
                f"{self.relative(path)}:{number}: includes {match.group(1)} ({', '.join(sorted(included_owners))}), "
                f"which {', '.join(missing)} does not depend on")

    def scanned_files(self):
        files = set()
        for folder in self.folders:
            for directory, subfolders, names in os.walk(os.path.join(self.root, folder)):
                subfolders[:] = [sub for sub in subfolders if not sub.startswith(".")]
                if self.in_build(os.path.realpath(directory)):
                    subfolders[:] = []
                    continue
                if any(self.inside(os.path.realpath(directory), folder) for folder in self.unconfigured):
                    subfolders[:] = []
                    continue
                for name in names:
                    if name.endswith(SOURCE_EXTENSIONS):
                        files.add(os.path.realpath(os.path.join(directory, name)))
        # Generated sources in the build folder, where they exist.
        for path in self.listed:
            if self.in_build(path) and path.endswith(SOURCE_EXTENSIONS) and os.path.isfile(path):
                files.add(path)
        return sorted(files)

    def run(self):
        self.check_stack()
        for path in self.scanned_files():
            self.check_file(path)
        return self.errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--stack")
    parser.add_argument("--build")
    arguments = parser.parse_args()
    targets, aliases = read_manifest(arguments.manifest)
    stack, forbidden = parse_stack(arguments.stack or os.path.join(arguments.root, "Runtime", "README.md"))
    build = arguments.build or os.path.dirname(os.path.dirname(os.path.realpath(arguments.manifest)))
    errors = Checker(arguments.root, build, targets, aliases, stack, forbidden,
                     unconfigured=read_unconfigured(arguments.manifest)).run()
    for error in errors:
        print(error)
    if errors:
        print(f"layering: {len(errors)} problem(s)")
        return 1
    print(f"layering: {len(targets)} targets, every include and dependency follows the module stack")
    return 0


if __name__ == "__main__":
    sys.exit(main())
