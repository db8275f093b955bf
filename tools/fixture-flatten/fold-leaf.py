#!/usr/bin/env python3
"""Folds a leaf test fixture that only adds helpers into the fixture it derives from: the leaf's members move
to the end of its parent's body (in the same file, or in the header that defines the parent), and the leaf
becomes an alias of the parent, so its tests keep their suite name, their bodies and their assertions while
the chain loses a class. A leaf that sets up or tears down anything of its own (SetUp, TearDown,
SetUpTestSuite, TearDownTestSuite, a Register...Classes override, a constructor or destructor) is refused: its
set-up is not the parent's. So is a leaf that defines a member function of a name its parent or any class
above it defines: in the leaf's tests that name meant the leaf's, in the parent's tests the parent's, and one
class cannot keep both meanings apart.

Usage: fold-leaf.py --root TREE FILE LEAF [PARENT_FILE]
Prints what it moved; the build and the tests' list (--gtest_list_tests, before and after) are the check.
"""

import argparse
import importlib.util
import os
import re
import sys

# A member function defined at the class's own level (four spaces in), by its name.
MEMBER_FUNCTION = re.compile(r"^    (?=[A-Za-z_])(?!return\b|if\b|for\b|while\b|using\b)(?:static |virtual |inline |constexpr )*"
                             r"(?:template <[^>]*>\s*)?[\w:<>\*&, ]*?[\s\*&](\w+)\s*\(", re.M)
CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "tools", "fixtures",
                       "check-fixture-depth.py")


def checker():
    module_source = importlib.util.spec_from_file_location("check_fixture_depth", CHECKER)
    module = importlib.util.module_from_spec(module_source)
    module_source.loader.exec_module(module)
    return module


def functions_above(depth, tree, name, path, arguments=(), seen=None):
    """The member functions the class and every class above it define (a template's parameter followed to
    the class given for it)."""
    seen = set() if seen is None else seen
    found = tree.lookup(tree.classes, name, path)
    if found is None or name in seen or name in depth.GTEST_BASES:
        return set()
    seen.add(name)
    file, bases, params, _ = found
    span = class_span(tree.files[file], name)
    names = set(MEMBER_FUNCTION.findall(tree.files[file][span[1]:span[2]])) if span else set()
    for qualified, base, base_arguments in bases:
        lookup = file
        if base in params:
            index = params.index(base)
            if index >= len(arguments):
                continue
            qualified, base, base_arguments = depth.base_name(arguments[index])
            lookup = path
        names |= functions_above(depth, tree, base, lookup, base_arguments, seen)
    return names

REFUSED = re.compile(r"\b(SetUp|TearDown|SetUpTestSuite|TearDownTestSuite|SetUpTestCase|TearDownTestCase|"
                     r"Register\w*Classes|TestBody)\s*\(")


def class_span(text, name):
    """(start of the class head, index of its opening brace, index after its closing `};`, base clause)."""
    m = re.search(r"(?m)^[ \t]*(?:class|struct)\s+" + re.escape(name) + r"\s*(?:final\s*)?:\s*([^{;]*)\{", text)
    if not m:
        return None
    depth, i = 0, m.end() - 1
    while i < len(text):
        c = text[i]
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                end = text.index(";", i) + 1
                return m.start(), m.end() - 1, end, m.group(1)
        i += 1
    return None


def single_base(clause):
    bases = [b.strip() for b in clause.split(",") if b.strip()]
    if len(bases) != 1:
        return None
    return re.sub(r"\b(public|protected|private|virtual)\b", "", bases[0]).strip()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=".")
    parser.add_argument("file")
    parser.add_argument("leaf")
    parser.add_argument("parent_file", nargs="?")
    args = parser.parse_args(argv)
    path = os.path.join(args.root, args.file)
    text = open(path, encoding="utf-8").read()
    span = class_span(text, args.leaf)
    if span is None:
        sys.exit(f"{args.file}: no class {args.leaf} with a base")
    start, brace, end, clause = span
    parent = single_base(clause)
    if parent is None or "<" in parent:
        sys.exit(f"{args.leaf}: not a fixture on one plain base ({clause.strip()})")
    body = text[brace + 1:end - 2]
    if REFUSED.search(body) or re.search(r"\b" + re.escape(args.leaf) + r"\s*\(", body):
        sys.exit(f"{args.leaf}: has a set-up, tear-down, registration or constructor of its own; not folded")
    members = re.sub(r"^\s*(protected|public|private)\s*:\s*\n", "", body.strip("\n") + "\n", count=1)
    if re.search(r"^\s*(public|private)\s*:", members, re.M):
        sys.exit(f"{args.leaf}: changes access inside its body; fold it by hand")

    depth = checker()
    tree = depth.Tree(args.root, ["tests"])
    shared = set(MEMBER_FUNCTION.findall(depth.strip_comments_and_strings(members))) & functions_above(
        depth, tree, parent.split("::")[-1], os.path.relpath(path, args.root))
    if shared:
        sys.exit(f"{args.leaf}: defines {', '.join(sorted(shared))}, as {parent} or a class above it does; not folded")

    parent_path = os.path.join(args.root, args.parent_file) if args.parent_file else path
    parent_text = text if parent_path == path else open(parent_path, encoding="utf-8").read()
    pspan = class_span(parent_text, parent.split("::")[-1])
    if pspan is None:
        sys.exit(f"{parent}: not defined in {os.path.relpath(parent_path, args.root)}; name its file")
    _, _, pend, _ = pspan
    if parent_path == path and pend > start:
        sys.exit(f"{parent} is defined after {args.leaf}")
    indent_alias = re.match(r"[ \t]*", text[start:]).group(0)
    alias = f"{indent_alias}using {args.leaf} = {parent};"
    close = pend - 2  # the parent's `}` of `};`
    parent_body = parent_text[pspan[1]:close]
    labels = re.findall(r"^\s*(public|protected|private)\s*:", parent_body, re.M)
    access = "" if labels and labels[-1] == "protected" else "\nprotected:"
    insertion = access + "\n    // ---- for the " + args.leaf + " tests ----\n" + members.rstrip("\n") + "\n"
    if parent_path == path:
        new_text = text[:close] + insertion + text[close:start] + alias + text[end:]
    else:
        new_text = text[:start] + alias + text[end:]
        parent_text = parent_text[:close] + insertion + parent_text[close:]
        with open(parent_path, "w", encoding="utf-8") as f:
            f.write(parent_text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(new_text)
    print(f"{args.leaf}: {members.count(chr(10))} lines into {parent} ({os.path.relpath(parent_path, args.root)}); "
          f"{args.leaf} is now an alias")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
