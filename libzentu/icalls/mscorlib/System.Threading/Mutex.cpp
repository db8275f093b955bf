// Unnamed mutexes.
//
// Rules kept: `ReleaseMutex_internal` answers false, changing nothing, when the calling thread does not own the
// mutex (the OS unlock does not check its owner, so such a release would let two threads in).
#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System.Threading/Threading.h"
#include "libzentu/os/Handle.h"

namespace zentu::icalls::mscorlib::Threading
{

os::MutexHandle* Mutex::CreateMutex_internal(bool initiallyOwned, vm::ManagedString* name, bool* created)
{
    if (name)
        vm::ZentuRaiseUnsupportedInternalCall("libzentu/icalls/mscorlib/System.Threading/Mutex", __LINE__, "Mutex",
                                              "CreateMutex_internal", "Named mutexes are not supported");
    auto* handle = new os::MutexHandle(initiallyOwned);
    *created = true;
    return handle;
}

bool Mutex::ReleaseMutex_internal(os::MutexHandle* handle)
{
    // Unlocking from a thread that does not own the mutex would release another thread's hold on it.
    if (!handle->Get().OwnedByCurrentThread())
        return false;
    handle->Signal();
    return true;
}

} // namespace zentu::icalls::mscorlib::Threading
