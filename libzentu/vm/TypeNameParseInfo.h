// A type name as parsed from text: what the class code needs to look the type up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentu::vm
{

struct ZentuAssemblyNameParts
{
    std::string name;
    std::string culture;
    std::string unread;
    std::string publicKey;
    // The 16 characters as written and a terminator; all zero when absent.
    char publicKeyToken[17] = {};
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;
    uint16_t revision = 0;
};

// Modifier values: a pointer, a by-reference, a bound marker inside an array; positive: an array rank.
enum : int32_t
{
    kTypeNameModifierPointer = -1,
    kTypeNameModifierByRef = 0,
    kTypeNameModifierBound = -2
};

struct ZentuTypeNameParseInfo
{
    std::string namespaze;
    // Keeps the arity suffix ("List`1").
    std::string name;
    ZentuAssemblyNameParts assembly;
    std::vector<int32_t> modifiers;
    std::vector<ZentuTypeNameParseInfo> genericArguments;
    // Outermost first, each with its arity suffix.
    std::vector<std::string> nestedNames;
};

} // namespace zentu::vm
