// The runtime's display name, the key-pair store answers and raw instance creation.
#include "libzentu/icalls/mscorlib/System/Runtime.h"

#include "libzentu/icalls/mscorlib/Support.h"

namespace zentu::icalls::mscorlib::System
{

vm::ManagedString* Runtime::GetDisplayName()
{
    return vm::ZentuStringNewFromCString("Vorna ZENTU (Dec 10 2015 22:34:18)");
}

// The path is ignored throughout. The two Protect calls answer false as well, without having
// changed anything.
bool KeyPairStore::CanSecure(vm::ManagedString*) { return false; }
bool KeyPairStore::IsMachineProtected(vm::ManagedString*) { return false; }
bool KeyPairStore::IsUserProtected(vm::ManagedString*) { return false; }
bool KeyPairStore::ProtectMachine(vm::ManagedString*) { return false; }
bool KeyPairStore::ProtectUser(vm::ManagedString*) { return false; }

vm::ManagedObject* Instance::CreateRaw(vm::ManagedObject* type)
{
    vm::ManagedClass* klass = ClassOfTypeObject(type);
    if (!klass)
        return nullptr;
    // Initialisation stands inside the try because it can run managed code that throws. Only the
    // managed exception wrapper becomes null; any other C++ exception passes through to the
    // caller.
    try
    {
        vm::ZentuClassInit(klass);
        return vm::ZentuObjectNew(klass);
    }
    catch (const vm::ZentuExceptionWrapper&)
    {
        return nullptr;
    }
}

} // namespace zentu::icalls::mscorlib::System
