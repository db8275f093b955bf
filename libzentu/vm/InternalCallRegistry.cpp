// The internal-call registry: native functions by managed name and signature, ordered byte-wise. Filled
// on the main thread during engine start-up and only read afterwards, so it takes no lock.
#include <cstring>
#include <map>
#include <string>

#include "libzentu/vm/InternalCalls.h"

namespace zentu::vm {
namespace {

// std::string compares as unsigned bytes, the shorter name first on a common prefix.
using InternalCallRegistry = std::map<std::string, ZentuMethodPointer>;

InternalCallRegistry& Registry()
{
    static InternalCallRegistry* registry = new InternalCallRegistry();
    return *registry;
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

} // namespace zentu::vm
