// Activation services: proxy activation is not supported.
#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System.Runtime.Remoting/Remoting.h"

namespace zentu::icalls::mscorlib::Remoting
{

// Both arguments are ignored. The header declares this [[noreturn]], so the raise must leave the
// function on every path; coming back from it would be undefined behaviour.
void ActivationServices::EnableProxyActivation(vm::ManagedObject*, bool)
{
    // __LINE__ expands here, so the report names this place.
    vm::ZentuRaiseUnsupportedInternalCall("libzentu/icalls/mscorlib/System.Runtime.Remoting.Activation/"
                                          "ActivationServices",
                                          __LINE__, "ActivationServices", "EnableProxyActivation",
                                          "System.Runtime.Remoting is not supported.", false);
}

} // namespace zentu::icalls::mscorlib::Remoting
