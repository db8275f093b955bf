#!/usr/bin/env python3
"""Prints what is not built yet, read from the code: the script members declared `pending` in the .decl
files (zentu-gen writes their bodies, which raise "<Class>.<Member> is not built yet"), the stand-in
targets (`vorna_stand_in`, StandIns/) with the executables and tests that link them (`vorna_link_stand_ins`,
`vorna_test(... STANDINS ...)`), and the comments and documents that say a piece is not built ("not built",
"not yet:", "not yet built", "stand-in"), with their places.

Usage:
  not-built.py [--root DIR]                 print the list (Markdown, the README section's body)
  not-built.py --write README.md            replace the body of the file's "What is not there yet" section
  not-built.py --check README.md            exit 1 when that body differs from the list
"""
import argparse
import os
import re
import sys

SECTION = "## What is not there yet"
BEGIN = "<!-- not-built: begin (written by tools/not-built/not-built.py --write; a test compares it) -->"
END = "<!-- not-built: end -->"
SKIPPED = {".git"}
DECL_SKIPPED = {"tests"}  # tests/ holds the generator's own fixtures, which declare pending members on purpose


def is_build_folder(name):
    return name == "build" or name.startswith("build-") or name.startswith("build_")


def tree_files(root, suffixes, names=(), skipped=()):
    for here, subdirs, files in os.walk(root):
        if os.path.samefile(here, root):
            subdirs[:] = [d for d in subdirs if d not in SKIPPED and d not in skipped and not is_build_folder(d)]
        subdirs.sort()
        for f in sorted(files):
            if f.endswith(suffixes) or f in names:
                yield os.path.relpath(os.path.join(here, f), root)


# --- comments and documents ------------------------------------------------------------------------------

# Where the words name the list's own machinery, not a piece: this tool, the stand-in targets' folder and page,
# the CMake functions that make and link them, and the generator whose pending bodies raise "... is not built
# yet" (listed above as pending members). tests/ holds fixtures and test aids.
STATEMENT_SKIPPED = ("tools/not-built/", "docs/stand-ins.md", "StandIns/", "cmake/VornaModule.cmake",
                     "tools/zentu-gen/", "tests/")
STATEMENT_FOLDERS = ("Runtime", "Classes", "Platform", "scripts", "libzentu", "tools", "content", "docs", "cmake",
                     "benchmarks", "StandIns")
C_LIKE = (".cpp", ".h", ".decl", ".mm", ".glsl", ".shader")
HASH_LIKE = (".cmake", ".txt", ".sh")
PHRASES = re.compile(r"\bnot built\b(?!\s+(?:with|in)\b)"
                     r"|\bnot yet\b(?=\s*:|\s+(?:built|implemented|traced|supported|wired)\b)"
                     r"|\bstand-ins?\b(?!\.md)", re.IGNORECASE)
QUOTED = re.compile(r'"[^"\n]*"|“[^”\n]*”')
C_COMMENT_RE = re.compile(r'//[^\n]*|/\*.*?\*/|@?"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)


def comment_lines(path, text):
    """(line number, text) of the prose a reader takes as the code's own statements: comments of C-like and
    hash-commented files, every line of Markdown and Python files (docstrings and comments)."""
    if path.endswith(C_LIKE):
        for match in C_COMMENT_RE.finditer(text):
            token = match.group(0)
            if not token.startswith(("//", "/*")):
                continue
            first = text.count("\n", 0, match.start()) + 1
            for i, line in enumerate(token.split("\n")):
                yield first + i, line
    elif path.endswith(HASH_LIKE) or os.path.basename(path) == "CMakeLists.txt":
        for number, line in enumerate(text.split("\n"), 1):
            at = line.find("#")
            if at >= 0:
                yield number, line[at:]
    elif path.endswith((".md", ".py")):
        for number, line in enumerate(text.split("\n"), 1):
            yield number, line


def statement_places(root):
    """(path, line, text) of each comment or document line that says a piece is not built. Quoted texts (the
    system's own messages) say nothing of the code; the top README's generated list is this list itself."""
    found = []
    files = [f for f in tree_files(root, C_LIKE + HASH_LIKE + (".md", ".py"), names=("CMakeLists.txt",))
             if f.split(os.sep, 1)[0] in STATEMENT_FOLDERS or f == "README.md"]
    for path in files:
        posix = path.replace(os.sep, "/")
        if posix.startswith(STATEMENT_SKIPPED):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        if posix == "README.md":
            span = section_body(text)
            if span is not None:
                text = text[:span[0]] + "\n" * text.count("\n", span[0], span[1]) + text[span[1]:]
            text = text.replace(SECTION, "")
        for number, line in comment_lines(posix, text):
            if PHRASES.search(QUOTED.sub("", line)):
                said = line.strip()
                said = said[:-2] if said.endswith("*/") else said
                found.append((posix, number, " ".join(said.lstrip("/*#-| ").split())))
    return found


# --- the .decl files -------------------------------------------------------------------------------------

TOKEN_RE = re.compile(r'//[^\n]*|/\*.*?\*/|@?"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|[A-Za-z_][A-Za-z0-9_]*|\S',
                      re.DOTALL)
TYPE_WORDS = {"class", "struct", "interface", "enum"}
WORD_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")


def decl_tokens(text):
    line = 1
    pos = 0
    for match in TOKEN_RE.finditer(text):
        line += text.count("\n", pos, match.start())
        pos = match.start()
        token = match.group(0)
        if token.startswith("//") or token.startswith("/*"):
            continue
        yield token, line


def pending_members(path, text):
    """(qualified member name, line) of each member whose modifiers hold the word `pending`."""
    found = []
    scopes = []  # ("namespace"|"type"|"body", name)
    statement = []
    for token, line in decl_tokens(text):
        if token in "{;":
            header = [t for t, _ in statement]
            kind, name = "body", None
            if "namespace" in header:
                kind, name = "namespace", "".join(header[header.index("namespace") + 1:])
            elif any(w in header for w in TYPE_WORDS) and "(" not in header:
                word = next(w for w in header if w in TYPE_WORDS)
                kind, name = "type", header[header.index(word) + 1]
            elif scopes and scopes[-1][0] == "type" and header:
                member = pending_member_name(header)
                if member:
                    owner = ".".join(n for k, n in scopes if k in ("namespace", "type"))
                    found.append((owner + "." + member, statement[0][1]))
            if token == "{":
                scopes.append((kind, name))
            statement = []
        elif token == "}":
            if scopes:
                scopes.pop()
            statement = []
        else:
            statement.append((token, line))
    return found


def pending_member_name(header):
    """The member's name when `pending` is one of its modifiers (not its name or a parameter's)."""
    end = header.index("(") if "(" in header else len(header)
    for i in range(end):
        if header[i] == "pending" and i + 1 < end and WORD_RE.match(header[i + 1]):
            if "(" in header:
                name = header[end - 1]
            else:
                words = [t for t in header[:end] if WORD_RE.match(t)]
                name = words[-1]
            return name
    return None


# --- the CMake files -------------------------------------------------------------------------------------

CALL_RE = re.compile(r"\b(set|vorna_stand_in|vorna_link_stand_ins|vorna_test)\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)",
                     re.IGNORECASE)
KEYWORD_RE = re.compile(r"^[A-Z][A-Z_]+$")


def cmake_words(args):
    return re.findall(r'"[^"]*"|[^\s"]+', args)


def cmake_calls(text):
    text = re.sub(r"#[^\n]*", "", text)
    for match in CALL_RE.finditer(text):
        yield match.group(1).lower(), cmake_words(match.group(2))


def keyword_values(words, keyword):
    if keyword not in words:
        return []
    values = []
    for word in words[words.index(keyword) + 1:]:
        if KEYWORD_RE.match(word):
            break
        values.append(word)
    return values


def stand_ins(root):
    """{stand-in target: folder} and {stand-in target: sorted list of the executables that link it}."""
    defined, linked = {}, {}
    for path in tree_files(root, (".cmake",), ("CMakeLists.txt",)):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        variables = {}

        def expand(words):
            out = []
            for word in words:
                m = re.match(r"^\$\{(\w+)\}$", word)
                if m:
                    out.extend(variables.get(m.group(1), []))
                elif "${" not in word:
                    out.append(word)
            return out

        for name, words in cmake_calls(text):
            if name == "set" and words:
                variables[words[0]] = expand(words[1:])
            elif name == "vorna_stand_in":
                for target in keyword_values(words, "NAME"):
                    defined[target] = os.path.dirname(path)
            elif name == "vorna_link_stand_ins" and words:
                for target in expand(words[1:]):
                    linked.setdefault(target, set()).add(words[0])
            elif name == "vorna_test":
                executable = (keyword_values(words, "NAME") or ["?"])[0]
                for target in expand(keyword_values(words, "STANDINS")):
                    linked.setdefault(target, set()).add(executable)
    # The cmake function's own definition is no stand-in.
    defined = {t: d for t, d in defined.items() if "$" not in t}
    return defined, {t: sorted(e for e in linked.get(t, ()) if "$" not in e) for t in defined}, linked


def not_built_list(root):
    lines = ["Written from the code by `tools/not-built/not-built.py` (a test compares this list with it).", ""]
    pending = []
    for path in tree_files(root, (".decl",), skipped=DECL_SKIPPED):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for member, line in pending_members(path, f.read()):
                pending.append("- `%s` (%s)" % (member, path))
    lines.append("Script members declared `pending` (their generated bodies raise \"… is not built yet\"):")
    lines.append("")
    lines.extend(pending or ["- none"])
    lines.append("")
    defined, users, linked = stand_ins(root)
    lines.append("Stand-in targets the executables and tests link (docs/stand-ins.md):")
    lines.append("")
    if not defined:
        lines.append("- none")
    for target in sorted(defined):
        who = users[target]
        lines.append("- `%s` (%s): %s" % (target, defined[target], ", ".join(who) if who else "linked by nothing"))
    unknown = sorted(t for t in linked if t not in defined and "$" not in t)
    for target in unknown:
        lines.append("- `%s`: linked as a stand-in but no `vorna_stand_in` defines it" % target)
    lines.append("")
    lines.append("Comments and documents that say a piece is not built (each says why it cannot be here):")
    lines.append("")
    statements = statement_places(root)
    if not statements:
        lines.append("- none")
    for path, number, text in statements:
        lines.append("- %s:%d: %s" % (path, number, text.replace("`", "'")))
    return "\n".join(lines) + "\n"


def section_body(text):
    """(start, end) of the generated part of the README's section, or None."""
    at = text.find(SECTION)
    if at < 0:
        return None
    begin = text.find(BEGIN, at)
    end = text.find(END, at)
    if begin < 0 or end < begin:
        return None
    return begin + len(BEGIN) + 1, end


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--write", metavar="README")
    group.add_argument("--check", metavar="README")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    listing = not_built_list(root)
    if not args.write and not args.check:
        sys.stdout.write(listing)
        return 0
    readme = args.write or args.check
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    span = section_body(text)
    if args.write:
        if span is None:
            at = text.find(SECTION)
            if at < 0:
                sys.stderr.write("%s: no \"%s\" section\n" % (readme, SECTION))
                return 1
            insert = text.index("\n", at) + 1
            text = text[:insert] + "\n" + BEGIN + "\n" + listing + END + "\n" + text[insert:]
        else:
            text = text[:span[0]] + listing + text[span[1]:]
        with open(readme, "w", encoding="utf-8") as f:
            f.write(text)
        return 0
    if span is None:
        print("%s: the \"%s\" section holds no generated list (run --write)" % (readme, SECTION))
        return 1
    if text[span[0]:span[1]] != listing:
        print("%s: the \"%s\" list differs from the code; the code gives:\n%s" % (readme, SECTION, listing))
        print("run: tools/not-built/not-built.py --write %s" % readme)
        return 1
    print("the README's list of what is not built matches the code")
    return 0


if __name__ == "__main__":
    sys.exit(main())
