#!/usr/bin/env python3
"""Rewrites managed bodies from the long generated spellings to the short members zentu-gen gives.

    Call_VornaEngine_Transform_get_position(t)            ->  t->position()
    Call_VornaEngine_Transform_set_position_..._Vector3(t, p) ->  t->set_position(p)
    CallVirtual_Game_EnemyBase_TakeHit_String(e, n)       ->  e->TakeHit(n)
    Call_VornaEngine_Vector3_Normalize(&v)                 ->  v.Normalize()
    Call_Game_StageDirector_IsBossId_Int32(id)            ->  Game::StageDirector::IsBossId(id)
    Destroy(reinterpret_cast<VornaEngine_Object_t*>(go))  ->  Destroy(go)   (go declared a GameObject)
    Game_Hero_t* hero                                     ->  Game::Hero* hero

Only helpers that the program's `Members.gen.txt` lists are rewritten: a member whose name is given once
in its class and bases and by no class below it, so the short call means what the long one did (overloads
are left alone: a text tool does not choose between them). Strings, character literals and comments are
left as they are. Running it again changes nothing; run it after merging sources that still use the long
names. `--check` only reports the files it would change.

    python3 tools/zentu-gen/convert.py [--build build] [--check] [--format] scripts/game/battle ...
"""

import argparse
import os
import re
import subprocess
import sys

DEFAULT_TABLE = "scripts/zentu-gen/zentu_vorna_player/Members.gen.txt"
HELPER = re.compile(r"\b(CallVirtual_|Call_)[A-Za-z0-9_]+\b")
IDENT = r"[A-Za-z_][A-Za-z0-9_]*"


def load_table(path):
    """({helper: (member, kind, qualifier)}, {struct: alias})."""
    table = {}
    types = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[0] == "type":
                types[parts[1]] = parts[2]
            elif len(parts) in (4, 5):
                table[parts[0]] = (parts[1], parts[2], parts[4] if len(parts) == 5 else parts[3])
    return table, types


STRUCT_LINE = re.compile(r"^struct (\w+_t) : ([\w:]+) \{$")
FIELD_LINE = re.compile(r"^    ([\w:]+)\*? ?\*?(\w+);$")


def load_structs(folder):
    """{struct: (base, {field: field struct})} from the program's Types headers."""
    structs = {}
    if not os.path.isdir(folder):
        return structs
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".Types.gen.h"):
            continue
        current = None
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                m = STRUCT_LINE.match(line)
                if m:
                    current = m.group(1)
                    structs[current] = (m.group(2).replace("zentu::vm::", ""), {})
                    continue
                if line.startswith("};"):
                    current = None
                elif current:
                    fm = re.match(r"^    ([\w:]+)\* (\w+);$", line)
                    if fm:
                        structs[current][1][fm.group(2)] = fm.group(1)
    return structs


def derives(structs, struct, base):
    seen = 0
    while struct and seen < 64:
        if struct == base:
            return True
        struct = structs.get(struct, (None,))[0]
        seen += 1
    return False


CAST = re.compile(r"reinterpret_cast<\s*([\w:]+)\s*\*\s*>\(")
HELPER_RESULTS = {"TransformOf": "VornaEngine_Transform_t", "GameObjectOf": "VornaEngine_GameObject_t"}


def drop_upcasts(text, types, structs, members=frozenset()):
    """`reinterpret_cast<Base*>(x)` as a call's argument, where x's declared type derives from Base: `x`, the
    implicit conversion. Only what the file itself shows is believed: a parameter or local declared with its
    struct, its fields by the generated structs, TransformOf / GameObjectOf."""
    if not structs:
        return text
    names = dict((alias, struct) for struct, alias in types.items())
    for m in re.finditer(r"\busing (\w+) = ([\w:]+);", text):
        names[m.group(1)] = names.get(m.group(2), m.group(2))

    def struct_of(name):
        name = name.replace("zentu::vm::", "")
        name = names.get(name, name)
        return name if (name in structs or name == "ManagedObject") else None

    def type_of(expr, before):
        expr = expr.strip()
        m = re.match(r"^(?:zentu::gen::)?NotNull\((.*)\)$", expr)
        if m:
            return type_of(m.group(1), before)
        m = re.match(r"^(?:At|Component|ComponentIfAny|Cast|As|AddComponent|ComponentInChildren|ComponentInParent|"
                     r"FindObjectOf)<\s*([\w:]+)\s*\*?\s*>\(.*\)$", expr, re.S)
        if m:
            return struct_of(m.group(1))
        m = re.match(r"^(\w+)\((.*)\)$", expr, re.S)
        if m and m.group(1) in HELPER_RESULTS:
            return HELPER_RESULTS[m.group(1)]
        if m and split_group(expr, expr.index("("), "(", ")") == len(expr):
            # A function of the file declared with its struct: `GameObject* ButtonOf(...)`.
            decls = list(re.finditer(r"([\w:]+)\s*\*\s*" + re.escape(m.group(1)) + r"\(", before))
            return struct_of(decls[-1].group(1)) if decls else None
        m = re.match(r"^(.*)->(\w+)$", expr)
        if m:
            owner = type_of(m.group(1), before)
            while owner in structs:
                field = structs[owner][1].get(m.group(2))
                if field:
                    return struct_of(field)
                owner = structs[owner][0]
            return None
        if not re.match(r"^\w+$", expr):
            return None
        decls = list(re.finditer(r"([\w:]+)\s*\*\s*(?:const\s+)?" + re.escape(expr) + r"\s*[=;,)]", before))
        if not decls:
            return None
        return struct_of(decls[-1].group(1))

    out = []
    i = 0
    operand = re.compile(r"^[\w:]+(?:<[\w:\s\*]+>)?(?:\([^;]*\))?(?:->\w+)*$", re.S)
    for m in CAST.finditer(text):
        if m.start() < i:
            continue
        parsed = split_call(text, m.end() - 1)
        if parsed is None or len(parsed[0]) != 1:
            continue
        end = parsed[1]
        before = text[: m.start()].rstrip()
        after = text[end:].lstrip()
        target = struct_of(m.group(1))
        argument = before.endswith(("(", ",")) and after.startswith((")", ","))
        # `reinterpret_cast<Base*>(x)->member(...)`: x's class inherits the member, and the table lists it
        # for Base or a class above it only when no class below gives that name again.
        access = re.match(r"->\s*(\w+)\s*\(", after)
        if access and target and not argument:
            owner = target
            listed = False
            while owner in structs and not listed:
                listed = (access.group(1), owner) in members
                owner = structs[owner][0]
            if not listed:
                continue
        elif not argument:
            continue  # elsewhere the cast may choose a type
        source = type_of(parsed[0][0], text[: m.start()])
        if not target or not source or not derives(structs, source, target):
            continue
        inner = parsed[0][0].strip()
        if access and not argument and not (is_postfix(inner) and operand.match(inner)):
            inner = "(" + inner + ")"
        out.append(text[i : m.start()])
        out.append(inner)
        i = end
    out.append(text[i:])
    return "".join(out)


TYPE_TOKEN = re.compile(r"\b(?:VornaEngine|System|Game)_[A-Za-z0-9_]*_t\b")
NOT_NULL = re.compile(r"^(?:zentu::gen::)?NotNull\((.*)\)$", re.S)


def shorten_types(text, types):
    """Each struct spelling that has a short alias, outside strings, comments and declarations."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        j = skip_literal(text, i)
        if j != i:
            out.append(text[i:j])
            i = j
            continue
        m = TYPE_TOKEN.match(text, i) if (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")) else None
        if m and m.group(0) in types:
            before = text[max(0, i - 8) : i]
            declared = re.search(r"\b(struct|class|union|enum)\s+$", before) or before.endswith(("::", ".", "->", "#"))
            out.append(m.group(0) if declared else types[m.group(0)])
            i = m.end()
            continue
        out.append(text[i])
        i += 1
    return "".join(out)


def skip_literal(text, i):
    """The index after a string, character literal or comment starting at i, else i."""
    c = text[i]
    if c in "\"'":
        j = i + 1
        while j < len(text) and text[j] != c:
            j += 2 if text[j] == "\\" else 1
        return j + 1
    if text.startswith("//", i):
        j = text.find("\n", i)
        return len(text) if j < 0 else j
    if text.startswith("/*", i):
        j = text.find("*/", i + 2)
        return len(text) if j < 0 else j + 2
    return i


def split_call(text, open_paren):
    """(arguments, index after the closing parenthesis) of the call whose '(' is at open_paren, or None."""
    depth = 0
    args = []
    start = open_paren + 1
    i = open_paren
    while i < len(text):
        j = skip_literal(text, i)
        if j != i:
            i = j
            continue
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(text[start:i])
                return args, i + 1
        elif c == "," and depth == 1:
            args.append(text[start:i])
            start = i + 1
        elif c == ";" or c == "#":
            return None
        i += 1
    return None


def balanced_angles(arg):
    """False where a comma may have split a template argument list (`F<A, B>(x)`): the call is left alone."""
    bare = arg.replace("->", "").replace("<<", "").replace(">>", "")
    return bare.count("<") == bare.count(">")


def is_postfix(expr):
    """True when expr is a postfix expression: names, ::, -> and ., calls and subscripts, template names."""
    s = expr.strip()
    if not s:
        return False
    i = 0
    n = len(s)
    expect_name = True
    while i < n:
        if expect_name:
            m = re.match(IDENT, s[i:])
            if not m:
                return False
            i += m.end()
            if s[i : i + 1] == "<":  # a template name: Component<T>(go)
                depth = 0
                while i < n:
                    if s[i] == "<":
                        depth += 1
                    elif s[i] == ">":
                        depth -= 1
                        if depth == 0:
                            i += 1
                            break
                    elif s[i] in ";{}":
                        return False
                    i += 1
                if depth != 0:
                    return False
            expect_name = False
            continue
        c = s[i]
        if c in "([":
            close = ")" if c == "(" else "]"
            r = split_group(s, i, c, close)
            if r is None:
                return False
            i = r
        elif s.startswith("->", i) or s.startswith("::", i):
            i += 2
            expect_name = True
        elif c == ".":
            i += 1
            expect_name = True
        elif c.isspace():
            i += 1
        else:
            return False
    return not expect_name


def split_group(s, i, open_c, close_c):
    depth = 0
    while i < len(s):
        j = skip_literal(s, i)
        if j != i:
            i = j
            continue
        if s[i] in "([{":
            depth += 1
        elif s[i] in ")]}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return None


def convert(text, table):
    out = []
    i = 0
    n = len(text)
    while i < n:
        j = skip_literal(text, i)
        if j != i:
            out.append(text[i:j])
            i = j
            continue
        m = HELPER.match(text, i) if (text[i] == "C" and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] in "_:"))) else None
        if not m or m.group(0) not in table:
            out.append(text[i])
            i += 1
            continue
        k = m.end()
        while k < n and text[k] in " \t":
            k += 1
        if k >= n or text[k] != "(":
            out.append(text[i])
            i += 1
            continue
        parsed = split_call(text, k)
        if parsed is None or not all(balanced_angles(a) for a in parsed[0]):
            out.append(text[i])
            i += 1
            continue
        args, end = parsed
        member, kind, struct = table[m.group(0)]
        args = [convert(a, table) for a in args]
        if args == [""] or (len(args) == 1 and not args[0].strip()):
            args = []
        if kind == "static":
            out.append(struct + "::" + member + "(" + ",".join(args).strip() + ")")
            i = end
            continue
        if not args:
            out.append(text[i])
            i += 1
            continue
        instance = args[0].strip()
        rest = ",".join(args[1:]).strip()
        # The member checks its object for null itself: NotNull(x)->M() is x->M() when the arguments have
        # nothing to run before the check.
        nn = NOT_NULL.match(instance)
        if nn and is_postfix(nn.group(1)) and split_group(instance, instance.index("("), "(", ")") == len(instance) \
                and "(" not in rest:
            instance = nn.group(1).strip()
        if instance.startswith("&") and not instance.startswith("&&") and is_postfix(instance[1:]):
            call = instance[1:].strip() + "." + member
        elif is_postfix(instance):
            call = instance + "->" + member
        else:
            call = "(" + instance + ")->" + member
        out.append(call + "(" + rest + ")")
        i = end
    return "".join(out)


UPCAST_CAST = re.compile(r"\breinterpret_cast<\s*(const\s+)?([\w:]+)\s*\*\s*>\(")


def checked_upcasts(text, types, structs):
    """`reinterpret_cast<Ref*>(x)`, Ref the struct of a class that has classes below it (a managed name, a
    `using` of the file or a unique short name) or ManagedObject: `zentu::gen::Upcast<Ref>(x)`, which compiles only where x's type derives from
    Ref. The build then names each real downcast (write it as the checked `Cast<Ref>(x)`, InvalidCastException
    on another class) and each cast of another kind (leave it)."""
    if not structs:
        return text
    names = dict((alias, struct) for struct, alias in types.items())
    short = {}
    for alias, struct in list(names.items()):
        short.setdefault(alias.split("::")[-1], set()).add(struct)
    for m in re.finditer(r"\busing (\w+) = ([\w:]+);", text):
        names[m.group(1)] = names.get(m.group(2), m.group(2))
    for m in re.finditer(r"\busing ([\w:]+)::(\w+);", text):
        names[m.group(2)] = names.get(m.group(1) + "::" + m.group(2), m.group(2))

    bases = set(base for base, _ in structs.values())

    def reference(name):
        if name.replace("zentu::vm::", "").replace("vm::", "") == "ManagedObject":
            return True
        struct = names.get(name, name)
        if struct not in structs and len(short.get(name, ())) == 1:
            struct = next(iter(short[name]))
        # Only a class some class derives from can be a cast's base (a cast to System.String is a change of
        # representation, one to a sealed class a downcast).
        return struct in structs and struct in bases

    def rewrite(m):
        if not reference(m.group(2)):
            return m.group(0)
        return "zentu::gen::Upcast<%s%s>(" % (m.group(1) or "", m.group(2))

    return drop_needless_upcasts(UPCAST_CAST.sub(rewrite, text))


# Calls that take any reference as `const void*`: an upcast into them says nothing.
ANY_REFERENCE_CALL = re.compile(r"\b(?:IsInst_\w+|Cast_\w+|(?:game::)?(?:Cast|As|IsInstance)<[\w:\s]+>)"
                                r"\(zentu::gen::Upcast<[\w:\s]+>\(")


def drop_needless_upcasts(text):
    """`IsInst_X(zentu::gen::Upcast<Y>(e))` (and Cast_, Cast<>, As<>, IsInstance<>, whose argument is any
    reference): `IsInst_X(e)`."""
    while True:
        for m in ANY_REFERENCE_CALL.finditer(text):
            inner = text.index("zentu::gen::Upcast<", m.start())
            open_paren = m.end() - 1
            close = split_group(text, open_paren, "(", ")")
            if close is None or split_group(text, inner - 1, "(", ")") != close + 1:
                continue  # the upcast is not the call's whole argument
            text = text[:inner] + text[open_paren + 1 : close - 1] + text[close:]
            break
        else:
            return text


MOVE_NEXT = re.compile(r"\nbool (\w+_MoveNext)\(\s*([\w:]+)\* (\w+),\s*const (?:zentu::vm::)?ZentuMethod\*\)\n\{\n")
DECLARATION = re.compile(r"(?:^|[;{}])\s*(?:const\s+)?[\w:<>]+[\s\*&]+(\w+)\s*(?:=|;|\{)", re.M)


def iterator_steps(text):
    """Each MoveNext written as a switch of sequential states rewritten as its steps with the ZENTU_ITERATOR
    macros: case k ends by yielding to k + 1 or goes on into it (its yields to k + 1 then end their path
    through it), may begin by waiting in its own state (`if (c) return Yield(it, k, v);`: a `while`), the last
    one finishes, default finishes, nothing else touches m_State. Any other shape is left as it is."""
    out = []
    i = 0
    for m in MOVE_NEXT.finditer(text):
        if m.start() < i:
            continue
        open_brace = m.end() - 2
        end = split_group(text, open_brace, "{", "}")
        if end is None:
            continue
        new = steps_of(text[m.end() : end - 1], m.group(3))
        if new is None:
            continue
        out.append(text[i : m.end()])
        out.append(new)
        out.append("}")
        i = end
    out.append(text[i:])
    return "".join(out)


def steps_of(body, it):
    head = "    switch (%s->m_State)\n    {\n" % it
    at = body.find(head)
    if at < 0 or body.count("m_State") != 1 or body.count("switch") != 1:
        return None
    prelude = body[:at]
    cases = body[at + len(head) :]
    if not cases.endswith("    }\n"):
        return None
    cases = cases[: -len("    }\n")]
    labels = list(re.finditer(r"^    (case (-?\d+)|default):\n", cases, re.M))
    if not labels or labels[-1].group(1) != "default":
        return None
    bodies = []
    for n, label in enumerate(labels):
        stop = labels[n + 1].start() if n + 1 < len(labels) else len(cases)
        bodies.append(cases[label.end() : stop])
    finish = "return zentu::gen::Finish(%s);" % it
    if bodies[-1].strip() != finish:
        return None
    steps = labels[:-1]
    if not steps or any(label.group(2) != str(k) for k, label in enumerate(steps)):
        return None
    yield_re = re.compile(r"return zentu::gen::Yield\(\s*" + re.escape(it) + r",\s*(\d+),\s*")
    fallthrough = "[[fallthrough]];"
    parts = []
    for k, label in enumerate(steps):
        text = bodies[k]
        last = k == len(steps) - 1
        braced = text.startswith("    {\n") and text.endswith("    }\n")
        inner = text[len("    {\n") : -len("    }\n")] if braced else text
        if "return" in inner.replace("return zentu::gen::Yield(", "").replace(finish, ""):
            return None  # a return of another kind
        if "YieldValue" in inner or "case " in inner or "default:" in inner:
            return None
        inner = self_loop_head(inner, it, k, yield_re)
        if inner is None:
            return None
        ends_falling = inner.rstrip().endswith(fallthrough)
        if ends_falling:
            if last:
                return None
            inner = inner.rstrip()[: -len(fallthrough)].rstrip() + "\n"
        yields = list(yield_re.finditer(inner))
        stripped = inner.rstrip()
        value = None
        if last and not yields:
            # The last step finishes; one that yields to the next state (no case: default finishes) is
            # written as a step with its yield below.
            if not stripped.endswith(finish):
                return None
            inner = stripped[: -len(finish)].rstrip() + "\n"
        elif ends_falling:
            # A step that goes on into the next: its yields to the next state are the last thing it does on
            # their path (a statement of the step's own level, or the body of an `if` of that level).
            if any(y.group(1) != str(k + 1) or not tail_yield(inner, y) for y in yields):
                return None
            if yields and braced and DECLARATION.findall(inner[: yields[-1].start()]):
                return None  # a resume point inside the block would skip its locals
            for y in reversed(yields):
                close = split_group(inner, y.start() + len("return zentu::gen::Yield"), "(", ")")
                inner = inner[: y.start()] + "ZENTU_YIELD(" + inner[y.end() : close - 1].strip() + ");" + \
                    inner[close + 1 :]
        else:
            if len(yields) != 1 or yields[0].group(1) != str(k + 1):
                return None
            y = yields[0]
            close = split_group(inner, y.start() + len("return zentu::gen::Yield"), "(", ")")
            if close is None:
                return None
            if inner[close:].strip() != ";":
                # `if (c) return Yield(it, k + 1, v); rest; return Finish(it);`: the rest, which finishes, under
                # `if (!(c))`, then the yield.
                branch = finishing_branch(inner, y, close, finish)
                if branch is None:
                    return None  # the yield is not the step's last statement
                inner, y, close = branch, None, None
                y = list(yield_re.finditer(inner))[0]
                close = split_group(inner, y.start() + len("return zentu::gen::Yield"), "(", ")")
            value = inner[y.end() : close - 1].strip()
            inner = inner[: y.start()].rstrip()
            if braced and set(re.findall(r"\w+", value)) & set(DECLARATION.findall(inner)):
                return None  # the value names a local of the step's block
            inner = inner.rstrip() + "\n"
        if "return zentu::gen::Yield(" in inner:
            return None
        inner = inner.replace(finish, "ZENTU_YIELD_BREAK();")
        if inner.strip() == "":
            inner = ""
        if braced and inner:
            block = "    {\n" + inner + "    }\n"
        else:
            block = "".join(line[4:] + "\n" if line.startswith("        ") else line + "\n"
                            for line in inner.rstrip("\n").split("\n")) if inner else ""
        parts.append(block)
        if value is not None:
            parts.append("    ZENTU_YIELD(%s);\n" % value)
    return prelude + "    ZENTU_ITERATOR(%s);\n" % it + "".join(parts) + "    ZENTU_ITERATOR_END();\n"


def self_loop_head(inner, it, k, yield_re):
    """A step that begins by waiting in its own state, `if (c) return Yield(it, k, v);` (or an `if` block
    ending so), begins with `while (c) ZENTU_YIELD(v);`: each call asks again. Other yields to the step's own
    state: None."""
    m = re.match(r"(\s*(?://[^\n]*\n\s*)*)if \(", inner)  # comment lines may stand above the `if`
    if m:
        close = split_group(inner, m.end() - 1, "(", ")")
        if close is not None:
            y = re.compile(r"\s*return zentu::gen::Yield\(" + re.escape(it) + r", %d, " % k).match(inner, close)
            if y:
                end = split_group(inner, inner.index("(", inner.index("zentu::gen::Yield", y.start())), "(", ")")
                if end is not None and inner[end] == ";":
                    indent = m.group(1).split("\n")[-1]
                    inner = "%swhile (%s)\n%s    ZENTU_YIELD(%s);%s" % (
                        m.group(1), inner[m.end() : close - 1], indent, inner[y.end() : end - 1].strip(),
                        inner[end + 1 :])
        # `if (c) { ...; return Yield(it, k, v); }`: `while (c) { ...; ZENTU_YIELD(v); }`.
        if close is not None and re.match(r"\s*\{", inner[close:]):
            block_open = inner.index("{", close)
            block_close = split_group(inner, block_open, "{", "}")
            block = inner[block_open:block_close] if block_close else ""
            own = list(re.finditer(r"return zentu::gen::Yield\(" + re.escape(it) + r", %d, " % k, block))
            if len(own) == 1 and "zentu::gen::Yield(" not in block[: own[0].start()] and \
                    not DECLARATION.findall(block[1 : own[0].start()]):
                paren = block.index("(", block.index("zentu::gen::Yield", own[0].start()))
                end = split_group(block, paren, "(", ")")
                if end is not None and block[end] == ";" and block[end + 1 :].strip() == "}":
                    block = block[: own[0].start()] + "ZENTU_YIELD(" + block[own[0].end() : end - 1].strip() + ");" + \
                        block[end + 1 :]
                    inner = inner[: m.start()] + m.group(1) + "while (" + inner[m.end() : close - 1] + ")" + \
                        inner[close:block_open] + block + inner[block_close:]
    if any(y.group(1) == str(k) for y in yield_re.finditer(inner)):
        return None
    return inner


def finishing_branch(inner, y, close, finish):
    """The step `...; if (c) return Yield(...); rest; return Finish(it);` (the `if` at the step's level,
    the rest without yields) as `...; if (!(c)) { rest; return Finish(it); } return Yield(...);`, or None."""
    before = inner[: y.start()]
    rest = inner[close + 1 :]
    if open_braces(before) or not if_header_before(before) or not rest.rstrip().endswith(finish):
        return None
    if "zentu::gen::Yield(" in rest or "{" in rest and open_braces(rest):
        return None
    m = re.search(r"(?:^|\n)(\s*)if \(([^\n]*)$", before.rstrip())
    indent = m.group(1).lstrip("\n")
    cond_open = m.end(0) - len(m.group(2)) - 1
    cond_close = split_group(before, cond_open, "(", ")")
    if before[cond_close:].strip():
        return None
    cond = before[cond_open + 1 : cond_close - 1]
    body = "".join("    " + line + "\n" if line.strip() else "\n" for line in rest.strip("\n").split("\n"))
    if rest.strip() == finish:
        branch = "%sif (!(%s))\n%s    %s\n%s" % (indent, cond, indent, finish, indent)
    else:
        branch = "%sif (!(%s))\n%s{\n%s%s}\n%s" % (indent, cond, indent, body, indent, indent)
    head = before[: m.start()]
    return head + ("\n" if head else "") + branch + inner[y.start() : close + 1] + "\n"


def open_braces(text):
    """The positions of the braces of `text` left open at its end (literals skipped)."""
    stack = []
    i = 0
    while i < len(text):
        j = skip_literal(text, i)
        if j != i:
            i = j
            continue
        if text[i] == "{":
            stack.append(i)
        elif text[i] == "}" and stack:
            stack.pop()
        i += 1
    return stack


def if_header_before(text):
    """Whether `text` ends with an `if (...)` line (its condition's parentheses closed) that no unbraced
    loop, `else` or other `if` line controls."""
    m = re.search(r"(?:^|\n)(\s*)if \(([^\n]*)$", text.rstrip())
    if not m or split_group(text, m.end(0) - len(m.group(2)) - 1, "(", ")") is None:
        return False
    prior = text[: m.start()].rstrip().split("\n")[-1].strip() if text[: m.start()].strip() else ""
    return not re.match(r"^(for|while|do|else|if)\b", prior) and not prior.endswith(")")


def tail_yield(inner, y):
    """Whether the yield at `y` ends its path through the step: nothing after it but the closing braces of
    the `if` blocks it stands in (no `else`, no loop), alone or as the body of an unbraced `if` of its block,
    and no local of those blocks declared before it (its resume point would skip it)."""
    before = inner[: y.start()]
    if before.count("(") != before.count(")"):
        return False
    close = split_group(inner, y.start() + len("return zentu::gen::Yield"), "(", ")")
    if close is None or inner[close] != ";":
        return False
    braces = open_braces(before)
    if re.sub(r"\s", "", inner[close + 1 :]) != "}" * len(braces):
        return False
    for brace in braces:
        if not if_header_before(before[:brace]):
            return False
    if braces and DECLARATION.findall(before[braces[0] :]):
        return False
    lines = before.rstrip(" ").split("\n")
    statement = lines[-1].strip() if lines[-1].strip() else (lines[-2].strip() if len(lines) > 1 else "")
    if statement == "" or statement.endswith(";") or statement.endswith("}") or statement.endswith("{"):
        return True  # a statement of its own
    return if_header_before(before)


def files_under(paths):
    for p in paths:
        if os.path.isdir(p):
            for root, _, names in os.walk(p):
                for name in sorted(names):
                    if name.endswith((".cpp", ".h")):
                        yield os.path.join(root, name)
        else:
            yield p


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build", help="the build folder (its player program's Members.gen.txt)")
    ap.add_argument("--table", help="a Members.gen.txt to read instead")
    ap.add_argument("--check", action="store_true", help="only list the files that would change")
    ap.add_argument("--format", action="store_true",
                    help="run clang-format (the tree's .clang-format) over each file it changed")
    ap.add_argument("--iterators", action="store_true",
                    help="also rewrite MoveNext state switches of sequential steps with the ZENTU_ITERATOR macros")
    ap.add_argument("--upcasts", action="store_true",
                    help="also write reinterpret_casts to a class's struct as checked zentu::gen::Upcast (the build "
                         "then lists the downcasts to write as Cast)")
    ap.add_argument("paths", nargs="+")
    a = ap.parse_args()
    table_path = a.table or os.path.join(a.build, DEFAULT_TABLE)
    if not os.path.exists(table_path):
        sys.exit("convert.py: no member table at %s (build the player's program first)" % table_path)
    table, types = load_table(table_path)
    types_struct = dict((alias, struct) for struct, alias in types.items())
    structs = load_structs(os.path.dirname(table_path))
    members = set((member, struct) for member, kind, qualifier in table.values() if kind == "instance"
                  for struct in [qualifier if qualifier.endswith("_t") else None] if struct)
    members |= set((member, struct) for helper, (member, kind, qualifier) in table.items() if kind == "instance"
                   for struct in [types_struct.get(qualifier)] if struct)
    changed = 0
    for path in files_under(a.paths):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        new = shorten_types(drop_upcasts(convert(text, table), types, structs, members), types)
        if a.iterators:
            new = iterator_steps(new)
        if a.upcasts:
            new = checked_upcasts(new, types, structs)
        if new != text:
            changed += 1
            print(path)
            if not a.check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(new)
                if a.format:
                    subprocess.run(["clang-format", "-i", path], check=True)
    print("%d file(s) %s" % (changed, "to change" if a.check else "changed"), file=sys.stderr)
    return 1 if (a.check and changed) else 0


if __name__ == "__main__":
    sys.exit(main())
