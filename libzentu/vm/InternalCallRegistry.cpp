// The internal-call registry: native functions by managed name and signature, ordered byte-wise. Filled
// on the main thread during engine start-up and only read afterwards, so it takes no lock.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "libzentu/vm/InternalCalls.h"

namespace zentu::vm
{
namespace
{

// std::string compares as unsigned bytes, the shorter name first on a common prefix.
using InternalCallRegistry = std::map<std::string, ZentuMethodPointer>;

InternalCallRegistry& Registry()
{
    static InternalCallRegistry* registry = new InternalCallRegistry();
    return *registry;
}

struct Declared
{
    const char* const* names = nullptr;
    int32_t count = 0;
};
Declared& DeclaredCalls()
{
    static Declared declared;
    return declared;
}

} // namespace

void ZentuRegisterInternalCall(const char* name, ZentuMethodPointer function)
{
    if (name)
        Registry()[name] = function;
}

ZentuMethodPointer ZentuResolveInternalCall(const char* name)
{
    if (!name)
        return nullptr;
    InternalCallRegistry& registry = Registry();
    auto it = registry.find(name);
    if (it != registry.end())
        return it->second;
    const char* paren = std::strchr(name, '(');
    if (!paren)
        return nullptr;
    it = registry.find(std::string(name, paren));
    return it == registry.end() ? nullptr : it->second;
}

void ZentuDeclareInternalCalls(const char* const* names, int32_t count)
{
    DeclaredCalls().names = names;
    DeclaredCalls().count = count;
}

std::vector<std::string> ZentuInternalCallsWithoutNative()
{
    std::vector<std::string> missing;
    const Declared& declared = DeclaredCalls();
    for (int32_t i = 0; i < declared.count; ++i)
        if (!ZentuResolveInternalCall(declared.names[i]))
            missing.push_back(declared.names[i]);
    return missing;
}

int32_t ZentuReportInternalCallsWithoutNative()
{
    const std::vector<std::string> missing = ZentuInternalCallsWithoutNative();
    for (const std::string& name : missing)
        std::fprintf(stderr, "zentu: the internal call \"%s\" has no native\n", name.c_str());
    return static_cast<int32_t>(missing.size());
}

} // namespace zentu::vm
