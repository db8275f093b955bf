// Stand-in for the scripting runtime's reachability pass: static roots and references between managed
// objects are declared by tests; a pass reports each reached object of the filter class once.
#include "Runtime/AssetCollection/ScriptingLiveness.h"
#include "Runtime/AssetCollection/ScriptingLivenessStandIn.h"

#include <map>
#include <set>
#include <vector>

#include "Runtime/BaseClasses/ScriptingObjectStandIn.h"
#include "Runtime/GameObjects/ScriptingServices.h"

// Walks a declared graph of managed objects and reports those of a filter class in batches. Tests
// fill one static state with roots and references; a pass begins by making a context, traces from
// the statics or from single objects, and ends by deleting the context. The context's reached set
// is shared by all traces of a pass, so an object met again from a second root is neither reported
// nor expanded twice. The declared graph outlives a pass and stays until the reset.
struct ScriptingLivenessContext
{
    ScriptingClass* filter;
    ScriptingLivenessReport report;
    void* userData;
    ScriptingLivenessLockHook afterUnlock;
    std::set<void*> reached;
};

namespace
{
struct LivenessState
{
    std::vector<void*> statics;
    std::map<void*, std::vector<void*>> references;
    int begun = 0;
    int ended = 0;
};

LivenessState& State()
{
    static LivenessState state;
    return state;
}

void Trace(void* root, ScriptingLivenessContext& context)
{
    // An explicit stack takes the place of recursion, so a long chain of references cannot exhaust
    // the call stack.
    std::vector<void*> stack{root};
    std::vector<void*> batch;
    while (!stack.empty())
    {
        void* object = stack.back();
        stack.pop_back();
        // The insert fails for an object already reached in this pass, which also ends cycles: if
        // A and B refer to each other, A is expanded, then B, and the second A is dropped here.
        if (object == nullptr || !context.reached.insert(object).second)
            continue;
        if (ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), context.filter))
        {
            batch.push_back(object);
            // Sending a full batch at once keeps the limit of 64: 130 matches go out as 64, 64
            // and, after the loop, 2.
            if (batch.size() == 64)
            {
                context.report(batch.data(), static_cast<int>(batch.size()), context.userData);
                batch.clear();
            }
        }
        auto found = State().references.find(object);
        if (found != State().references.end())
            stack.insert(stack.end(), found->second.begin(), found->second.end());
    }
    if (!batch.empty())
        context.report(batch.data(), static_cast<int>(batch.size()), context.userData);
}
}

ScriptingLivenessContext* ScriptingLivenessBegin(ScriptingClass* filter, int, ScriptingLivenessReport report,
                                                 void* userData, ScriptingLivenessLockHook beforeLock,
                                                 ScriptingLivenessLockHook afterUnlock)
{
    if (beforeLock != nullptr)
        beforeLock();
    ++State().begun;
    return new ScriptingLivenessContext{filter, report, userData, afterUnlock, {}};
}

void ScriptingLivenessFromStatics(ScriptingLivenessContext* context)
{
    for (void* object : State().statics)
        Trace(object, *context);
}

void ScriptingLivenessFromRoot(void* managedObject, ScriptingLivenessContext* context)
{
    Trace(managedObject, *context);
}

void ScriptingLivenessEnd(ScriptingLivenessContext* context)
{
    ++State().ended;
    // The hook is stored in the context, so it has to run before the delete.
    if (context->afterUnlock != nullptr)
        context->afterUnlock();
    delete context;
}

int32_t ScriptingObjectGetInstanceID(void* managedObject)
{
    return managedObject ? ScriptingWrapperGetInstanceID(managedObject) : 0;
}

void StandInAddStaticRoot(void* managedObject) { State().statics.push_back(managedObject); }
void StandInAddManagedReference(void* from, void* reached) { State().references[from].push_back(reached); }
int StandInLivenessPassesBegun() { return State().begun; }
int StandInLivenessPassesEnded() { return State().ended; }
void StandInResetLiveness() { State() = LivenessState(); }
