#!/usr/bin/env python3
"""The built-in shaders' Metal texts, made from their OpenGL ES 3 texts.

For every "gles3 " sub-program of a Program "vp" or "fp" block in content/shaders/*.shader this writes a
"metal " sub-program right after it: the same keywords, the vertex channel bindings (ATTR0 ... in the order
of the attributes), the constant buffer "$Globals" with every uniform at its offset, the textures with
their units, and the "metal_vs" or "metal_fs" text of the stage (Metal source with the entry point
"xlatMtlMain", its uniform structure at buffer 0, its stage input and output structures). The Metal texts
already in a file are dropped first, so running it again gives the same file.

Shadow samplers become depth textures sampled with comparison (texture(map, c) -> map.sample_compare(smp,
c.xy, c.z)); the device gives a shadow map's texture a less-equal comparison sampler.

A stage is left without a Metal text (and listed) when it uses what the translation does not know:
textures in the vertex stage, or helper functions that read stage data.

Usage: metal_texts.py [shader files]   (default: every file in content/shaders)
"""
import glob
import os
import re
import sys

TYPES = {"vec2": "float2", "vec3": "float3", "vec4": "float4", "mat2": "float2x2", "mat3": "float3x3",
         "mat4": "float4x4", "float": "float", "int": "int", "ivec2": "int2", "ivec3": "int3", "ivec4": "int4",
         "bool": "bool"}
# Each uniform's size and alignment in the Metal structure (a float3 takes a float4's room).
UNIFORM_SIZES = {"float": 4, "vec2": 8, "vec3": 16, "vec4": 16, "mat4": 64}
UNIFORM_ALIGNMENTS = {"float": 4, "vec2": 8, "vec3": 16, "vec4": 16, "mat4": 16}
# The dimension a vector uniform's binding names (none for a float4).
UNIFORM_DIMENSIONS = {"float": 1, "vec2": 2, "vec3": 3}
CHANNELS = {"_glesVertex": "vertex", "_glesColor": "color", "_glesNormal": "normal",
            "_glesMultiTexCoord0": "texcoord", "_glesMultiTexCoord1": "texcoord1", "_glesTANGENT": "tangent"}
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


class Unsupported(Exception):
    pass


def preprocess(text, defines):
    """The stage's lines: #define, #ifdef, #else and #endif evaluated, #version dropped."""
    defines = set(defines)
    out, stack = [], []
    for line in text.split("\n"):
        s = line.strip()
        if s.startswith("#define"):
            if all(stack):
                defines.add(s.split()[1])
            continue
        if s.startswith("#ifdef"):
            stack.append(s.split()[1] in defines)
            continue
        if s.startswith("#else"):
            stack[-1] = not stack[-1]
            continue
        if s.startswith("#endif"):
            stack.pop()
            continue
        if s.startswith("#version"):
            continue
        if all(stack):
            out.append(line)
    return "\n".join(out)


def strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def split_top_level(text):
    """Top-level declarations (ending in ';') and functions (with their braced bodies), in order."""
    items, i, start = [], 0, 0
    while i < len(text):
        c = text[i]
        if c == ";":
            items.append(("decl", text[start:i].strip()))
            start = i + 1
        elif c == "{":
            depth, j = 0, i
            while j < len(text):
                if text[j] == "{":
                    depth += 1
                elif text[j] == "}":
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            items.append(("func", text[start:i].strip(), text[i + 1:j]))
            i = j
            start = j + 1
        i += 1
    if text[start:].strip():
        raise Unsupported("text after the last declaration")
    return items


def drop_precision(text):
    text = re.sub(r"\b(highp|mediump|lowp)\b\s*", "", text)
    return text


def replace_words(text, mapping):
    def sub(m):
        word = m.group(0)
        start = m.start()
        if start > 0 and text[start - 1] == ".":
            return word
        return mapping.get(word, word)
    return WORD.sub(sub, text)


def rewrite_samples(text, textures):
    """texture2D(s, c), textureCube(s, c), texture(s, c) -> s.sample(_mtlsmp_s, c)."""
    def sub(m):
        name = m.group(2)
        if name not in textures:
            raise Unsupported("sampling " + name)
        return "%s.sample(_mtlsmp_%s, " % (name, name)
    return re.sub(r"\b(texture2D|textureCube|texture)\s*\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*,", sub, text)


def rewrite_compare_samples(text, shadow_textures):
    """texture(s, c) on a shadow sampler -> s.sample_compare(_mtlsmp_s, (c).xy, (c).z): the coordinate's
    third component is the depth compared with the map's."""
    for name in shadow_textures:
        pattern = re.compile(r"\b(texture|shadow2D|shadow2DEXT)\s*\(\s*%s\s*," % re.escape(name))
        while True:
            m = pattern.search(text)
            if not m:
                break
            depth, j = 1, m.end()
            while j < len(text) and depth:
                depth += {"(": 1, ")": -1}.get(text[j], 0)
                j += 1
            if depth:
                raise Unsupported("unbalanced call of " + name)
            coord = text[m.end():j - 1].strip()
            if "," in re.sub(r"\([^()]*\)", "", coord):
                raise Unsupported("shadow sample of %s with more than a coordinate" % name)
            text = text[:m.start()] + "%s.sample_compare(_mtlsmp_%s, (%s).xy, (%s).z)" % (
                name, name, coord, coord) + text[j:]
    return text


def code(text, mapping, textures, shadow_textures=()):
    text = rewrite_compare_samples(text, shadow_textures)
    text = rewrite_samples(text, textures)
    text = replace_words(text, mapping)
    text = replace_words(text, dict(TYPES, inversesqrt="rsqrt", mod="fmod"))
    text = re.sub(r"\bdiscard\b\s*;", "discard_fragment();", text)
    return text


def pass_resources(text, helpers, arguments):
    """Every call of a helper gets the arguments appended."""
    for name in helpers:
        i = 0
        while True:
            m = re.compile(r"\b%s\s*\(" % re.escape(name)).search(text, i)
            if not m:
                break
            depth, j = 1, m.end()
            while depth:
                depth += {"(": 1, ")": -1}.get(text[j], 0)
                j += 1
            inner = text[m.end():j - 1].strip()
            extra = ", ".join(arguments)
            text = text[:j - 1] + (", " if inner else "") + extra + text[j - 1:]
            i = j
    return text


def parse_stage(text, kind):
    """kind 1 vertex, 2 fragment: the stage's inputs, outputs, uniforms, textures, helpers and main body."""
    stage = {"inputs": [], "outputs": [], "uniforms": [], "textures": [], "helpers": [], "main": None,
             "fragColor": "gl_FragColor"}
    for item in split_top_level(drop_precision(strip_comments(text))):
        if item[0] == "func":
            header, body = item[1], item[2]
            m = re.match(r"(\w+)\s+(\w+)\s*\((.*)\)$", header, re.S)
            if not m:
                raise Unsupported("function " + header)
            if m.group(2) == "main":
                stage["main"] = body
            else:
                stage["helpers"].append((m.group(1), m.group(2), m.group(3), body))
            continue
        decl = " ".join(item[1].split())
        if not decl or decl.startswith("precision "):
            continue
        parts = decl.split(" ")
        if len(parts) != 3:
            raise Unsupported("declaration " + decl)
        qualifier, type_, name = parts
        if qualifier == "uniform":
            if type_ in ("sampler2D", "samplerCube", "sampler2DShadow"):
                stage["textures"].append((type_, name))
            elif type_ in UNIFORM_SIZES:
                stage["uniforms"].append((type_, name))
            else:
                raise Unsupported("uniform " + decl)
        elif qualifier == "attribute" or (qualifier == "in" and kind == 1):
            stage["inputs"].append((type_, name))
        elif qualifier == "varying" and kind == 1:
            stage["outputs"].append((type_, name))
        elif qualifier in ("varying", "in") and kind == 2:
            stage["inputs"].append((type_, name))
        elif qualifier == "out" and kind == 1:
            stage["outputs"].append((type_, name))
        elif qualifier == "out" and kind == 2:
            stage["fragColor"] = name
        else:
            raise Unsupported("declaration " + decl)
    if stage["main"] is None:
        raise Unsupported("no main")
    return stage


def metal_texture_type(sampler_type):
    return {"sampler2D": "texture2d<float>", "samplerCube": "texturecube<float>",
            "sampler2DShadow": "depth2d<float>"}[sampler_type]


def metal_type(glsl_type):
    if glsl_type not in TYPES:
        raise Unsupported("type " + glsl_type)
    return TYPES[glsl_type]


def translate(text, kind, defines):
    """(bindings lines, Metal text) of one stage."""
    stage = parse_stage(preprocess(text, defines | {"VERTEX" if kind == 1 else "FRAGMENT"}), kind)
    if kind == 1 and stage["textures"]:
        raise Unsupported("textures in the vertex stage")
    # The fragment's window position is a stage input in Metal ([[position]]).
    if kind == 2 and re.search(r"\bgl_FragCoord\b", text):
        stage["inputs"].append(("vec4", "_glesFragCoord"))
        stage["main"] = replace_words(stage["main"], {"gl_FragCoord": "_glesFragCoord"})
        stage["helpers"] = [(r, n, a, replace_words(b, {"gl_FragCoord": "_glesFragCoord"}))
                            for r, n, a, b in stage["helpers"]]
    names = {}
    for _, n in stage["uniforms"]:
        names[n] = "_mtl_u." + n
    for _, n in stage["inputs"]:
        names[n] = "_mtl_i." + n
    if kind == 1:
        for _, n in stage["outputs"]:
            names[n] = "_mtl_o." + n
        names["gl_Position"] = "_mtl_o.gl_Position"
    else:
        names[stage["fragColor"]] = "_fragColor"
    texture_names = [n for t, n in stage["textures"] if t != "sampler2DShadow"]
    shadow_names = [n for t, n in stage["textures"] if t == "sampler2DShadow"]

    lines = []
    out = ["#include <metal_stdlib>", "using namespace metal;"]
    # Stage input.
    has_input = kind == 1 or bool(stage["inputs"])
    if has_input:
        out.append("struct xlatMtlShaderInput {")
    for index, (t, n) in enumerate(stage["inputs"]):
        if kind == 1:
            if n not in CHANNELS:
                raise Unsupported("attribute " + n)
            lines.append('Bind "%s" ATTR%d' % (CHANNELS[n], index))
            out.append("  %s %s [[attribute(%d)]];" % (metal_type(t), n, index))
        elif n == "_glesFragCoord":
            out.append("  float4 _glesFragCoord [[position]];")
        else:
            out.append("  %s %s;" % (metal_type(t), n))
    if has_input:
        out.append("};")
    out.append("struct xlatMtlShaderOutput {")
    if kind == 1:
        out.append("  float4 gl_Position [[position]];")
        for t, n in stage["outputs"]:
            out.append("  %s %s;" % (metal_type(t), n))
    else:
        out.append("  half4 _glesFragData_0 [[color(0)]];")
    out.append("};")
    # Uniforms, in declaration order.
    out.append("struct xlatMtlShaderUniform {")
    offset = 0
    params = []
    for t, n in stage["uniforms"]:
        out.append("  %s %s;" % (metal_type(t), n))
        offset = (offset + UNIFORM_ALIGNMENTS[t] - 1) // UNIFORM_ALIGNMENTS[t] * UNIFORM_ALIGNMENTS[t]
        if t == "mat4":
            params.append("Matrix %d [%s]" % (offset, n))
        elif t in UNIFORM_DIMENSIONS:
            params.append("Vector %d [%s] %d" % (offset, n, UNIFORM_DIMENSIONS[t]))
        else:
            params.append("Vector %d [%s]" % (offset, n))
        offset += UNIFORM_SIZES[t]
    if not stage["uniforms"]:
        out.append("  float4 _unused;")
        offset = 16
    # The structure's size is a whole number of its 16-byte alignment.
    offset = (offset + 15) // 16 * 16
    out.append("};")
    lines.append('ConstBuffer "$Globals" %d' % offset)
    lines.extend(params)
    for unit, (t, n) in enumerate(stage["textures"]):
        lines.append("SetTexture %d [%s] %s %d" % (unit, n, "CUBE" if t == "samplerCube" else "2D", unit))
    lines.append('BindCB "$Globals" 0')
    # Helpers: those reading uniforms or textures take them as parameters under the entry's names (the
    # uniform structure, each texture with its sampler), and every call passes them on.
    # Helpers may read the stage's inputs (they then take the entry's input structure), never its outputs.
    stage_outputs = ({n for _, n in stage["outputs"]} if kind == 1 else set()) | {"gl_Position", stage["fragColor"]}
    stage_inputs = {n for _, n in stage["inputs"]}
    helpers_read_inputs = any(stage_inputs & set(WORD.findall(h[3])) for h in stage["helpers"])
    resources = ["constant xlatMtlShaderUniform& _mtl_u"]
    arguments = ["_mtl_u"]
    if helpers_read_inputs:
        resources.insert(0, "xlatMtlShaderInput _mtl_i")
        arguments.insert(0, "_mtl_i")
    for t, n in stage["textures"]:
        resources += ["%s %s" % (metal_texture_type(t), n), "sampler _mtlsmp_" + n]
        arguments += [n, "_mtlsmp_" + n]
    uniform_names = {n: "_mtl_u." + n for _, n in stage["uniforms"]}
    if helpers_read_inputs:
        uniform_names.update({n: "_mtl_i." + n for n in stage_inputs})
    helper_names = [h[1] for h in stage["helpers"]]
    for ret, name, args, body in stage["helpers"]:
        if stage_outputs & set(WORD.findall(body)):
            raise Unsupported("helper %s writes the stage's outputs" % name)
        # Parameters written back (inout, out) are references into the caller's thread memory.
        args = re.sub(r"\b(?:inout|out)\s+(\w+)\s+(\w+)", r"thread \1& \2", args)
        args = re.sub(r"\bin\s+(\w+)\s+(\w+)", r"\1 \2", args)
        args = ", ".join([a for a in [args.strip()] if a] + resources)
        body = pass_resources(code(body, uniform_names, texture_names, shadow_names), helper_names, arguments)
        out.append("%s %s(%s) {%s}" % (metal_type(ret) if ret != "void" else "void", name, code(args, {}, []), body))
    # Entry point.
    params = (["xlatMtlShaderInput _mtl_i [[stage_in]]"] if has_input else []) + [
        "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]"]
    for unit, (t, n) in enumerate(stage["textures"]):
        params.append("%s %s [[texture(%d)]]" % (metal_texture_type(t), n, unit))
        params.append("sampler _mtlsmp_%s [[sampler(%d)]]" % (n, unit))
    out.append("%s xlatMtlShaderOutput xlatMtlMain (%s)" % ("vertex" if kind == 1 else "fragment",
                                                           ", ".join(params)))
    out.append("{")
    out.append("  xlatMtlShaderOutput _mtl_o;")
    if kind == 2:
        out.append("  float4 _fragColor;")
    body = pass_resources(code(stage["main"], names, texture_names, shadow_names), [h[1] for h in stage["helpers"]],
                          arguments)
    if re.search(r"\breturn\b", body):
        raise Unsupported("return in main")
    out.extend("  " + l.strip() for l in body.strip().split("\n") if l.strip())
    if kind == 2:
        out.append("  _mtl_o._glesFragData_0 = half4(_fragColor);")
    out.append("  return _mtl_o;")
    out.append("}")
    header = "metal_vs" if kind == 1 else "metal_fs"
    return lines, header + "\n" + "\n".join(out) + "\n"


SUBPROGRAM = re.compile(r'( *)SubProgram "gles3 " \{([^\n]*)\n"(!!GLES3\n.*?)"\n *\}\n', re.S)
METAL = re.compile(r' *SubProgram "metal " \{.*?\n"metal_[vf]s\n.*?"\n *\}\n', re.S)


def program_kind_at(text, position):
    """1 for a sub-program inside Program "vp", 2 inside Program "fp"."""
    vp = text.rfind('Program "vp"', 0, position)
    fp = text.rfind('Program "fp"', 0, position)
    return 1 if vp > fp else 2


def convert(path):
    text = open(path).read()
    text = METAL.sub("", text)
    # Each stage first; a pass's variant (its keywords) gets Metal texts only when both its stages have one,
    # so that the two stages always agree on what passes between them.
    found, failed = [], set()
    for m in SUBPROGRAM.finditer(text):
        indent, keywords, body = m.group(1), m.group(2), m.group(3)
        variant = (len(re.findall(r"\bPass\s*\{", text[:m.start()])), keywords.strip())
        try:
            lines, metal = translate(body[len("!!GLES3\n"):], program_kind_at(text, m.start()), set())
        except Unsupported as e:
            failed.add(variant)
            print("no Metal text: %s line %d: %s" % (os.path.basename(path), text.count("\n", 0, m.start()) + 1, e))
            lines, metal = None, None
        found.append((m, variant, lines, metal))
    out, last = [], 0
    for m, variant, lines, metal in found:
        out.append(text[last:m.end()])
        last = m.end()
        if variant in failed:
            continue
        indent, keywords = m.group(1), m.group(2)
        block = indent + 'SubProgram "metal " {' + keywords + "\n"
        block += "".join(indent + "    " + l + "\n" for l in lines)
        block += '"' + metal + '"\n' + indent + "}\n"
        out.append(block)
    out.append(text[last:])
    open(path, "w").write("".join(out))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    files = sys.argv[1:] or sorted(glob.glob(os.path.join(here, "..", "..", "content", "shaders", "*.shader")))
    for f in files:
        convert(f)


if __name__ == "__main__":
    main()
