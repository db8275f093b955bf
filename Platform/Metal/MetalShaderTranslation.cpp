// Metal shading language subset to GLSL ES 3.00.
#include "Platform/Metal/MetalShaderTranslation.h"

#include <cctype>
#include <map>

namespace mtl
{
namespace
{
// One declaration as Parse reads it: "float4 pos [[position]]" gives type "float4", name "pos" and
// attribute "position". The type keeps its Metal spelling here; GlslType converts it when the GLSL
// text is written.
struct SourceMember
{
    std::string type;
    std::string name;
    std::string attribute; // the text inside [[ ]], empty without
};

// Members keep their source order. For a structure that becomes a std140 block this order sets the
// offsets, so the caller's buffer layout depends on it.
struct SourceStruct
{
    std::string name;
    std::vector<SourceMember> members;
};

// "constant Uniforms& u [[buffer(1)]]" is stored as type "Uniforms", name "u", attribute
// "buffer(1)" and constantRef true. The bare type name is what lets FindStruct look it up.
struct SourceParam
{
    std::string type; // without address space and reference
    std::string name;
    std::string attribute;
    // Marks a parameter that becomes a uniform block when it belongs to the entry point, and one
    // that is left out of a helper's signature.
    bool constantRef = false;
    // A helper's "thread T&" parameter: written back to the caller (GLSL "inout").
    bool threadRef = false;
};

// The qualifier separates entry points from helpers: a function without one is written out as a
// GLSL function, while the chosen entry becomes main().
struct SourceFunction
{
    std::string qualifier; // "vertex", "fragment" or empty
    std::string returnType;
    std::string name;
    std::vector<SourceParam> params;
    std::string signature; // the whole text up to the body
    std::string body;      // between the braces
};

std::string Trim(const std::string& s)
{
    // The cast to unsigned char is needed because isspace is undefined for negative values, which
    // a plain char can hold. Text made of blanks alone gives an empty string.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Replaces whole identifiers.
std::string ReplaceWord(const std::string& text, const std::string& from, const std::string& to)
{
    // The result is built apart from the input, so a replacement is not scanned again: "fmod" can
    // become "vorna_fmod" without matching itself. The word must not be empty, since a match would
    // then advance i by nothing.
    std::string out;
    size_t i = 0;
    while (i < text.size())
    {
        // Both neighbours must be outside an identifier, so "float4" does not match inside
        // "float4x4" or "my_float4". The input text is tested, not the output, which keeps the
        // check independent of earlier replacements.
        if (text.compare(i, from.size(), from) == 0 && (i == 0 || !IsIdent(text[i - 1])) &&
            (i + from.size() >= text.size() || !IsIdent(text[i + from.size()])))
        {
            out += to;
            i += from.size();
        }
        else
            out += text[i++];
    }
    return out;
}

// Splits "a [[x]]" into the text and the attribute.
std::string TakeAttribute(std::string& text)
{
    // The text is changed only when both "[[" and "]]" are found. Otherwise the result is empty
    // and the text stays as it was. One attribute is taken per call, the first.
    const size_t open = text.find("[[");
    if (open == std::string::npos)
        return std::string();
    const size_t close = text.find("]]", open);
    if (close == std::string::npos)
        return std::string();
    const std::string attribute = Trim(text.substr(open + 2, close - open - 2));
    // What stood before and after the attribute is joined, so the name ends up last, where
    // SplitDeclaration expects it.
    text = Trim(text.substr(0, open) + text.substr(close + 2));
    return attribute;
}

// "type name" with the name last.
bool SplitDeclaration(const std::string& decl, std::string& type, std::string& name)
{
    // Scans back over the trailing identifier: "texture2d<float> tex" gives name "tex" and type
    // "texture2d<float>", whatever the type contains. A lone word, or text that ends in something
    // else such as "a[4]", returns false and leaves both outputs untouched.
    const std::string t = Trim(decl);
    size_t e = t.size();
    while (e > 0 && IsIdent(t[e - 1]))
        --e;
    if (e == t.size() || e == 0)
        return false;
    name = t.substr(e);
    type = Trim(t.substr(0, e));
    return !type.empty();
}

// Takes the index of an opening brace and returns the index of the brace that closes it, stepping
// over nested pairs. Returns npos if the text ends first. Comments have to be gone already,
// because a brace inside one would be counted.
size_t MatchBrace(const std::string& s, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i)
    {
        if (s[i] == '{')
            ++depth;
        else if (s[i] == '}' && --depth == 0)
            return i;
    }
    return std::string::npos;
}

// Comments and preprocessor lines removed.
std::string Clean(const std::string& source)
{
    std::string out;
    size_t i = 0;
    // True while nothing but spaces or tabs has been copied since the last newline, so an indented
    // "#include" still counts as a directive and a '#' further along a line does not.
    bool lineStart = true;
    while (i < source.size())
    {
        if (source.compare(i, 2, "/*") == 0)
        {
            // An unclosed block comment swallows the rest of the source.
            const size_t e = source.find("*/", i + 2);
            i = e == std::string::npos ? source.size() : e + 2;
            continue;
        }
        if (source.compare(i, 2, "//") == 0)
        {
            // Stops at the newline without consuming it. The newline is then copied, which keeps
            // the neighbouring lines apart and sets lineStart again.
            while (i < source.size() && source[i] != '\n')
                ++i;
            continue;
        }
        if (lineStart && source[i] == '#')
        {
            while (i < source.size() && source[i] != '\n')
                ++i;
            continue;
        }
        lineStart = source[i] == '\n' || (lineStart && (source[i] == ' ' || source[i] == '\t'));
        out += source[i++];
    }
    return out;
}

// What Parse found at file level. Once error is set the lists may be incomplete, so the caller has
// to check it before using them.
struct SourceModule
{
    std::vector<SourceStruct> structs;
    std::vector<SourceFunction> functions;
    // File-level statements that end in ';' before any '{', stored without the ';'. Nothing checks
    // that such a statement really declares a function.
    std::vector<std::string> prototypes;
    std::string error;
};

// Walks the cleaned source one top-level item at a time. Each item is told apart by its first word
// and by whether ';' or '{' comes first. It stops at the first item it cannot read and reports
// that in error.
SourceModule Parse(const std::string& source)
{
    SourceModule m;
    const std::string s = Clean(source);
    size_t i = 0;
    while (i < s.size())
    {
        // The ';' is skipped too, since the one after a structure's closing brace would otherwise
        // be stored as an empty prototype.
        while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ';'))
            ++i;
        if (i >= s.size())
            break;
        if (s.compare(i, 5, "using") == 0)
        {
            i = s.find(';', i);
            i = i == std::string::npos ? s.size() : i + 1;
            continue;
        }
        // Whichever comes first decides: "float f(float x);" meets ';' and is a prototype, "float
        // f(float x) { return x; }" meets '{' and has a body to match.
        const size_t brace = s.find('{', i);
        const size_t semi = s.find(';', i);
        if (semi != std::string::npos && (brace == std::string::npos || semi < brace))
        {
            m.prototypes.push_back(Trim(s.substr(i, semi - i)));
            i = semi + 1;
            continue;
        }
        if (brace == std::string::npos)
        {
            m.error = "unexpected text at the end";
            break;
        }
        const size_t close = MatchBrace(s, brace);
        if (close == std::string::npos)
        {
            m.error = "unbalanced braces";
            break;
        }
        const std::string head = Trim(s.substr(i, brace - i));
        const std::string body = s.substr(brace + 1, close - brace - 1);
        // Moves past the whole item before its head is examined, so the structure branch can
        // simply continue with the loop.
        i = close + 1;
        if (head.compare(0, 7, "struct ") == 0)
        {
            SourceStruct st;
            st.name = Trim(head.substr(7));
            size_t p = 0;
            while (p < body.size())
            {
                // Members end at ';'. Text after the last ';' is ignored, and empty declarations
                // are skipped.
                const size_t e = body.find(';', p);
                if (e == std::string::npos)
                    break;
                std::string decl = Trim(body.substr(p, e - p));
                p = e + 1;
                if (decl.empty())
                    continue;
                SourceMember member;
                // The attribute has to come off first: with "[[position]]" still at the end,
                // SplitDeclaration would find no name there and fail.
                member.attribute = TakeAttribute(decl);
                if (!SplitDeclaration(decl, member.type, member.name))
                {
                    m.error = "cannot read member '" + decl + "'";
                    return m;
                }
                st.members.push_back(member);
            }
            m.structs.push_back(st);
            continue;
        }
        SourceFunction f;
        f.signature = head;
        f.body = body;
        // The first '(' follows the function name, but the closing one is searched from the end,
        // because attributes such as "[[buffer(0)]]" bring parentheses of their own.
        const size_t open = head.find('(');
        const size_t closeParen = head.rfind(')');
        if (open == std::string::npos || closeParen == std::string::npos)
        {
            m.error = "cannot read '" + head + "'";
            break;
        }
        // With the qualifier cut off, "vertex VOut main0" leaves "VOut main0", which splits into
        // return type and name like any other declaration.
        std::string decl = Trim(head.substr(0, open));
        if (decl.compare(0, 7, "vertex ") == 0)
            f.qualifier = "vertex", decl = Trim(decl.substr(7));
        else if (decl.compare(0, 9, "fragment ") == 0)
            f.qualifier = "fragment", decl = Trim(decl.substr(9));
        SplitDeclaration(decl, f.returnType, f.name);
        // Parameters split at top-level commas.
        const std::string params = head.substr(open + 1, closeParen - open - 1);
        // Counts '<', '(' and '[' together, so a comma inside template arguments or an attribute
        // does not split a parameter.
        int depth = 0;
        size_t start = 0;
        // Runs one step past the end on purpose: the ',' supplied there closes the last parameter,
        // so it needs no code of its own after the loop.
        for (size_t k = 0; k <= params.size(); ++k)
        {
            const char c = k < params.size() ? params[k] : ',';
            if (c == '<' || c == '(' || c == '[')
                ++depth;
            else if (c == '>' || c == ')' || c == ']')
                --depth;
            else if (c == ',' && depth == 0)
            {
                std::string pd = Trim(params.substr(start, k - start));
                start = k + 1;
                if (pd.empty())
                    continue;
                SourceParam param;
                // The order matters: the attribute goes first so that the name is last, then the
                // address space, and the '&' after the test for "thread", which looks for it.
                param.attribute = TakeAttribute(pd);
                if (pd.compare(0, 9, "constant ") == 0)
                {
                    param.constantRef = true;
                    pd = Trim(pd.substr(9));
                }
                else if (pd.compare(0, 7, "thread ") == 0 && pd.find('&') != std::string::npos)
                {
                    param.threadRef = true;
                    pd = Trim(pd.substr(7));
                }
                // A blank in place of '&' lets "Uniforms& u" and "Uniforms &u" both split into
                // "Uniforms" and "u".
                for (char& ch : pd)
                    if (ch == '&')
                        ch = ' ';
                SplitDeclaration(pd, param.type, param.name);
                f.params.push_back(param);
            }
        }
        m.functions.push_back(f);
    }
    return m;
}

// Types outside the table come back unchanged, which covers "float" and the names of structures as
// well as types spelled alike in both languages. The half types take the float spellings, so they
// get the highp default of the prelude.
std::string GlslType(const std::string& type)
{
    static const std::map<std::string, std::string> kTypes = {
        {"float4x4", "mat4"}, {"float3x3", "mat3"}, {"float2x2", "mat2"}, {"float4", "vec4"}, {"float3", "vec3"},
        {"float2", "vec2"},   {"half4", "vec4"},    {"half3", "vec3"},    {"half2", "vec2"},  {"half", "float"},
        {"int4", "ivec4"},    {"int3", "ivec3"},    {"int2", "ivec2"},    {"uint", "uint"}};
    const auto found = kTypes.find(type);
    return found != kTypes.end() ? found->second : type;
}

// Expressions and statements: types, functions and literals to their GLSL spelling.
std::string GlslCode(std::string text)
{
    // Replacement works on whole identifiers, so the order of this list does not matter: "half"
    // leaves "half4" alone. Constructor calls are converted along with declarations, as "float4("
    // becomes "vec4(".
    for (const char* t : {"float4x4", "float3x3", "float2x2", "float4", "float3", "float2", "half4", "half3", "half2",
                          "half", "int4", "int3", "int2"})
        text = ReplaceWord(text, t, GlslType(t));
    text = ReplaceWord(text, "rsqrt", "inversesqrt");
    // Metal's fmod truncates the quotient (GLSL's mod floors it): the prelude's vorna_fmod does as Metal does.
    text = ReplaceWord(text, "fmod", "vorna_fmod");
    text = ReplaceWord(text, "discard_fragment()", "discard");
    // "discard_fragment()" is not one word: replace the call form.
    for (size_t p = text.find("discard_fragment()"); p != std::string::npos; p = text.find("discard_fragment()"))
        text.replace(p, 18, "discard");
    // GLSL has no cast to void, so this statement is removed.
    for (size_t p = text.find("(void)prev;"); p != std::string::npos; p = text.find("(void)prev;"))
        text.erase(p, 11);
    // Float literals with an f suffix.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Candidates are an 'f' right after a digit that ends its word: "1.0f" qualifies, "2foo"
        // does not.
        if (text[i] == 'f' && i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
            (i + 1 >= text.size() || !IsIdent(text[i + 1])))
        {
            // Walks back to the start of the number to see what precedes it. For "1.0f" that is no
            // identifier character, so the 'f' goes. In "v1f" and "0x1f" the walk stops at 'v' and
            // 'x', and the 'f' stays as part of the name or of the hexadecimal number.
            size_t k = i;
            while (k > 0 && (std::isdigit(static_cast<unsigned char>(text[k - 1])) || text[k - 1] == '.'))
                --k;
            if (k == 0 || !IsIdent(text[k - 1]))
                continue; // drop the suffix
        }
        out += text[i];
    }
    return out;
}

// tex.sample(smp, coord) -> texture(tex, coord).
std::string RewriteSamples(const std::string& text, const std::vector<std::string>& textures)
{
    std::string out = text;
    for (const std::string& tex : textures)
    {
        // Everything from the texture name to the first comma is replaced, which removes the
        // sampler: "tex.sample(smp, uv)" becomes "texture(tex, uv)". This relies on the sampler
        // still being the first argument, which DropArguments takes care to keep.
        const std::string call = tex + ".sample(";
        for (size_t p = out.find(call); p != std::string::npos; p = out.find(call, p))
        {
            // The match is the tail of a longer name, such as "mytex" when looking for "tex", so
            // the search goes on behind it.
            if (p > 0 && IsIdent(out[p - 1]))
            {
                p += call.size();
                continue;
            }
            const size_t args = p + call.size();
            const size_t comma = out.find(',', args);
            if (comma == std::string::npos)
                break;
            out.replace(p, comma + 1 - p, "texture(" + tex + ",");
        }
    }
    return out;
}

// tex.sample_compare(smp, coord, reference) on a depth texture becomes texture(tex, vec3(coord, reference)):
// the sampler's compare function is the GL texture unit's (the executor turns comparison on for it).
std::string RewriteCompareSamples(const std::string& text, const std::vector<std::string>& depthTextures)
{
    std::string out = text;
    for (const std::string& tex : depthTextures)
    {
        const std::string call = tex + ".sample_compare(";
        for (size_t p = out.find(call); p != std::string::npos; p = out.find(call, p))
        {
            if (p > 0 && IsIdent(out[p - 1]))
            {
                p += call.size();
                continue;
            }
            // The arguments, split at the commas outside parentheses.
            std::vector<std::string> args(1);
            // Collects arguments up to the ')' that closes the call. Commas inside nested
            // parentheses or brackets belong to the argument, so "float2(a, b)" stays in one
            // piece.
            size_t i = p + call.size();
            int depth = 0;
            for (; i < out.size(); ++i)
            {
                const char c = out[i];
                if (c == ')' && depth == 0)
                    break;
                if (c == '(' || c == '[')
                    ++depth;
                else if (c == ')' || c == ']')
                    --depth;
                if (c == ',' && depth == 0)
                    args.emplace_back();
                else
                    args.back() += c;
            }
            if (i >= out.size())
                break; // unbalanced: left as it is, GLSL refuses it
            // The sampler argument may already be gone (helpers lose their sampler parameters).
            if (args.size() == 3)
                args.erase(args.begin());
            // With "shadow" as the texture, "shadow.sample_compare(smp, uv, d)" splits into three,
            // loses "smp" and becomes "texture(shadow, vec3(uv, d))". sampler2DShadow compares
            // against the third component.
            const std::string replacement =
                args.size() == 2 ? "texture(" + tex + ", vec3(" + Trim(args[0]) + ", " + Trim(args[1]) + "))"
                                 : "texture(" + tex + ", vec3(0.0))";
            out.replace(p, i + 1 - p, replacement);
            p += replacement.size();
        }
    }
    return out;
}

// The pointer refers into the module's own list and stays valid while that list is not changed.
// Returns null for an unknown name, which the fragment output code uses to recognise a plain
// return type such as "float4".
const SourceStruct* FindStruct(const SourceModule& m, const std::string& name)
{
    for (const SourceStruct& s : m.structs)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Reads the index out of an attribute: "buffer(1)" gives 1 and "texture(3)" gives 3, as atoi stops
// at the ')'. Without a parenthesis, or without digits right after it, the result is 0.
int NumberIn(const std::string& attribute)
{
    const size_t open = attribute.find('(');
    return open == std::string::npos ? 0 : std::atoi(attribute.c_str() + open + 1);
}

// Replaces every "return X;" of the entry body with the output writes.
std::string RewriteReturns(const std::string& body, const std::string& writes /* uses $ for X */)
{
    std::string out;
    size_t i = 0;
    while (i < body.size())
    {
        // Longer identifiers that contain "return", such as "returned", are copied unchanged,
        // including the matched part, so that the search moves on.
        const size_t p = body.find("return", i);
        if (p == std::string::npos || (p > 0 && IsIdent(body[p - 1])) ||
            (p + 6 < body.size() && IsIdent(body[p + 6])))
        {
            if (p == std::string::npos)
            {
                out += body.substr(i);
                break;
            }
            out += body.substr(i, p + 6 - i);
            i = p + 6;
            continue;
        }
        const size_t semi = body.find(';', p);
        if (semi == std::string::npos)
        {
            out += body.substr(i);
            break;
        }
        // The value is the text up to the next ';'. It is pasted once for each '$', so it is
        // evaluated once per output written.
        const std::string value = Trim(body.substr(p + 6, semi - p - 6));
        // The writes are built anew: a '$' inside the value is text of the program, never a place to fill.
        std::string w;
        for (const char c : writes)
            w += c == '$' ? "(" + value + ")" : std::string(1, c);
        // The braces keep writes and return together under an if without braces: "if (a) return
        // c;" with the writes "vorna_out_color = $;" becomes "if (a) { vorna_out_color = (c);
        // return; }". The parentheses round the value let ".member" apply to a whole expression.
        out += body.substr(i, p - i) + "{ " + w + " return; }";
        i = semi + 1;
    }
    return out;
}
// Texture types are matched by prefix because they carry template arguments, as in
// "texture2d<float>". A sampler has none and is compared whole.
bool IsResourceType(const std::string& type)
{
    return type.compare(0, 9, "texture2d") == 0 || type.compare(0, 11, "texturecube") == 0 ||
           type.compare(0, 7, "depth2d") == 0 || type == "sampler";
}

// Removes call arguments that are exactly one of the names (", name" before ',' or ')', or "(name" before
// ',' or ')').
std::string DropArguments(std::string text, const std::vector<std::string>& names)
{
    // Captures text by reference, so it sees the string as already shortened by earlier removals.
    auto skipSpace = [&](size_t i)
    {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        return i;
    };
    for (const std::string& name : names)
        for (size_t p = text.find(name); p != std::string::npos; p = text.find(name, p + 1))
        {
            // The name has to be a complete argument. In "shade(uv, u.color)" the resource "u" is
            // kept, since it is part of "uv" in one place and followed by '.' in the other.
            const size_t end = p + name.size();
            if ((p > 0 && IsIdent(text[p - 1])) || (end < text.size() && IsIdent(text[end])))
                continue;
            const size_t after = skipSpace(end);
            if (after >= text.size() || (text[after] != ',' && text[after] != ')'))
                continue;
            size_t before = p;
            while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1])))
                --before;
            if (before == 0)
                continue;
            // "shade(uv, tex, smp)" loses ", tex" and then ", smp" and ends as "shade(uv)";
            // "shade(tex, uv)" ends as "shade(uv)". A sampler directly after "sample(" stays,
            // because RewriteSamples cuts at the first comma and would otherwise take the
            // coordinate with it.
            if (text[before - 1] == ',')
                text.erase(before - 1, end - (before - 1)); // ", name"
            else if (text[before - 1] == '(' && !(before >= 7 && text.compare(before - 7, 6, "sample") == 0) &&
                     !(before >= 15 &&
                       text.compare(before - 15, 14, "sample_compare") == 0)) // not tex.sample(smp, ...)
                text.erase(before, (text[after] == ',' ? skipSpace(after + 1) : after) - before); // "(name, "
            else
                continue;
            // Resumes where the text was cut, so a second mention of the name that moved up to
            // this place is still found.
            p = before > 0 ? before - 1 : 0;
        }
    return text;
}

// A stage interface name: the prefix and the member, with no "__" (reserved in GLSL ES).
std::string Interface(const std::string& prefix, const std::string& member)
{
    // "vorna_v_" with member "_x" gives "vorna_v__x" and then "vorna_v_0x". Vertex outputs and
    // fragment inputs are linked by name, so both stages have to build their names here with the
    // same prefix and member.
    std::string name = prefix + member;
    for (size_t p = name.find("__"); p != std::string::npos; p = name.find("__", p))
        name.replace(p, 2, "_0");
    return name;
}

// Members named like GLSL's built-ins ("gl_Position" in translated output structures) are reserved in
// GLSL: they are renamed in the structures and wherever the functions reach them as members.
void RenameReservedMembers(SourceModule& m)
{
    for (SourceStruct& st : m.structs)
        for (SourceMember& mem : st.members)
        {
            if (mem.name.compare(0, 3, "gl_") != 0)
                continue;
            // The leading '.' limits the change to member accesses, so ".gl_Position" becomes
            // ".vorna_gl_Position". The match is by name alone, whatever the structure. If a
            // second structure has the same member, its pass finds the bodies already changed and
            // just renames the member.
            const std::string from = "." + mem.name, to = ".vorna_" + mem.name;
            for (SourceFunction& f : m.functions)
                for (size_t p = f.body.find(from); p != std::string::npos; p = f.body.find(from, p))
                {
                    const size_t end = p + from.size();
                    if (end < f.body.size() && IsIdent(f.body[end]))
                    {
                        p = end;
                        continue;
                    }
                    f.body.replace(p, from.size(), to);
                    p += to.size();
                }
            mem.name = "vorna_" + mem.name;
        }
}
} // namespace

// Builds one complete GLSL program text for one entry point; kind 1 means a vertex function and
// any other value a fragment function. Declarations are written in the order GLSL needs them:
// structures, uniforms and inputs, outputs, helpers, then main(). Failures return early with error
// filled in, and ok is set only after the text is complete.
TranslatedFunction TranslateMetalFunction(const std::string& source, const std::string& entryPoint, int kind)
{
    TranslatedFunction result;
    SourceModule m = Parse(source);
    if (!m.error.empty())
    {
        result.error = m.error;
        return result;
    }
    // Has to run before any text is generated: the declarations, the prologue and the output
    // writes all take member names from the structures, while the function bodies are edited here
    // to match.
    RenameReservedMembers(m);
    // Points into m.functions, so that list must not grow or shrink from here on. The qualifier is
    // checked as well as the name, so a helper or the other stage's function is not picked by
    // mistake.
    const SourceFunction* entry = nullptr;
    for (const SourceFunction& f : m.functions)
        if (f.name == entryPoint && f.qualifier == (kind == 1 ? "vertex" : "fragment"))
            entry = &f;
    if (!entry)
    {
        result.error = "no " + std::string(kind == 1 ? "vertex" : "fragment") + " function " + entryPoint;
        return result;
    }

    // The version directive has to be the first line of the text. The default precisions matter
    // because GLSL ES has none for float in fragment shaders.
    std::string s = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    // Truncation keeps the sign of x: vorna_fmod(-5.5, 2.0) is -5.5 - 2.0 * trunc(-2.75) = -1.5,
    // where GLSL's mod would give 0.5.
    s += "float vorna_fmod(float x, float y) { return x - y * trunc(x / y); }\n"
         "vec2 vorna_fmod(vec2 x, vec2 y) { return x - y * trunc(x / y); }\n"
         "vec2 vorna_fmod(vec2 x, float y) { return x - y * trunc(x / y); }\n"
         "vec3 vorna_fmod(vec3 x, vec3 y) { return x - y * trunc(x / y); }\n"
         "vec3 vorna_fmod(vec3 x, float y) { return x - y * trunc(x / y); }\n"
         "vec4 vorna_fmod(vec4 x, vec4 y) { return x - y * trunc(x / y); }\n"
         "vec4 vorna_fmod(vec4 x, float y) { return x - y * trunc(x / y); }\n";
    // Uniform structures become blocks; every other structure is declared as it is.
    std::vector<std::string> blockTypes;
    for (const SourceParam& p : entry->params)
        if (p.constantRef)
            blockTypes.push_back(p.type);
    auto isBlock = [&](const std::string& n)
    {
        for (const std::string& b : blockTypes)
            if (b == n)
                return true;
        return false;
    };
    // Source order is kept, so a structure used as a member of a later one is declared before it.
    // Attributes are not written; their meaning goes into the interface declarations below.
    for (const SourceStruct& st : m.structs)
    {
        if (isBlock(st.name))
            continue;
        s += "struct " + st.name + "\n{\n";
        for (const SourceMember& mem : st.members)
            s += "    " + GlslType(mem.type) + " " + mem.name + ";\n";
        s += "};\n";
    }
    std::vector<std::string> textures, depthTextures;
    // Statements placed at the start of main(), before the entry's own body, which expects its
    // stage input to be filled already.
    std::string prologue;
    for (const SourceParam& p : entry->params)
    {
        if (p.constantRef)
        {
            const SourceStruct* st = FindStruct(m, p.type);
            if (!st)
            {
                result.error = "unknown constant buffer type " + p.type;
                return result;
            }
            // Blocks are named per stage: translated programs give both stages' uniform structures the
            // same name with different members, which GLSL would link as one block.
            const std::string block = (kind == 1 ? "vs_" : "fs_") + p.type;
            s += "layout(std140) uniform " + block + "\n{\n";
            for (const SourceMember& mem : st->members)
                s += "    " + GlslType(mem.type) + " " + mem.name + ";\n";
            // The parameter name becomes the block's instance name, so "u.color" in the bodies
            // stays valid without rewriting.
            s += "} " + p.name + ";\n";
            // Pairs the GLSL block name with the Metal buffer index, so the caller can connect the
            // two.
            result.uniformBlocks.push_back({block, NumberIn(p.attribute)});
        }
        else if (p.type.compare(0, 9, "texture2d") == 0 || p.type.compare(0, 11, "texturecube") == 0)
        {
            // Index 7 is the first character after "texture": 'c' in "texturecube", '2' in
            // "texture2d".
            s += std::string("uniform ") + (p.type[7] == 'c' ? "samplerCube " : "sampler2D ") + p.name + ";\n";
            result.textures.push_back({p.name, NumberIn(p.attribute)});
            textures.push_back(p.name);
        }
        else if (p.type.compare(0, 7, "depth2d") == 0)
        {
            s += "uniform highp sampler2DShadow " + p.name + ";\n";
            result.textures.push_back({p.name, NumberIn(p.attribute)});
            // Listed in textures as well; this second list holds the indices of those that need
            // comparison.
            result.shadowTextures.push_back(NumberIn(p.attribute));
            depthTextures.push_back(p.name);
        }
        else if (p.type == "sampler")
            continue;
        else if (p.attribute == "stage_in")
        {
            const SourceStruct* st = FindStruct(m, p.type);
            if (!st)
            {
                result.error = "unknown stage input " + p.type;
                return result;
            }
            // Stage input arrives as separate globals in GLSL, so main() declares the structure as
            // a local variable under the parameter's name and copies the members in. The body can
            // then use it as it did in Metal.
            prologue += "    " + p.type + " " + p.name + ";\n";
            for (const SourceMember& mem : st->members)
            {
                if (kind == 1)
                {
                    // "float3 pos [[attribute(2)]]" in a parameter "v" gives "layout(location = 2)
                    // in vec3 vorna_in_pos;" and the copy "v.pos = vorna_in_pos;".
                    const int location = NumberIn(mem.attribute);
                    s += "layout(location = " + std::to_string(location) + ") in " + GlslType(mem.type) +
                         " " + Interface("vorna_in_", mem.name) + ";\n";
                    prologue += "    " + p.name + "." + mem.name + " = " + Interface("vorna_in_", mem.name) + ";\n";
                }
                else if (mem.attribute == "position")
                    prologue += "    " + p.name + "." + mem.name + " = gl_FragCoord;\n";
                else
                {
                    s += "in " + GlslType(mem.type) + " " + Interface("vorna_v_", mem.name) + ";\n";
                    prologue += "    " + p.name + "." + mem.name + " = " + Interface("vorna_v_", mem.name) + ";\n";
                    result.varyings.push_back(mem.name);
                }
            }
        }
        else
        {
            // Parameters of any other kind stop the translation, as nothing would declare their
            // names in the GLSL text.
            result.error = "unsupported parameter " + p.type + " " + p.name;
            return result;
        }
    }

    // The outputs.
    std::string writes;
    // A vertex function must return a known structure, as the position is found through its member
    // attributes. The clip space change comes after the member writes because it reads
    // gl_Position. Depth z becomes 2z - w, so Metal's near value 0 maps to -w and its far value w
    // stays w.
    if (kind == 1)
    {
        const SourceStruct* out = FindStruct(m, entry->returnType);
        if (!out)
        {
            result.error = "unknown vertex output " + entry->returnType;
            return result;
        }
        for (const SourceMember& mem : out->members)
        {
            if (mem.attribute == "position")
                writes += "gl_Position = $." + mem.name + "; ";
            else if (mem.attribute == "point_size")
                writes += "gl_PointSize = $." + mem.name + "; ";
            else
            {
                s += "out " + GlslType(mem.type) + " " + Interface("vorna_v_", mem.name) + ";\n";
                writes += Interface("vorna_v_", mem.name) + " = $." + mem.name + "; ";
                result.varyings.push_back(mem.name);
            }
        }
        // Metal's clip space: depth 0..1, and y mirrored so that row 0 is the top row.
        writes += "gl_Position.y = -gl_Position.y; gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;";
    }
    else
    {
        if (const SourceStruct* out = FindStruct(m, entry->returnType))
        {
            for (const SourceMember& mem : out->members)
            {
                // The number in "color(1)" selects output location 1; a member without a number
                // goes to location 0.
                const int location = NumberIn(mem.attribute);
                s += "layout(location = " + std::to_string(location) + ") out " + GlslType(mem.type) +
                     " " + Interface("vorna_out_", mem.name) + ";\n";
                writes += Interface("vorna_out_", mem.name) + " = $." + mem.name + "; ";
            }
        }
        else
        {
            s += "layout(location = 0) out " + GlslType(entry->returnType) + " vorna_out_color;\n";
            writes = "vorna_out_color = $;";
        }
    }

    // The entry's constant buffers, textures and samplers are globals in GLSL: helper functions that take
    // them as parameters (under the entry's names) lose those parameters, and their calls the arguments.
    std::vector<std::string> resources;
    // Collects the names that are now globals, or gone in the case of samplers. DropArguments
    // removes them from calls just as the signatures below leave out the matching parameters, and
    // the two have to agree or the argument counts differ.
    for (const SourceParam& p : entry->params)
        if (p.constantRef || IsResourceType(p.type))
            resources.push_back(p.name);
    for (const std::string& proto : m.prototypes)
        s += GlslCode(proto) + ";\n";
    for (const SourceFunction& f : m.functions)
    {
        // Other entry points in the same source are skipped; the chosen one is written as main()
        // at the end.
        if (!f.qualifier.empty())
            continue;
        std::string sig = f.returnType + " " + f.name + "(";
        bool first = true;
        for (const SourceParam& p : f.params)
        {
            if (p.constantRef || IsResourceType(p.type))
                continue;
            // Types are still in Metal spelling at this point; GlslCode converts the finished
            // signature as a whole.
            sig += (first ? "" : ", ") + std::string(p.threadRef ? "inout " : "") + p.type + " " + p.name;
            first = false;
        }
        sig += ")";
        s +=
            GlslCode(sig) + "\n{" +
            RewriteCompareSamples(RewriteSamples(GlslCode(DropArguments(f.body, resources)), textures), depthTextures) +
            "}\n";
    }
    // The inner steps depend on their order. DropArguments runs while calls still read
    // "tex.sample(smp, uv)"; after RewriteSamples it would take "tex" out of "texture(tex, uv)" as
    // an argument to drop. RewriteReturns comes last, so the output writes are pasted round values
    // that are already GLSL.
    s += "void main()\n{\n" + prologue +
         RewriteReturns(RewriteCompareSamples(RewriteSamples(GlslCode(DropArguments(entry->body, resources)), textures),
                                              depthTextures),
                        writes) +
         "\n}\n";
    result.glsl = s;
    result.ok = true;
    return result;
}
} // namespace mtl
