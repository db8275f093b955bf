// Stand-in for the scripting runtime's thread attachment: one domain, and attach hands out a handle per
// attachment that detach takes back; calls are counted.
#include <mutex>
#include <set>

#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInState.h"

namespace ScriptingBridgeStandIn
{
namespace
{
int s_Domain = 0; // the one domain's address stands for it
std::mutex s_Lock;
std::set<void*>* s_LiveHandles = nullptr; // guarded by s_Lock; never freed, as exit-time detaches may come late
ScriptingRuntimeStandInCounts s_Counts{0, 0, 0};

ScriptingDomain* ScriptingDomainGet() { return reinterpret_cast<ScriptingDomain*>(&s_Domain); }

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
} // namespace

void FillRuntimeThreads(ScriptingBridge& bridge)
{
    bridge.ScriptingDomainGet = ScriptingDomainGet;
    bridge.ScriptingThreadAttach = ScriptingThreadAttach;
    bridge.ScriptingThreadDetach = ScriptingThreadDetach;
}
} // namespace ScriptingBridgeStandIn

ScriptingRuntimeStandInCounts GetScriptingRuntimeStandInCounts()
{
    std::lock_guard<std::mutex> lock(ScriptingBridgeStandIn::s_Lock);
    return ScriptingBridgeStandIn::s_Counts;
}
