// Remoting services: no transparent proxies; raw instances for the activation path.
#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System.Runtime.Remoting/Remoting.h"
#include "libzentu/vm/Api.h"

namespace zentu::icalls::mscorlib::Remoting
{
namespace
{
constexpr const char* kServicesSourceFile = "libzentu/icalls/mscorlib/System.Runtime.Remoting/RemotingServices";
} // namespace

// A constant is enough, since the entry point that would hand out a transparent proxy raises
// instead.
bool RemotingServices::IsTransparentProxy(vm::ManagedObject*) { return false; }

vm::ManagedObject* RemotingServices::AllocateUninitializedClassInstance(vm::ManagedObject* type)
{
    // A type object without a class ends here with null, before anything is initialised.
    vm::ManagedClass* klass = ClassOfTypeObject(type);
    if (!klass)
        return nullptr;
    // Initialisation comes before the allocation, so the class is set up by the time an instance
    // of it exists. The caller must allow for null from the allocation too.
    vm::ZentuClassInit(klass);
    return vm::ZentuApiObjectNew(klass);
}

vm::ManagedObject* RemotingServices::GetVirtualMethod(vm::ManagedObject*, vm::ManagedObject*)
{
    vm::ZentuRaiseUnsupportedInternalCall(kServicesSourceFile, __LINE__, "RemotingServices", "GetVirtualMethod",
                                          "System.Runtime.Remoting is not supported.", false);
}

} // namespace zentu::icalls::mscorlib::Remoting
