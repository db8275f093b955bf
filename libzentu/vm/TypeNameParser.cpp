// The type-name parser: namespace, name, nested names, generic arguments, pointer, array and
// by-reference modifiers, and an assembly name with its properties. Every read is bounded by the end.
//
// Rules kept: generic arguments nested deeper than `kTypeNameMaxDepth` (32) are refused with the reason in `error`;
// every read is bounded by the text's end; the sum of nested arities stops past half the remaining text, and an
// arity no argument list in the rest of the text could meet is refused before it sizes the list.
#include "libzentu/vm/TypeNameParser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm
{
namespace
{

// A recursive-descent parser that moves one cursor forward through the text and fills a
// ZentuTypeNameParseInfo on the way: name, nested names, generic arguments, pointers, arrays,
// by-reference, then the assembly. Each generic argument gets a nested parser over the same text
// with an info of its own, and the outer parser goes on from the cursor where the nested one
// stopped. A failed parse returns false with the reason in error and may leave info partly filled.
// A top-level parser has to be set up by ZentuTypeNameParserInit before either parse function
// runs.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool AtEnd(const ZentuTypeNameParser* p) { return p->cursor >= p->end; }
// The end reads as '\0', which is none of the characters callers look for, so they can compare
// without a separate end test.
char Peek(const ZentuTypeNameParser* p) { return AtEnd(p) ? '\0' : *p->cursor; }

void SkipBlanks(ZentuTypeNameParser* p)
{
    while (!AtEnd(p) && IsBlank(*p->cursor))
        ++p->cursor;
}

bool Fail(ZentuTypeNameParser* p, const char* reason)
{
    // The first reason is kept, so a more general message from further out cannot replace it.
    if (p->error.empty())
        p->error = reason;
    return false;
}

// The full stop counts only in type names, where it separates the namespace. An assembly name such
// as "System.Core" has to be read through its dots.
bool IsStop(char c, bool withFullStop)
{
    switch (c)
    {
    case '"':
    case '&':
    case '*':
    case '+':
    case ',':
    case '=':
    case '[':
    case ']':
    case '`':
        return true;
    case '.':
        return withFullStop;
    default:
        return false;
    }
}

// Scans up to an unescaped stop character; a backslash takes the next character along, both kept.
void ScanIdentifier(ZentuTypeNameParser* p, bool withFullStop)
{
    while (!AtEnd(p))
    {
        const char c = *p->cursor;
        if (c == '\\')
        {
            // A step of two from the last character would put the cursor past end, so a trailing
            // backslash is taken alone.
            p->cursor += (p->cursor + 1 < p->end) ? 2 : 1;
            continue;
        }
        if (IsStop(c, withFullStop))
            return;
        ++p->cursor;
    }
}

// After a "`": the digits of an arity; false without any.
bool ReadArity(ZentuTypeNameParser* p, int* arity)
{
    ++p->cursor;
    const char* digits = p->cursor;
    long value = 0;
    while (!AtEnd(p) && *p->cursor >= '0' && *p->cursor <= '9')
    {
        value = value * 10 + (*p->cursor - '0');
        // Tested after each digit: value is at most 65535 before the next one, so it peaks at
        // 655359 and cannot overflow even a 32-bit long.
        if (value > 0xFFFF)
            return false;
        ++p->cursor;
    }
    if (p->cursor == digits)
        return false;
    *arity = static_cast<int>(value);
    return true;
}

// Each generic argument takes at least one character and a separator of the text that follows, so no
// argument list can meet an arity beyond half the remaining text: the sum of nested arities stops just
// past that (it could overflow otherwise), and such an arity is refused before it sizes the argument list.
const char* const kArityTooLarge = "the generic arity exceeds what the rest of the type name can hold";

int64_t ArityRoom(const ZentuTypeNameParser* p) { return static_cast<int64_t>(p->end - p->cursor) / 2; }

// Adds in 64 bits, then cuts the sum to one more than ArityRoom. With 10 characters left the room
// is 5, so 4 + 9 becomes 6, which is still too large for the test before the argument list. The
// room only shrinks as the cursor moves on, so a sum cut here stays too large.
int AddArity(const ZentuTypeNameParser* p, int arity, int more)
{
    const int64_t sum = static_cast<int64_t>(arity) + more;
    return static_cast<int>(std::min<int64_t>(sum, std::min<int64_t>(ArityRoom(p) + 1, INT32_MAX)));
}

// The character after the cursor's "[", looking past at most one blank.
char AfterBracket(const ZentuTypeNameParser* p)
{
    const char* c = p->cursor + 1;
    if (c < p->end && IsBlank(*c))
        ++c;
    return c < p->end ? *c : '\0';
}

// Reads ", Key=Value" pairs into the assembly parts. True means that the list has ended, be it at
// the end of the text or at a pair that stops it; false is kept for an empty Version.
bool ReadProperties(ZentuTypeNameParser* p)
{
    ZentuAssemblyNameParts& a = p->info->assembly;
    while (Peek(p) == ',')
    {
        ++p->cursor;
        SkipBlanks(p);
        const char* key = p->cursor;
        while (!AtEnd(p) && *p->cursor != '=')
            ++p->cursor;
        if (AtEnd(p))
            return true; // a missing "=" stops the list
        const std::string name(key, p->cursor);
        // An empty version would otherwise read as 0.0.0.0 and name an assembly the text never gave.
        if (p->cursor + 1 >= p->end)
            return name != "Version"; // a "=" at the very end stops the list
        ++p->cursor;
        const char* value = p->cursor;
        // A "]" ends the value too, because the assembly name of a bracketed generic argument is
        // followed by the bracket that closes the argument.
        while (!AtEnd(p) && *p->cursor != ',' && *p->cursor != ']')
            ++p->cursor;
        const std::string text(value, p->cursor);
        if (name == "Version")
        {
            if (text.empty())
                return false;
            uint16_t parts[4] = {};
            int separators = 0;
            const char* start = text.c_str();
            for (const char* c = start;; ++c)
            {
                if (*c == '.' || *c == '\0')
                {
                    if (separators < 3 && *c == '.')
                        parts[separators] = static_cast<uint16_t>(std::strtoul(start, nullptr, 10));
                    else if (separators == 3)
                        parts[3] = static_cast<uint16_t>(std::strtoul(start, nullptr, 10));
                    if (*c == '\0')
                        break;
                    ++separators;
                    start = c + 1;
                }
            }
            a.major = parts[0];
            a.minor = parts[1];
            a.build = parts[2];
            a.revision = parts[3];
            if (separators < 3)
                return true;
        }
        else if (name == "PublicKey")
        {
            // The word "null" is how a name without a key is written, so the field keeps its
            // earlier value.
            if (text != "null")
                a.publicKey = text;
        }
        else if (name == "PublicKeyToken")
        {
            if (text != "null")
            {
                // The buffer holds exactly 16 characters and a terminator; a token of another
                // length is not copied and ends the list.
                if (text.size() != 16)
                    return true;
                std::memcpy(a.publicKeyToken, text.c_str(), 16);
                a.publicKeyToken[16] = '\0';
            }
        }
        else if (name == "Culture")
        {
            a.culture = text;
        }
        else
        {
            // An unknown key ends the list without an error, its value already consumed. Anything
            // after it stays unread at the cursor.
            return true;
        }
    }
    return true;
}

bool ReadAssemblyName(ZentuTypeNameParser* p)
{
    const char* start = p->cursor;
    ScanIdentifier(p, false);
    p->info->assembly.name.assign(start, p->cursor);
    SkipBlanks(p);
    return ReadProperties(p);
}

} // namespace

// Parsing appends to nestedNames, modifiers and genericArguments without emptying them first, so
// an info used for a second parse has to be reset in between, or the parts of both names would
// pile up.
void ZentuTypeNameParseInfoInit(ZentuTypeNameParseInfo* info) { *info = ZentuTypeNameParseInfo(); }
void ZentuTypeNameParseInfoDestroy(ZentuTypeNameParseInfo* info) { *info = ZentuTypeNameParseInfo(); }

void ZentuTypeNameParserInit(ZentuTypeNameParser* parser, ZentuTypeNameParseInfo* info, const std::string& text,
                             bool acceptTrailing)
{
    parser->info = info;
    parser->acceptTrailing = acceptTrailing;
    parser->assemblyAllowed = true;
    parser->cursor = text.data();
    parser->end = text.data() + text.size();
    parser->depth = 0;
    parser->error.clear();
}

bool ZentuTypeNameParse(ZentuTypeNameParser* p, bool assemblyAllowed)
{
    p->assemblyAllowed = assemblyAllowed;
    ZentuTypeNameParseInfo& info = *p->info;
    SkipBlanks(p);
    if (AtEnd(p))
        return Fail(p, "the type name is empty");

    // Name, with its namespace before the last ".".
    const char* start = p->cursor;
    const char* lastDot = nullptr;
    int arity = 0;
    for (;;)
    {
        ScanIdentifier(p, true);
        if (Peek(p) == '.')
        {
            // Each further dot moves the mark, so "A.B.C" ends with namespace "A.B" and name "C".
            // A name without a dot leaves namespaze untouched.
            lastDot = p->cursor;
            ++p->cursor;
            if (AtEnd(p))
                return Fail(p, "the type name ends in '.'");
            continue;
        }
        // ReadArity moves the cursor past the digits, which is what keeps the suffix in the stored
        // name: "List`1", not "List".
        if (Peek(p) == '`' && !ReadArity(p, &arity))
            return Fail(p, "a '`' is not followed by a generic arity");
        break;
    }
    if (lastDot)
    {
        info.namespaze.assign(start, lastDot);
        info.name.assign(lastDot + 1, p->cursor);
    }
    else
    {
        info.name.assign(start, p->cursor);
    }

    while (Peek(p) == '+')
    {
        ++p->cursor;
        if (AtEnd(p))
            return Fail(p, "the type name ends in '+'");
        const char* nestedStart = p->cursor;
        ScanIdentifier(p, true);
        if (Peek(p) == '`')
        {
            int nestedArity = 0;
            if (!ReadArity(p, &nestedArity))
                return Fail(p, "a '`' is not followed by a generic arity");
            // One argument list at the end serves all nesting levels, so the arities add up:
            // "Outer`1+Inner`2" asks for three arguments.
            arity = AddArity(p, arity, nestedArity);
        }
        info.nestedNames.emplace_back(nestedStart, p->cursor);
    }

    SkipBlanks(p);
    if (Peek(p) == '[')
    {
        // The character after "[" tells a generic list from an array suffix. "Foo[]", "Foo[,]" and
        // "Foo[*]" are left for the array loop further down, with the cursor still on the bracket.
        const char next = AfterBracket(p);
        if (next != ']' && next != ',' && next != '*' && next != '\0')
        {
            if (p->depth + 1 > kTypeNameMaxDepth)
                return Fail(p, "the type name's generic arguments are nested too deeply");
            if (arity > ArityRoom(p))
                return Fail(p, kArityTooLarge);
            ++p->cursor;
            SkipBlanks(p);
            info.genericArguments.reserve(static_cast<size_t>(arity));
            for (;;)
            {
                bool bracketed = false;
                if (Peek(p) == '[')
                {
                    bracketed = true;
                    ++p->cursor;
                    SkipBlanks(p);
                }
                ZentuTypeNameParseInfo argument;
                // The nested parser accepts trailing text, since a "," or "]" follows the
                // argument. Only a bracketed argument may name an assembly: in "[A,B]" the comma
                // starts the next argument, in "[[A, Lib]]" it starts the assembly name.
                ZentuTypeNameParser nested{&argument, true, bracketed, p->cursor, p->end, p->depth + 1, {}};
                if (!ZentuTypeNameParse(&nested, bracketed))
                    return Fail(p, nested.error.c_str());
                p->cursor = nested.cursor;
                info.genericArguments.push_back(std::move(argument));
                SkipBlanks(p);
                if (bracketed)
                {
                    if (Peek(p) != ']')
                        return Fail(p, "a bracketed generic argument is not closed");
                    ++p->cursor;
                    SkipBlanks(p);
                }
                if (Peek(p) == ',')
                {
                    ++p->cursor;
                    SkipBlanks(p);
                    continue;
                }
                if (Peek(p) == ']')
                {
                    // The count must meet the sum over all levels exactly, so "List`1[A,B]" fails,
                    // and so does "List[A]", whose arity is 0.
                    if (static_cast<int>(info.genericArguments.size()) != arity)
                        return Fail(p, "the number of generic arguments differs from the arity");
                    ++p->cursor;
                    SkipBlanks(p);
                    break;
                }
                return Fail(p, "the generic argument list is malformed");
            }
        }
    }

    while (Peek(p) == '*')
    {
        info.modifiers.push_back(kTypeNameModifierPointer);
        ++p->cursor;
        SkipBlanks(p);
    }

    SkipBlanks(p);
    // Each pass reads one suffix, so "[][,]" pushes 1 and then 2.
    while (Peek(p) == '[')
    {
        const char next = AfterBracket(p);
        if (next != ']' && next != ',' && next != '*')
            break;
        ++p->cursor;
        SkipBlanks(p);
        int32_t rank = 1;
        for (;;)
        {
            const char c = Peek(p);
            if (c == ',')
            {
                ++rank;
            }
            else if (c == '*')
            {
                // The marker goes in ahead of the rank that closes the suffix, so "[*]" gives -2,
                // 1. The type look-up relies on that order.
                info.modifiers.push_back(kTypeNameModifierBound);
            }
            else if (c == ']')
            {
                info.modifiers.push_back(rank);
                ++p->cursor;
                break;
            }
            else if (c != ' ' && c != '\t')
            {
                return Fail(p, "the array suffix is malformed");
            }
            ++p->cursor;
        }
    }

    // Tested once, after pointers and arrays, so by-reference can only be the last modifier; in
    // "Foo&*" the star is left over as trailing text.
    if (Peek(p) == '&')
    {
        info.modifiers.push_back(kTypeNameModifierByRef);
        ++p->cursor;
        SkipBlanks(p);
    }

    if (p->assemblyAllowed && Peek(p) == ',')
    {
        ++p->cursor;
        if (AtEnd(p))
            return Fail(p, "the type name ends in ','");
        SkipBlanks(p);
        if (AtEnd(p))
            return Fail(p, "the assembly name is empty");
        ReadAssemblyName(p);
    }

    // With acceptTrailing, leftover text is no error: the cursor shows where the name ended, and
    // an outer generic list continues from there.
    if (AtEnd(p) || p->acceptTrailing)
    {
        p->error.clear();
        return true;
    }
    return Fail(p, "unexpected text after the type name");
}

bool ZentuTypeNameParseAssemblyName(ZentuTypeNameParser* p)
{
    SkipBlanks(p);
    if (AtEnd(p))
        return Fail(p, "the assembly name is empty");
    // An empty Version is the one thing ReadAssemblyName reports as false, hence the single reason
    // given.
    if (!ReadAssemblyName(p))
        return Fail(p, "the version is empty");
    return true;
}

ManagedString* ZentuTypeNameAddAssemblyIfUnqualified(ManagedString* name, const char* assemblyName)
{
    if (!name)
        return nullptr;
    const std::string text = utils::ZentuUtf16ToUtf8(name->chars, name->length);
    ZentuTypeNameParseInfo info;
    ZentuTypeNameParser parser;
    ZentuTypeNameParserInit(&parser, &info, text, false);
    // The parse only tests the name. The result is built from the original text, so escapes,
    // blanks and modifiers stay as written.
    if (!ZentuTypeNameParse(&parser, true) || !info.assembly.name.empty())
        return name;
    const std::string qualified = text + ", " + assemblyName;
    return ZentuStringNewUtf8(qualified.c_str(), static_cast<int32_t>(qualified.size()));
}

} // namespace zentu::vm
