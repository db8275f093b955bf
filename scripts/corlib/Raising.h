// Raising the core library's argument exceptions from the class library's bodies.
#pragma once

#include "mscorlib.Types.gen.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"

namespace corlib
{

[[noreturn]] inline void Raise(zentu::vm::ManagedObject* exception) { zentu::vm::ZentuRaiseException(exception); }
[[noreturn]] inline void RaiseArgumentNull(const char* name) { Raise(zentu::vm::ZentuExceptionNewArgumentNull(name)); }
// A null name or message leaves that field as the constructor set it.
[[noreturn]] inline void RaiseArgument(const char* name, const char* message)
{
    Raise(zentu::vm::ZentuExceptionNewArgument(name, message));
}
[[noreturn]] inline void RaiseOutOfRange(const char* name, const char* message)
{
    zentu::vm::ManagedObject* exception =
        zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException", message);
    reinterpret_cast<System_ArgumentException_t*>(exception)->param_name = zentu::vm::ZentuStringNewFromCString(name);
    Raise(exception);
}

} // namespace corlib
