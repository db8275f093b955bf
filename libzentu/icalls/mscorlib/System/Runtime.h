// Natives of the runtime's display name, the security classes' key-pair store, raw instance creation
// and the application domain.
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
struct ManagedObject;
struct ManagedString;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::System
{

struct Runtime
{
    static vm::ManagedString* GetDisplayName();
};

// The key store cannot be secured here: every question answers false.
struct KeyPairStore
{
    static bool CanSecure(vm::ManagedString* path);
    static bool IsMachineProtected(vm::ManagedString* path);
    static bool IsUserProtected(vm::ManagedString* path);
    static bool ProtectMachine(vm::ManagedString* path);
    static bool ProtectUser(vm::ManagedString* path);
};

struct Instance
{
    // A zero-filled instance of the type's class, static constructor run, no instance constructor;
    // null for a type without a class or when the class constructor throws.
    static vm::ManagedObject* CreateRaw(vm::ManagedObject* type);
};

struct AppDomain
{
    static vm::ManagedObject* GetCurrentDomain();
    // One System.Reflection.Assembly per loaded assembly, in load order.
    static vm::ManagedArray* GetAssemblies(vm::ManagedObject* domain);
    static vm::ManagedString* GetFriendlyName(vm::ManagedObject* domain);
    static vm::ManagedObject* GetContext();
    static vm::ManagedObject* GetDefaultContext();
    // A loaded assembly by the simple name of an assembly reference; null when it does not parse or
    // nothing of that name is loaded (nothing is loaded from disk).
    static vm::ManagedObject* LoadAssemblyByName(vm::ManagedObject* domain, vm::ManagedString* reference);
    [[noreturn]] static vm::ManagedString* InternalGetProcessGuid(vm::ManagedString* guid);
    [[noreturn]] static vm::ManagedObject* InternalSetContext(vm::ManagedObject* context);
};

} // namespace zentu::icalls::mscorlib::System
