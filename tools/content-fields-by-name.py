#!/usr/bin/env python3
"""Rewrites script components written value by value ("field" lines) as named values ("layout" and "set" lines).

A component written by `field` lines lists its class's serialized fields by position, so it reads wrong once the
class's fields change order. This tool takes each such component of the named classes (or of every class whose
fields differ between two layouts files), reads its values by the layout of content/script-layouts.txt as it
stands, and writes them as `layout <class>` and one `set <field> <value>` line a field whose value differs from
the layout's (a new component's); the builder writes the fields from the layout then, in whatever order the
class has. Run it with the layouts file of the order the lines were written in, before the class changes.

  tools/content-fields-by-name.py [--content content] [--dry-run] Game.Widget-derived class names...
  tools/content-fields-by-name.py --changed OLD-LAYOUTS NEW-LAYOUTS   (every class whose layout differs)

A component the tool cannot read (a template argument where a count or a kind stands, a value kind it does not
know, values left over) is named and the tool fails without writing anything; so does one of a named class whose
script it cannot tell.
"""
import argparse
import os
import re
import sys


def read_layouts(path):
    layouts = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for raw in f.read().split("\n"):
            if raw.startswith("class "):
                current = layouts.setdefault(raw[6:], [])
            elif raw.startswith("  ") and current is not None:
                rest = raw[2:]
                parts = rest.split(" ", 2)
                kind, name = parts[0], parts[1]
                value = parts[2] if len(parts) > 2 else ""
                current.append((kind, name, value))
    return layouts


# The number of stored values one `field` line of a kind gives (a float group counts as one line).
SCALAR_KINDS = {"bool", "int", "float", "object", "string", "color", "vector2", "vector3", "vector4", "rect"}


def split_field(rest):
    """A `field` line's value: its kind and the rest ('' when none)."""
    kind, _, value = rest.partition(" ")
    return kind, value


class Unreadable(Exception):
    pass


def named_values(layout, lines):
    """The component's values by field name, read from its `field` lines (kind, value) by the layout."""
    at = 0
    out = []

    def take(kind):
        nonlocal at
        if at >= len(lines):
            raise Unreadable("its values end before the field of kind " + kind)
        k, v = lines[at]
        if k != kind:
            raise Unreadable("a value of kind %s where the layout has %s" % (k, kind))
        at += 1
        return v

    for kind, name, default in layout:
        if kind == "matrix":
            numbers = [take("float") for _ in range(16)]
            out.append((kind, name, " ".join(numbers), default))
        elif kind.startswith("list-"):
            element = kind[5:]
            count_text = take("list")
            if not re.fullmatch(r"\d+", count_text):
                raise Unreadable("a list count that is not a number: " + count_text)
            count = int(count_text)
            if element not in SCALAR_KINDS:
                raise Unreadable("a list of " + element)
            elements = [take(element) for _ in range(count)]
            if element == "object" and count == 1:
                # A single reference is set by its local id alone (the count form needs a " ; ").
                if " " in elements[0].strip():
                    raise Unreadable("a list of one reference to another file")
                value = elements[0].strip()
            else:
                value = str(count) + ("" if count == 0 else " " + " ; ".join(elements))
            out.append((kind, name, value, default))
        elif kind in SCALAR_KINDS:
            out.append((kind, name, take(kind), default))
        else:
            raise Unreadable("a field of kind " + kind)
    if at != len(lines):
        raise Unreadable("%d values more than its class's fields" % (len(lines) - at))
    return out


def canonical(kind, value):
    """A value's text for comparing with the layout's: numbers as numbers, a list's count form."""
    words = value.split()
    try:
        if kind in ("int", "float", "bool", "color", "vector2", "vector3", "vector4", "rect", "matrix"):
            return tuple(float(w) for w in words)
    except ValueError:
        return value
    if kind == "object":
        return "none" if value in ("", "none") else value
    return value


class Source:
    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as f:
            self.lines = f.read().split("\n")


def script_classes(sources):
    """Script ids to class names, from every MonoScript object (an id of two classes maps to None)."""
    found = {}

    def note(current):
        if current is not None and current[1] is not None:
            name = (current[2] + "." if current[2] else "") + current[1]
            found.setdefault(current[0], set()).add(name)

    for src in sources:
        current = None
        for raw in src.lines:
            words = raw.split()
            if not words:
                continue
            if words[0] in ("object", "file", "template", "end", "use", "include"):
                note(current)
                current = None
                if words[0] == "object" and len(words) >= 3 and words[2] == "MonoScript":
                    current = [words[1], None, None]
                continue
            if current is None:
                continue
            if words[0] == "className" and len(words) > 1:
                current[1] = words[1]
            elif words[0] == "namespace" and len(words) > 1:
                current[2] = words[1]
        note(current)
    return found


def objects_of(src, failures, where):
    """The MonoBehaviour object blocks: their first line, script id, field line indexes and whether they have
    layout lines. Field lines no object line of the same text leads to (after an include or a use) are failures."""
    blocks = []
    start = None
    for i, raw in enumerate(src.lines + ["object"]):
        words = raw.split()
        if not words:
            continue
        if words[0] in ("object", "file", "template", "end", "use", "include") and start is not None:
            blocks.append(start)
            start = None
        if words[0] == "object":
            start = {"first": i, "script": None, "fields": [], "layout": False, "mono": len(words) >= 3 and words[2] == "MonoBehaviour"}
        elif start is None:
            if words[0] == "field":
                failures.append("%s line %d: a field line after an include or a use" % (where, i + 1))
        else:
            if words[0] == "script":
                start["script"] = words[1] if len(words) > 1 else None
            elif words[0] == "field":
                start["fields"].append(i)
            elif words[0] in ("layout", "set"):
                start["layout"] = True
    return [b for b in blocks if b["mono"]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    parser.add_argument("--changed", nargs=2, metavar=("OLD", "NEW"))
    parser.add_argument("--dry-run", action="store_true")
    parser.add_argument("classes", nargs="*")
    args = parser.parse_args()
    content = os.path.normpath(args.content)
    layouts = read_layouts(os.path.join(content, "script-layouts.txt"))
    classes = set(args.classes)
    if args.changed:
        old, new = read_layouts(args.changed[0]), read_layouts(args.changed[1])
        classes |= {c for c in old if old[c] != new.get(c)}
    missing = [c for c in classes if c not in layouts]
    if missing:
        sys.exit("not in script-layouts.txt: " + ", ".join(sorted(missing)))
    sources = []
    for root, _, files in os.walk(content):
        for name in sorted(files):
            if name.endswith(".txt") and name != "script-layouts.txt":
                sources.append(Source(os.path.join(root, name)))
    ids = script_classes(sources)
    failures = []
    changed = {}
    converted = 0
    for src in sources:
        edits = []
        for block in objects_of(src, failures, os.path.relpath(src.path, content)):
            if not block["fields"]:
                continue
            where = "%s line %d" % (os.path.relpath(src.path, content), block["first"] + 1)
            candidates = ids.get(block["script"], set()) if block["script"] else set()
            if len(candidates) != 1:
                # Whose class cannot be told for sure: a failure where it may be one of the classes.
                if not candidates or candidates & classes:
                    failures.append(where + ": cannot tell the class of a component written by field lines (script %s)"
                                    % block["script"])
                continue
            klass = next(iter(candidates))
            if klass not in classes:
                continue
            if block["layout"]:
                failures.append(where + ": both field and layout lines")
                continue
            indexes = block["fields"]
            lines = [split_field(src.lines[i].strip()[len("field "):]) for i in indexes]
            if any("{" in k or "{" in v and k == "list" for k, v in lines):
                failures.append(where + ": a template argument stands for a kind or a count")
                continue
            try:
                values = named_values(layouts[klass], lines)
            except Unreadable as e:
                failures.append("%s: the %s component: %s" % (where, klass, e))
                continue
            indent = re.match(r"\s*", src.lines[indexes[0]]).group(0)
            written = [indent + "layout " + klass]
            for kind, name, value, default in values:
                if canonical(kind, value) != canonical(kind, default):
                    written.append(indent + "set " + name + (" " + value if value != "" else ""))
            edits.append((indexes, written))
            converted += 1
        if edits:
            changed[src] = edits
    if failures:
        sys.exit("\n".join(failures))
    for src, edits in changed.items():
        drop = set()
        put = {}
        for indexes, written in edits:
            drop |= set(indexes)
            put[indexes[0]] = written
        out = []
        for i, line in enumerate(src.lines):
            if i in put:
                out.extend(put[i])
            if i not in drop:
                out.append(line)
        if not args.dry_run:
            with open(src.path, "w", encoding="utf-8") as f:
                f.write("\n".join(out))
        print("%s: %d components" % (os.path.relpath(src.path, content), len(edits)))
    print("%d components written by name" % converted)


if __name__ == "__main__":
    main()
