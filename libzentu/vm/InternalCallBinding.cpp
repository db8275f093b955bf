// Binding of internal calls by generated wrappers: each resolves once and stops the process loudly on a
// name nobody registered, since running on would call through a null pointer.
#include <cstdio>
#include <cstdlib>

#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/InternalCalls.h"

namespace zentu::vm
{

ZentuMethodPointer ZentuResolveInternalCallOrFail(const char* name)
{
    ZentuMethodPointer function = ZentuResolveInternalCall(name);
    if (!function)
    {
        std::fprintf(stderr, "zentu: the internal call \"%s\" is not registered\n", name);
        std::fflush(stderr);
        std::abort();
    }
    return function;
}

} // namespace zentu::vm
