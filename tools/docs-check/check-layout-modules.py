#!/usr/bin/env python3
"""Checks that docs/layout.md names every module folder of the tree, as `Layer/Folder`.

A module folder is a folder holding a CMakeLists.txt or a README.md directly under Platform/, Runtime/,
libzentu/, scripts/ or tools/, or one level deeper under Platform/, Runtime/ or libzentu/
(Runtime/Mono/Bridge). A named folder that does not exist is reported too.

Usage: check-layout-modules.py [--root DIR] [--layout docs/layout.md]
"""
import argparse
import os
import re
import sys

LAYERS = ("Platform", "Runtime", "libzentu", "scripts", "tools")
DEEP_LAYERS = ("Platform", "Runtime", "libzentu")


def is_module(path):
    return os.path.isfile(os.path.join(path, "CMakeLists.txt")) or os.path.isfile(os.path.join(path, "README.md"))


def module_folders(root):
    found = set()
    for layer in LAYERS:
        top = os.path.join(root, layer)
        if not os.path.isdir(top):
            continue
        for name in sorted(os.listdir(top)):
            folder = os.path.join(top, name)
            if not os.path.isdir(folder):
                continue
            if is_module(folder):
                found.add(layer + "/" + name)
            if layer in DEEP_LAYERS:
                for sub in sorted(os.listdir(folder)):
                    if os.path.isdir(os.path.join(folder, sub)) and is_module(os.path.join(folder, sub)):
                        found.add(layer + "/" + name + "/" + sub)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--layout", default="docs/layout.md")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    with open(os.path.join(root, args.layout), encoding="utf-8") as f:
        text = f.read()
    named = set(re.findall(r"`((?:%s)/[A-Za-z0-9_/.-]+)`" % "|".join(LAYERS), text))
    named = {n.rstrip("/") for n in named if "." not in os.path.basename(n)}
    modules = module_folders(root)
    faults = ["%s: no line for the module folder %s" % (args.layout, m) for m in sorted(modules - named)]
    faults += ["%s: names %s, which is no folder" % (args.layout, n) for n in sorted(named)
               if not os.path.isdir(os.path.join(root, n))]
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("%s names all %d module folders" % (args.layout, len(modules)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
