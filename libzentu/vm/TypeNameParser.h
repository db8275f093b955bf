// Parsing type names and assembly names given as text into a ZentuTypeNameParseInfo.
#pragma once

#include <string>

#include "libzentu/vm/TypeNameParseInfo.h"

namespace zentu::vm
{

struct ManagedString;

// Generic arguments nest at most this deep; a deeper name is refused rather than recursed into.
constexpr int kTypeNameMaxDepth = 32;

struct ZentuTypeNameParser
{
    ZentuTypeNameParseInfo* info;
    bool acceptTrailing;
    bool assemblyAllowed;
    const char* cursor;
    const char* end;
    int depth;
    // Why the last parse failed; empty after a success.
    std::string error;
};

void ZentuTypeNameParseInfoInit(ZentuTypeNameParseInfo* info);
void ZentuTypeNameParseInfoDestroy(ZentuTypeNameParseInfo* info);
// The text must outlive the parser.
void ZentuTypeNameParserInit(ZentuTypeNameParser* parser, ZentuTypeNameParseInfo* info, const std::string& text,
                             bool acceptTrailing);
bool ZentuTypeNameParse(ZentuTypeNameParser* parser, bool assemblyAllowed);
bool ZentuTypeNameParseAssemblyName(ZentuTypeNameParser* parser);
// The name with ", " and the assembly name added when it parses and names no assembly; else unchanged.
ManagedString* ZentuTypeNameAddAssemblyIfUnqualified(ManagedString* name, const char* assemblyName);

} // namespace zentu::vm
