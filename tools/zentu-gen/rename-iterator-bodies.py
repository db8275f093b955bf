#!/usr/bin/env python3
"""Renames the C++ names of iterator classes numbered by position to the names the generator gives them now.

An iterator method's nested class used to be "<Walk>c__Iterator<n>", n counting the iterators of its class
in declaration order, so its C++ names (`Game_Hero_U3CWalkU3Ec_Iterator3_MoveNext`, `..._t`,
`kType_..._Iterator3`) changed whenever an iterator was declared ahead of it. The generator now names the
class after its method ("<Walk>c__Iterator"; overloads with parameters add them). This tool reads the
generator's body lists (Bodies.gen.txt: "<C++ name> <managed type>::<method>", one iterator's MoveNext per
iterator class, each class's iterators in declaration order), works out the old positional name of every
iterator class from that order, and rewrites the old names in the given source folders.

Run it again after merging branches written against the old names; a tree without old names is left as it
is. The body lists come from the generator's step alone, so they can be made while the sources do not
compile yet. From the source root:

    ninja -C build scripts/zentu-gen/zentu_vorna_player/Bodies.gen.txt \\
        tests/libzentu/fixtures/zentu-gen/zentu_fixture_assembly/Bodies.gen.txt \\
        tests/Runtime/Mono/fixtures/zentu-gen/vorna_mono_fixture_assembly/Bodies.gen.txt \\
        tests/scripts/ui/fixtures/zentu-gen/vorna_ui_fixture_program/Bodies.gen.txt
    python3 tools/zentu-gen/rename-iterator-bodies.py [--bodies LIST FOLDER] ... [--check]

Each --bodies pair gives a body list and the folder (or file) whose sources are written against it; without
any, the player's list and scripts/ and the test fixtures' lists and folders are used. --check writes
nothing and exits 1 when some file still holds an old name. Python 3, standard library only.
"""

import argparse
import os
import re
import sys

SOURCE_EXTENSIONS = (".h", ".hpp", ".inl", ".cpp", ".cc")
ITERATOR_BODY = re.compile(r"^(\S+)_MoveNext (\S+)[/.]<([^>]+)>c__Iterator[^:]*::MoveNext$")
MARK = "U3Ec_Iterator"
# The generator's names that begin with a type's C++ name after a prefix of their own.
GENERATED_PREFIXES = ("kTypeDef", "kType", "kField", "kMethod", "kToken", "kSlot", "kInterfaceOffset", "Statics",
                      "IsInst", "Cast", "CallVirtual", "CallInterface", "Call", "New")

DEFAULT_PAIRS = (
    ("build/scripts/zentu-gen/zentu_vorna_player/Bodies.gen.txt", "scripts"),
    ("build/tests/libzentu/fixtures/zentu-gen/zentu_fixture_assembly/Bodies.gen.txt", "tests/libzentu"),
    ("build/tests/Runtime/Mono/fixtures/zentu-gen/vorna_mono_fixture_assembly/Bodies.gen.txt", "tests/Runtime/Mono"),
    ("build/tests/scripts/ui/fixtures/zentu-gen/vorna_ui_fixture_program/Bodies.gen.txt", "tests/scripts/ui"),
)


def read_renames(bodies_path):
    """The old positional C++ name of each iterator class in the list, with its current one."""
    renames = {}
    count = {}
    with open(bodies_path, encoding="utf-8") as bodies:
        for line in bodies:
            match = ITERATOR_BODY.match(line.strip())
            if not match:
                continue
            type_cpp, owner = match.group(1), match.group(2)
            mark = type_cpp.rfind(MARK)
            if mark < 0:
                continue
            position = count.get(owner, 0)
            count[owner] = position + 1
            old = type_cpp[: mark + len(MARK)] + str(position)
            if old != type_cpp:
                renames[old] = type_cpp
    return renames


def rename_pattern(renames):
    # An old name starts an identifier, alone or after one of the generator's prefixes, and ends where its
    # number ends: Iterator1 is not the head of Iterator12.
    names = sorted(renames, key=len, reverse=True)
    return re.compile(r"(?<![A-Za-z0-9_])((?:" + "|".join(GENERATED_PREFIXES) + r")_)?(" +
                      "|".join(map(re.escape, names)) + r")(?![0-9])")


# A macro that pastes the owner's name (`Game_MinorEnemyType##n##_U3CKindAttackU3Ec_Iterator0_MoveNext`) holds
# the tail after the owner; it is renamed when every class with that old tail gets the same new one.
PASTED_TAIL = re.compile(r"(##\s*)(_U3C[A-Za-z0-9_]*?U3Ec_Iterator[0-9]+)(?![0-9])")


def tail_renames(renames):
    tails = {}
    for old, new in renames.items():
        cut = old.rfind("_U3C")
        owner = old[:cut]
        if new.startswith(owner):
            tails.setdefault(old[cut:], set()).add(new[cut:])
    return {old: next(iter(new)) for old, new in tails.items() if len(new) == 1}


def source_files(path):
    if os.path.isfile(path):
        yield path
        return
    for folder, subfolders, files in os.walk(path):
        subfolders.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.join(folder, name)


def rewrite(path, pattern, renames, tails, check):
    with open(path, encoding="utf-8", newline="") as source:
        text = source.read()
    changed, count = pattern.subn(lambda m: (m.group(1) or "") + renames[m.group(2)], text)
    unknown = set()

    def pasted(match):
        nonlocal count
        if match.group(2) not in tails:
            unknown.add(match.group(2))
            return match.group(0)
        count += 1
        return match.group(1) + tails[match.group(2)]

    changed = PASTED_TAIL.sub(pasted, changed)
    for tail in sorted(unknown):
        print(f"{path}: a pasted name ends in {tail}, which the classes of that tail do not rename alike: "
              "rename it by hand", file=sys.stderr)
    if count and not check:
        with open(path, "w", encoding="utf-8", newline="") as source:
            source.write(changed)
    return count, len(unknown)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bodies", nargs=2, action="append", metavar=("LIST", "FOLDER"),
                        help="a Bodies.gen.txt and the folder whose sources use its names")
    parser.add_argument("--root", default=".", help="the source root the default paths start from")
    parser.add_argument("--check", action="store_true", help="report old names, write nothing")
    args = parser.parse_args()
    pairs = args.bodies or [(os.path.join(args.root, b), os.path.join(args.root, f)) for b, f in DEFAULT_PAIRS]
    total_names = total_files = unresolved = 0
    for bodies, folder in pairs:
        if not os.path.isfile(bodies):
            print(f"rename-iterator-bodies: {bodies}: no such body list (build the program's generated sources)",
                  file=sys.stderr)
            return 2
        renames = read_renames(bodies)
        if not renames:
            continue
        pattern, tails = rename_pattern(renames), tail_renames(renames)
        for path in source_files(folder):
            count, left = rewrite(path, pattern, renames, tails, args.check)
            unresolved += left
            if count:
                total_names += count
                total_files += 1
                print(f"{path}: {count} old iterator name(s)" + ("" if args.check else " renamed"))
    verb = "found" if args.check else "renamed"
    print(f"rename-iterator-bodies: {total_names} name(s) {verb} in {total_files} file(s)")
    return 1 if unresolved or (args.check and total_names) else 0


if __name__ == "__main__":
    sys.exit(main())
