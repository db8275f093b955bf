// Stand-in for the scripting runtime's thread attachment until the bridge reaches the runtime: one domain,
// and attach hands out a handle per attachment that detach takes back; calls are counted.
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingRuntimeStandIn.h"

#include <mutex>
#include <set>

struct ScriptingDomain
{
    int unused;
};

namespace
{
ScriptingDomain s_Domain{0};
std::mutex s_Lock;
std::set<void*>* s_LiveHandles = nullptr;  // guarded by s_Lock; never freed, as exit-time detaches may come late
ScriptingRuntimeStandInCounts s_Counts{0, 0, 0};
}

ScriptingDomain* ScriptingDomainGet() { return &s_Domain; }

void* ScriptingThreadAttach(ScriptingDomain*)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    if (s_LiveHandles == nullptr)
        s_LiveHandles = new std::set<void*>();
    void* handle = new int(0);
    s_LiveHandles->insert(handle);
    ++s_Counts.attaches;
    return handle;
}

void ScriptingThreadDetach(void* threadHandle)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    if (s_LiveHandles == nullptr || s_LiveHandles->erase(threadHandle) == 0)
    {
        ++s_Counts.badDetaches;
        return;
    }
    delete static_cast<int*>(threadHandle);
    ++s_Counts.detaches;
}

ScriptingRuntimeStandInCounts GetScriptingRuntimeStandInCounts()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Counts;
}
