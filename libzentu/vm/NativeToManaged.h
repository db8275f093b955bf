// The body of a generated native-to-managed wrapper: a plain C function that native code calls through a
// marshalled delegate (ZentuPlatformInvokeMarshalDelegate), which runs one managed static method. The
// thread is attached first when needed; a managed exception never unwinds into the native caller's frames:
// it goes to the unhandled-exception event and the wrapper answers the zero value of its result.
#pragma once

#include <type_traits>

#include "libzentu/vm/Exception.h"
#include "libzentu/vm/PlatformInvoke.h"

namespace zentu::gen
{

template <typename R, typename Call>
R CallFromNative(Call&& call)
{
    zentu::vm::ZentuNativeToManagedEnter();
    try
    {
        return call();
    }
    catch (const zentu::vm::ZentuExceptionWrapper& escaped)
    {
        zentu::vm::ZentuNativeToManagedEscaped(escaped.ex);
    }
    if constexpr (!std::is_void_v<R>)
        return R{};
}

} // namespace zentu::gen
