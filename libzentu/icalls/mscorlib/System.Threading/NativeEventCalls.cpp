// Unnamed events.
#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System.Threading/Threading.h"
#include "libzentu/os/Handle.h"

namespace zentu::icalls::mscorlib::Threading
{

os::EventHandle* NativeEventCalls::CreateEvent_internal(bool manualReset, bool initiallySet, vm::ManagedString* name,
                                                        bool* created)
{
    // The name is refused before anything is allocated, so the raise leaves no handle behind.
    if (name)
        vm::ZentuRaiseUnsupportedInternalCall("libzentu/icalls/mscorlib/System.Threading/NativeEventCalls", __LINE__,
                                              "NativeEventCalls", "CreateEvent_internal",
                                              "Named events are not supported.");
    // The caller owns this raw pointer until CloseEvent_internal deletes it; after that it must
    // not reach the set or reset calls. Without names there is no existing event to find, so
    // created is true on each normal return.
    auto* handle = new os::EventHandle(manualReset, initiallySet);
    *created = true;
    return handle;
}

// The OS status is reduced to success or failure; the error code itself is not passed on.
bool NativeEventCalls::SetEvent_internal(os::EventHandle* handle) { return handle->Get().Set() == os::kErrorSuccess; }

bool NativeEventCalls::ResetEvent_internal(os::EventHandle* handle)
{
    return handle->Get().Reset() == os::kErrorSuccess;
}

void NativeEventCalls::CloseEvent_internal(os::EventHandle* handle) { delete handle; }

} // namespace zentu::icalls::mscorlib::Threading
