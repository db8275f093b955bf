// The unused-asset collector: roots chosen per entry, iterative marking with fast paths for the common
// classes and the reference-visiting transfer for the rest, then one locked deletion of the unreached.
//
// Rules kept: mesh renderers, mesh filters and box and mesh colliders take the generic reference visit (no fast
// paths of their own); the result is the same for any class whose transfer visits those references.
#include "Runtime/AssetCollection/UnloadUnusedAssets.h"

#include <sparsehash/dense_hash_map>

#include <vector>

#include "Runtime/AssetCollection/PersistentStreams.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/TimeConversion.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Finds the loaded engine objects that no root reaches and deletes them in one batch. The
// collector snapshots the loaded objects into entries, drops run-time GameObjects and Transforms,
// marks the roots, and maps instance ids to entry indexes for what is still unmarked. Marking then
// drains a stack of indexes: the references of each entry are turned into ids, looked up, and
// newly marked entries are pushed in turn. The managed pass feeds the same stack through a
// callback. Entries must not move once the maps are built, since maps and stack hold indexes.
constexpr int kGameObjectClassID = 1;
constexpr int kComponentClassID = 2;
constexpr int kTransformClassID = 4;
constexpr int kMonoBehaviourClassID = 114;
constexpr int kAssetBundleClassID = 142;
// Below this largest positive id, persistent objects are found through a direct table.
constexpr int32_t kDirectTableLimit = 64000;
constexpr uint32_t kVisitOptions = 0x2002000;

// Class id and both flags share one word: a persistent MonoBehaviour is 114 with bit 30,
// 0x40000072, and becomes 0x60000072 once marked. A class id must therefore fit in 29 bits.
constexpr uint32_t kClassIDMask = (1u << 29) - 1;
constexpr uint32_t kMarkedBit = 1u << 29;
constexpr uint32_t kPersistentBit = 1u << 30;

// Their references are never followed.
bool IsLeafClass(int classID)
{
    switch (classID)
    {
    case 27:
    case 28:
    case 43:
    case 78:
    case 84:
    case 89:
    case 94:
    case 115:
    case 117:
    // Asset bundles are roots and leaves at once: a bundle keeps itself loaded but does not keep
    // the assets it refers to.
    case 142:
    case 147:
    case 149:
    case 150:
    case 158:
    case 171:
        return true;
    default:
        return false;
    }
}

template <class T>
using TempVector = std::vector<T, StlAllocator<T, kMemTempAllocId>>;

struct GarbageCollectorEntry
{
    Object* object;
    uint32_t flags; // bits 0-28 ClassID, 29 marked, 30 persistent

    int GetClassID() const { return static_cast<int>(flags & kClassIDMask); }
    bool IsMarked() const { return (flags & kMarkedBit) != 0; }
    bool IsPersistent() const { return (flags & kPersistentBit) != 0; }
};

struct GarbageCollectorState;

// Bridges the reference-visiting transfer to the marker: the visitor asks it for a replacement id
// for a reference, and it uses the question to mark the object.
class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    explicit GenericSlowGarbageCollector(GarbageCollectorState& state) : m_State(state) {}
    int32_t GenerateInstanceID(int32_t instanceID, int32_t metaFlags) override;

private:
    GarbageCollectorState& m_State;
};

using IDHashMap = google::dense_hash_map<int32_t, int32_t, InstanceIDHash, std::equal_to<int32_t>,
                                         StlAllocator<std::pair<const int32_t, int32_t>, kMemTempAllocId>>;

// Working data of one collection. The functor refers back to this object and the visitor points to
// the functor, so the state must stay where it was built and not be copied or moved.
struct GarbageCollectorState
{
    TempVector<GarbageCollectorEntry> entries;
    TempVector<int32_t> directIndex;
    IDHashMap idMap;
    TempVector<int32_t> markStack;
    bool traceManagedReferences = false;
    ScriptingLivenessContext* liveness = nullptr;
    GenericSlowGarbageCollector functor;
    PPtrRemapTransfer visitor;

    explicit GarbageCollectorState(bool trace)
        : traceManagedReferences(trace), functor(*this), visitor(kVisitOptions, false)
    {
        visitor.SetGenerateIDFunctor(&functor);
    }

    // Marks an entry once and queues it so that its references get followed. The early return
    // keeps an entry from being queued twice, which is what makes marking end on cyclic
    // references. Leaf classes are marked but not queued.
    void MarkEntry(int32_t index)
    {
        GarbageCollectorEntry& entry = entries[index];
        if (entry.IsMarked())
            return;
        entry.flags |= kMarkedBit;
        if (!IsLeafClass(entry.GetClassID()))
            markStack.push_back(index);
    }

    // Marks the entry with this id, if there is one. An id that is in neither table is ignored: it
    // belongs to an object that is not loaded, was dropped as a run-time scene object, or was
    // already marked as a root. Nothing is loaded to resolve it.
    void MarkInstanceID(int32_t instanceID)
    {
        if (instanceID == 0)
            return;
        int32_t index = -1;
        // Positive ids use the direct table when it was built; otherwise they share the hash map
        // with the negative ones. The bounds test is needed because references may hold ids above
        // the largest one that was mapped.
        if (instanceID > 0 && !directIndex.empty())
        {
            if (static_cast<size_t>(instanceID) < directIndex.size())
                index = directIndex[instanceID];
        }
        else
        {
            auto found = idMap.find(instanceID);
            if (found != idMap.end())
                index = found->second;
        }
        if (index >= 0)
            MarkEntry(index);
    }

    void MarkObject(Object* object)
    {
        if (object != nullptr)
            MarkInstanceID(object->GetInstanceID());
    }

    void MarkDependencies(int32_t index);
};

int32_t GenericSlowGarbageCollector::GenerateInstanceID(int32_t instanceID, int32_t)
{
    m_State.MarkInstanceID(instanceID);
    // The id goes back unchanged, so the remapping visit serves only to read references.
    return instanceID;
}

// Follows the references of one marked entry. Fast paths return early; whatever breaks out of the
// switch is visited through its transfer. New entries only go onto the mark stack, so the depth of
// the object graph does not become recursion here.
void GarbageCollectorState::MarkDependencies(int32_t index)
{
    Object* object = entries[index].object;
    switch (entries[index].GetClassID())
    {
    case kGameObjectClassID:
    {
        // Run-time GameObjects and Transforms were removed from the entries, so those arriving
        // here are persistent ones.
        GameObject& gameObject = *static_cast<GameObject*>(object);
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            MarkObject(gameObject.GetComponentPtrAtIndex(i));
        return;
    }
    case kTransformClassID:
    {
        Transform& transform = *static_cast<Transform*>(object);
        MarkObject(transform.GetGameObjectPtr());
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            MarkObject(transform.GetChild(i));
        // Parent and children are both followed, so one marked Transform keeps its whole
        // hierarchy, upwards as well as downwards.
        MarkObject(transform.GetParent());
        return;
    }
    case kMonoBehaviourClassID:
        // With managed tracing the behaviour's references are found by walking its managed object,
        // so the generic visit is skipped. Without it, the transfer below is the only source of
        // its references.
        if (traceManagedReferences)
        {
            Component& behaviour = *static_cast<Component*>(object);
            MarkObject(behaviour.GetGameObjectPtr());
            MarkInstanceID(MonoBehaviourGetScriptInstanceID(behaviour));
            if (void* managed = behaviour.GetCachedScriptingObject())
                ScriptingLivenessFromRoot(managed, liveness);
            // Coroutine objects are traced as separate starting points, since they may hold
            // references that the behaviour's own managed object does not lead to.
            std::vector<void*> coroutines;
            MonoBehaviourGetCoroutineObjects(behaviour, coroutines);
            for (void* coroutine : coroutines)
                ScriptingLivenessFromRoot(coroutine, liveness);
            return;
        }
        break;
    default:
        break;
    }
    // Renderers, filters and colliders take this path as well until their classes give fast access.
    object->VirtualRedirectTransfer(visitor);
}

// Callback of the managed pass; it runs inside the trace calls and may grow the mark stack while
// an entry is being processed.
void ReportManagedObjects(void** objects, int count, void* userData)
{
    GarbageCollectorState& state = *static_cast<GarbageCollectorState*>(userData);
    for (int i = 0; i < count; ++i)
        state.MarkInstanceID(ScriptingObjectGetInstanceID(objects[i]));
}

void DoNothing() {}

int LoadedObjectCount() { return FindObjectsOfType(0, nullptr, false); }

float TicksToMilliseconds(uint64_t ticks)
{
    const double nanoseconds = static_cast<double>(TicksToNanoseconds(ticks));
    // Goes through seconds: 2,500,000 nanoseconds become 0.0025 s and then 2.5 ms.
    return static_cast<float>(nanoseconds * 1e-9) * 1000.0f;
}

// Decides whether an entry is kept without anything referring to it. Persistent objects are roots
// only as asset bundles; otherwise components and bundles are. A non-persistent MonoBehaviour
// needs a GameObject to count, so one without it must be reached through a reference. The
// kDontSave hide flag makes a root of an object of any class.
bool IsRoot(const GarbageCollectorEntry& entry)
{
    const int classID = entry.GetClassID();
    bool root;
    if (entry.IsPersistent())
        root = classID == kAssetBundleClassID;
    else if (classID == kMonoBehaviourClassID)
        root = static_cast<Component*>(entry.object)->GetGameObjectPtr() != nullptr;
    else
        root = IsDerivedFrom(classID, kComponentClassID) || classID == kAssetBundleClassID;
    return root || (entry.object->GetHideFlags() & kDontSave) != 0;
}
}

void UnloadUnusedAssets(bool traceManagedReferences)
{
    const uint64_t start = GetHighResolutionTicks();
    const int loadedBefore = LoadedObjectCount();
    {
        GarbageCollectorState state(traceManagedReferences);

        const uint64_t t2 = GetHighResolutionTicks();
        std::vector<Object*> objects;
        FindObjectsOfType(0, &objects, false);
        // Taken before scene objects are dropped from the entries, so that the check after marking
        // compares full counts.
        const size_t entryCountAtStart = objects.size();
        state.entries.reserve(objects.size());
        state.markStack.reserve(objects.size());
        for (Object* object : objects)
        {
            uint32_t flags = static_cast<uint32_t>(object->GetClassID()) & kClassIDMask;
            if (object->IsPersistent())
                flags |= kPersistentBit;
            state.entries.push_back(GarbageCollectorEntry{object, flags});
        }
        objects.clear();
        objects.shrink_to_fit();

        // Roots. Scene GameObjects and Transforms made at run time are never unloaded nor walked.
        for (size_t j = 0; j < state.entries.size();)
        {
            GarbageCollectorEntry& entry = state.entries[j];
            const int classID = entry.GetClassID();
            if (!entry.IsPersistent() && (classID == kGameObjectClassID || classID == kTransformClassID))
            {
                // Removal moves the last entry into the gap, and j stays put so that the moved
                // entry is examined next. Indexes already pushed on the mark stack are below j and
                // remain valid.
                entry = state.entries.back();
                state.entries.pop_back();
                continue;
            }
            if (IsRoot(entry))
                state.MarkEntry(static_cast<int32_t>(j));
            ++j;
        }

        const uint64_t t3 = GetHighResolutionTicks();
        const uint64_t t4 = GetHighResolutionTicks();

        // Only unmarked entries need a lookup.
        state.idMap.set_empty_key(-1);
        // The hash map reserves -1 and -2 for its own bookkeeping, so no entry may be stored under
        // these ids. The empty key has to be set before the first insert or lookup; root marking
        // works by index and needs no lookup.
        state.idMap.set_deleted_key(-2);
        state.idMap.clear();
        int32_t largestPositive = 0;
        for (size_t j = 0; j < state.entries.size(); ++j)
        {
            const GarbageCollectorEntry& entry = state.entries[j];
            if (entry.IsMarked())
                continue;
            const int32_t id = entry.object->GetInstanceID();
            // Ids of zero or less go into the hash map at once. Positive ones wait for the second
            // loop, because the choice of table depends on the largest of them.
            if (id <= 0)
                state.idMap[id] = static_cast<int32_t>(j);
            else if (id > largestPositive)
                largestPositive = id;
        }
        // A largest id of 63999 gives a table of 64000 slots indexed by id; 64000 or more puts the
        // positive ids into the hash map instead. Slots without an entry hold -1, which the lookup
        // treats as not found.
        const bool useDirectTable = largestPositive < kDirectTableLimit;
        if (useDirectTable && largestPositive > 0)
            state.directIndex.assign(static_cast<size_t>(largestPositive) + 1, -1);
        for (size_t j = 0; j < state.entries.size(); ++j)
        {
            const GarbageCollectorEntry& entry = state.entries[j];
            const int32_t id = entry.object->GetInstanceID();
            if (entry.IsMarked() || id <= 0)
                continue;
            if (useDirectTable)
                state.directIndex[id] = static_cast<int32_t>(j);
            else
                state.idMap[id] = static_cast<int32_t>(j);
        }

        const uint64_t t5 = GetHighResolutionTicks();
        const uint64_t t6 = GetHighResolutionTicks();

        // Managers are marked by id, so this has to follow the mapping. One that is already a root
        // is not in the maps and needs nothing more.
        GlobalManagerTable& managers = GetGlobalManagerTable();
        for (int slot = 0; slot < kManagerCount; ++slot)
            state.MarkObject(managers.managers[slot]);

        if (traceManagedReferences)
        {
            // The pass has to begin before the stack is drained, because MarkDependencies traces
            // behaviours through this context. Objects reached from statics join the roots on the
            // stack.
            state.liveness =
                ScriptingLivenessBegin(MonoManagerGetClassForClassID(0), static_cast<int>(state.entries.size() * 2),
                                       ReportManagedObjects, &state, DoNothing, DoNothing);
            ScriptingLivenessFromStatics(state.liveness);
        }
        while (!state.markStack.empty())
        {
            // The index is taken off first because MarkDependencies pushes onto the same stack.
            const int32_t index = state.markStack.back();
            state.markStack.pop_back();
            state.MarkDependencies(index);
        }
        if (traceManagedReferences)
        {
            ScriptingLivenessEnd(state.liveness);
            state.liveness = nullptr;
        }

        const uint64_t t7 = GetHighResolutionTicks();
        // Marking must not load or destroy objects: the entries hold raw pointers from the
        // snapshot. A different count is logged as an error, and the collection still goes on.
        if (static_cast<size_t>(LoadedObjectCount()) != entryCountAtStart)
            LogMessage("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or "
                       "crashes.",
                       0, "", 254, LogModeError, 0);

        const uint64_t t8 = GetHighResolutionTicks();
        std::vector<int32_t, StlAllocator<int32_t, kMemDynamicArrayId>> unloadIDs;
        std::vector<int32_t, StlAllocator<int32_t, kMemDynamicArrayId>> scriptIDs;
        unloadIDs.reserve(state.entries.size());
        scriptIDs.reserve(state.entries.size());
        for (const GarbageCollectorEntry& entry : state.entries)
        {
            if (entry.IsMarked())
                continue;
            // Ids are collected while the entry pointers are still valid; after the deletion the
            // entries must not be dereferenced.
            unloadIDs.push_back(entry.object->GetInstanceID());
            if (entry.GetClassID() == kMonoBehaviourClassID)
                scriptIDs.push_back(entry.object->GetInstanceID());
        }
        // All unreached behaviours are prepared before anything is deleted. Each is looked up
        // again by id, so one that has gone in the meantime is skipped.
        for (int32_t id : scriptIDs)
            if (Object* behaviour = FindObjectByInstanceID(id))
                MonoBehaviourPrepareForUnload(*static_cast<Component*>(behaviour));
        UnloadObjectsByInstanceID(unloadIDs.data(), static_cast<int>(unloadIDs.size()));
        unloadIDs.clear();
        unloadIDs.shrink_to_fit();
        scriptIDs.clear();
        scriptIDs.shrink_to_fit();
        const uint64_t t9 = GetHighResolutionTicks();

        // Counted before the streams are closed, so the first figure logged covers the deletion
        // alone: 500 objects before and 420 after print as 80.
        const int loadedAfterDelete = LoadedObjectCount();
        UnloadNonDirtyPersistentStreams();
        const uint64_t end = GetHighResolutionTicks();

        LogToConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                     loadedBefore - loadedAfterDelete, LoadedObjectCount());
        LogToConsole(
            "Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  "
            "DeleteObjects: %f ms)\n\n",
            static_cast<double>(TicksToMilliseconds(end - start)), static_cast<double>(TicksToMilliseconds(t3 - t2)),
            static_cast<double>(TicksToMilliseconds(t5 - t4)), static_cast<double>(TicksToMilliseconds(t7 - t6)),
            static_cast<double>(TicksToMilliseconds(t9 - t8)));
    }
}
