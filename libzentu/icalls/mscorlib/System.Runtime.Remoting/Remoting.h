// Natives of remoting, which this runtime does not support: there are no transparent proxies, and the
// proxy entry points raise NotSupportedException ("System.Runtime.Remoting is not supported.").
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedObject;
struct ManagedString;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::Remoting
{

struct RemotingServices
{
    static bool IsTransparentProxy(vm::ManagedObject* object);
    // The type's class initialised and a zero-filled instance without a constructor run; null when the
    // type has no class or its allocation raised.
    static vm::ManagedObject* AllocateUninitializedClassInstance(vm::ManagedObject* type);
    [[noreturn]] static vm::ManagedObject* GetVirtualMethod(vm::ManagedObject* type, vm::ManagedObject* method);
};

struct ActivationServices
{
    [[noreturn]] static void EnableProxyActivation(vm::ManagedObject* type, bool enable);
};

struct RealProxy
{
    [[noreturn]] static vm::ManagedObject* InternalGetTransparentProxy(vm::ManagedObject* proxy,
                                                                       vm::ManagedString* className);
    [[noreturn]] static vm::ManagedObject* InternalGetProxyType(vm::ManagedObject* transparentProxy);
};

} // namespace zentu::icalls::mscorlib::Remoting
