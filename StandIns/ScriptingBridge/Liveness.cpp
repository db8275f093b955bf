// Stand-in for the scripting runtime's reachability pass: static roots and references between managed
// objects are declared by tests; a pass reports each reached object of the filter class once.
#include <map>
#include <set>
#include <vector>

#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInState.h"

// The stand-in's record behind a ScriptingLivenessContext*.
struct StandInLivenessContext
{
    ScriptingClassPtr filter;
    ScriptingLivenessReport report;
    void* userData;
    // Kept from Begin until End, which runs it if it is not null.
    ScriptingLivenessLockHook afterUnlock;
    // Shared by all traces of one pass, so an object reachable from several roots is reported once
    // and reference cycles end.
    std::set<void*> reached;
};

namespace ScriptingBridgeStandIn
{
namespace
{
struct LivenessState
{
    std::vector<void*> statics;
    // Outgoing references by object address; an object without an entry has none.
    std::map<void*, std::vector<void*>> references;
    int begun = 0;
    int ended = 0;
};

LivenessState& State()
{
    static LivenessState state;
    return state;
}

// Undoes the cast made in ScriptingLivenessBegin; the context is valid only until
// ScriptingLivenessEnd deletes it.
StandInLivenessContext& Record(ScriptingLivenessContext* context)
{
    return *reinterpret_cast<StandInLivenessContext*>(context);
}

// Walks the references depth first with its own stack instead of recursion, so a long chain cannot
// exhaust the call stack. Matches are reported in batches while the walk is still running.
void Trace(void* root, StandInLivenessContext& context)
{
    std::vector<void*> stack{root};
    std::vector<void*> batch;
    while (!stack.empty())
    {
        void* object = stack.back();
        stack.pop_back();
        // The insert both tests and marks the object, so duplicates on the stack are dropped here,
        // as are null roots and references.
        if (object == nullptr || !context.reached.insert(object).second)
            continue;
        // The filter limits only what is reported: the references of an object that fails it are
        // still followed.
        if (ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), context.filter))
        {
            batch.push_back(object);
            // A batch holds at most 64 objects, so 130 matches from one root arrive as 64, 64 and
            // 2.
            if (batch.size() == 64)
            {
                context.report(batch.data(), static_cast<int>(batch.size()), context.userData);
                batch.clear();
            }
        }
        // Uses find rather than the index operator, which would add an empty entry for every
        // object visited.
        auto found = State().references.find(object);
        if (found != State().references.end())
            stack.insert(stack.end(), found->second.begin(), found->second.end());
    }
    if (!batch.empty())
        context.report(batch.data(), static_cast<int>(batch.size()), context.userData);
}

// The hook runs before the pass is counted and its record made. Each context must be given to
// ScriptingLivenessEnd once, which frees it; the unnamed int is ignored.
ScriptingLivenessContext* ScriptingLivenessBegin(ScriptingClassPtr filter, int, ScriptingLivenessReport report,
                                                 void* userData, ScriptingLivenessLockHook beforeLock,
                                                 ScriptingLivenessLockHook afterUnlock)
{
    if (beforeLock != nullptr)
        beforeLock();
    ++State().begun;
    return reinterpret_cast<ScriptingLivenessContext*>(
        new StandInLivenessContext{filter, report, userData, afterUnlock, {}});
}

void ScriptingLivenessFromStatics(ScriptingLivenessContext* context)
{
    for (void* object : State().statics)
        Trace(object, Record(context));
}

// The root itself counts as reached, so it is reported too if it fits the filter and was not seen
// earlier in the pass.
void ScriptingLivenessFromRoot(void* managedObject, ScriptingLivenessContext* context)
{
    Trace(managedObject, Record(context));
}

void ScriptingLivenessEnd(ScriptingLivenessContext* context)
{
    ++State().ended;
    StandInLivenessContext* record = &Record(context);
    // The hook is read from the record, so it must run before the delete.
    if (record->afterUnlock != nullptr)
        record->afterUnlock();
    delete record;
}
} // namespace

void FillLiveness(ScriptingBridge& bridge)
{
    bridge.ScriptingLivenessBegin = ScriptingLivenessBegin;
    bridge.ScriptingLivenessFromStatics = ScriptingLivenessFromStatics;
    bridge.ScriptingLivenessFromRoot = ScriptingLivenessFromRoot;
    bridge.ScriptingLivenessEnd = ScriptingLivenessEnd;
}
} // namespace ScriptingBridgeStandIn

using ScriptingBridgeStandIn::LivenessState;
using ScriptingBridgeStandIn::State;

void StandInAddStaticRoot(void* managedObject) { State().statics.push_back(managedObject); }
void StandInAddManagedReference(void* from, void* reached) { State().references[from].push_back(reached); }
int StandInLivenessPassesBegun() { return State().begun; }
int StandInLivenessPassesEnded() { return State().ended; }
// Drops the declared roots and references and sets both pass counters back to 0, so that one
// test's objects do not reach the next.
void StandInResetLiveness() { State() = LivenessState(); }
