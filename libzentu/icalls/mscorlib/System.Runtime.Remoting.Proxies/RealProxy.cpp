// Real proxies: there are no transparent proxies to make or ask about.
#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System.Runtime.Remoting/Remoting.h"

namespace zentu::icalls::mscorlib::Remoting
{
namespace
{
constexpr const char* kSourceFile = "libzentu/icalls/mscorlib/System.Runtime.Remoting.Proxies/RealProxy";
constexpr const char* kReason = "System.Runtime.Remoting is not supported.";
} // namespace

// There is no return statement although a pointer is declared: the raise ends the call, as
// [[noreturn]] in the header promises.
vm::ManagedObject* RealProxy::InternalGetTransparentProxy(vm::ManagedObject*, vm::ManagedString*)
{
    // __LINE__ is expanded in each entry point, so the two report different lines; a shared helper
    // function would give both the same one.
    vm::ZentuRaiseUnsupportedInternalCall(kSourceFile, __LINE__, "RealProxy", "InternalGetTransparentProxy", kReason,
                                          false);
}

vm::ManagedObject* RealProxy::InternalGetProxyType(vm::ManagedObject*)
{
    vm::ZentuRaiseUnsupportedInternalCall(kSourceFile, __LINE__, "RealProxy", "InternalGetProxyType", kReason, false);
}

} // namespace zentu::icalls::mscorlib::Remoting
