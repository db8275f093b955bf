// Stand-in for the internal-call registry: an ordered map from name to function, without locking.
#include <cstring>
#include <map>
#include <string>

#include "libzentu/vm/InternalCalls.h"

namespace zentu::vm {
namespace {

std::map<std::string, ZentuMethodPointer>& Registry()
{
    static std::map<std::string, ZentuMethodPointer> registry;
    return registry;
}

} // namespace

void ZentuRegisterInternalCall(const char* name, ZentuMethodPointer function) { Registry()[name] = function; }

ZentuMethodPointer ZentuResolveInternalCall(const char* name)
{
    auto it = Registry().find(name);
    if (it != Registry().end())
        return it->second;
    const char* paren = std::strchr(name, '(');
    if (!paren)
        return nullptr;
    it = Registry().find(std::string(name, paren));
    return it == Registry().end() ? nullptr : it->second;
}

} // namespace zentu::vm
