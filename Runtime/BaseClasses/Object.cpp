// Object: flag word, instance ids and the id map, event callbacks, the factory and destruction.
//
// Rules kept: every id-map lookup (`FindObjectByInstanceID`, `PPtrBase::Dereference`) takes the object-creation
// lock, since the loading thread may rehash the buckets under a reader; each thread keeps what its lookups found
// (256 slots by id) stamped with the map's change count, answering without the lock while it stands (misses are not
// kept). Creation mode 2 without an instance id also stores the ClassID in the flag word.
#include "Runtime/BaseClasses/Object.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/PersistentManagerCalls.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/FixedBlockPool.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/StlAllocator.h"

struct ObjectEventEntry
{
    void* userData;
    ObjectEventEntry* next;
    ObjectEventCallback callback;
};
static_assert(sizeof(ObjectEventEntry) == 24, "event entries are 24-byte pool blocks");

uint32_t HashInstanceID(int32_t instanceID)
{
    uint32_t h = static_cast<uint32_t>(instanceID);
    h = (h + 0x7ED55D16u) + (h << 12);
    h = (h ^ 0xC761C23Cu) ^ (h >> 19);
    h = (h + 0x165667B1u) + (h << 5);
    h = (h + 0xD3A2646Cu) ^ (h << 9);
    h = (h + 0xFD7046C5u) + (h << 3);
    h = (h ^ 0xB55A4F09u) ^ (h >> 16);
    return h;
}

namespace
{
using IDMap = google::dense_hash_map<int32_t, Object*, InstanceIDHash, std::equal_to<int32_t>,
                                     StlAllocator<std::pair<const int32_t, Object*>, kMemSTLId>>;

// Guards the id map for writers and for every lookup: the loading thread inserts while the main
// thread reads, and an insert may rehash the bucket array under an unlocked reader.
std::recursive_mutex gObjectCreationMutex;
IDMap* gIDMap = nullptr;
// Counts the id map's insertions and removals (under the creation lock); read without it.
std::atomic<uint64_t> gIDMapChanges{0};
int32_t gLowestInstanceID = -10;
bool gImmediateDestroyForbidden = false;
std::thread::id gMainThread;
FixedBlockPool* gEventPool = nullptr; // main thread only, like the event lists

FixedBlockPool& EventPool()
{
    if (gEventPool == nullptr)
    {
        void* memory =
            AllocateMemory(sizeof(FixedBlockPool), 16, VORNA_MEMLABEL(Manager), kAllocateOptionNone, "", __LINE__);
        gEventPool =
            new (memory) FixedBlockPool("EventManager", sizeof(ObjectEventEntry), 4096, VORNA_MEMLABEL(PoolAlloc));
    }
    return *gEventPool;
}

// Caller holds the object-creation lock.
int32_t TakeNextInstanceID()
{
    gLowestInstanceID -= 2;
    return gLowestInstanceID;
}

// Each thread keeps the objects its lookups found, a slot per id (direct-mapped), stamped with the id map's
// change count at the lookup: while the count stands, the map holds the same objects under the same ids,
// so a slot with the id and the current count answers without the lock. Misses are not kept (a later
// lookup may load the object).
// All zero at first: count 0 is the empty map, in which no id has an object.
struct FoundObjectSlot
{
    int32_t instanceID;
    uint64_t changes;
    Object* object;
};
constexpr uint32_t kFoundObjectSlots = 256;
thread_local FoundObjectSlot tFoundObjects[kFoundObjectSlots];

FoundObjectSlot& FoundSlotFor(int instanceID)
{
    // Ids are handed out two apart: the low bit says nothing.
    return tFoundObjects[(static_cast<uint32_t>(instanceID) >> 1) % kFoundObjectSlots];
}

Object* LookupLocked(int instanceID)
{
    FoundObjectSlot& slot = FoundSlotFor(instanceID);
    if (slot.instanceID == instanceID && slot.changes == gIDMapChanges.load(std::memory_order_acquire))
        return slot.object;
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    if (gIDMap == nullptr)
        return nullptr;
    auto found = gIDMap->find(instanceID);
    if (found == gIDMap->end())
        return nullptr;
    // Changes happen under the lock, so the count read here is the one this answer belongs to.
    slot = FoundObjectSlot{instanceID, gIDMapChanges.load(std::memory_order_relaxed), found->second};
    return found->second;
}
}

void LockObjectCreation() { gObjectCreationMutex.lock(); }
void UnlockObjectCreation() { gObjectCreationMutex.unlock(); }

void InitializeObjectRegistries()
{
    CreateClassRegistry();
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    gMainThread = std::this_thread::get_id();
    if (gIDMap == nullptr)
    {
        // 65,535 expected entries at the table's 0.5 load factor make 131,072 buckets.
        gIDMap = new (VORNA_MEMLABEL(STL), 16, "", __LINE__) IDMap(65535);
        gIDMap->set_empty_key(-1);
        gIDMap->set_deleted_key(-2);
    }
}

void CleanupObjectRegistries()
{
    {
        std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
        if (gIDMap != nullptr)
        {
            gIDMap->~IDMap();
            FreeMemory(gIDMap, VORNA_MEMLABEL(STL));
            gIDMap = nullptr;
            gIDMapChanges.fetch_add(1, std::memory_order_relaxed);
        }
    }
    DestroyClassRegistry();
    if (gEventPool != nullptr)
    {
        gEventPool->~FixedBlockPool();
        FreeMemory(gEventPool, VORNA_MEMLABEL(Manager));
        gEventPool = nullptr;
    }
}

size_t GetInstanceIDMapBucketCountForTests()
{
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    return gIDMap ? gIDMap->bucket_count() : 0;
}

int GetNextRuntimeInstanceID()
{
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    return TakeNextInstanceID();
}

void LowerRuntimeInstanceIDCounter()
{
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    if (gLowestInstanceID > -10000)
        gLowestInstanceID = -10000;
}

void ResetRuntimeInstanceIDCounterForTests()
{
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    gLowestInstanceID = -10;
}

// ---- Object ----

Object::Object(MemoryLabel label, ObjectCreationMode) : m_Flags(static_cast<uint32_t>(label.identifier) & kLabelMask)
{
    BaseAllocator* allocator = GetAllocatorRouter()->GetAllocatorForLabel(label);
    if (allocator != nullptr && allocator->GetAllocationHeader(this) != nullptr)
        m_Flags |= kAllocationHeaderBit;
}

Object::~Object() { SetCachedScriptingObject(nullptr); }

VORNA_REGISTER_CLASS(Object, void, kAbstract)

void Object::SetHideFlags(int flags)
{
    m_Flags = (m_Flags & ~(15u << kHideFlagsShift)) | ((static_cast<uint32_t>(flags) & 15u) << kHideFlagsShift);
}

void Object::SetPersistent(bool persistent)
{
    m_Flags = persistent ? (m_Flags | kPersistentBit) : (m_Flags & ~kPersistentBit);
}

void Object::SetClassIDInFlags(int classID)
{
    m_Flags = (m_Flags & ((1u << kClassIDShift) - 1)) | (static_cast<uint32_t>(classID) << kClassIDShift);
}

const char* Object::GetClassName() const { return ::GetClassName(GetClassID()).c_str(); }

void Object::InsertIntoIDMap()
{
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    if (gIDMap != nullptr)
    {
        (*gIDMap)[m_InstanceID] = this;
        gIDMapChanges.fetch_add(1, std::memory_order_relaxed);
    }
}

void Object::InsertIntoIDMapLocked() { InsertIntoIDMap(); }

void Object::SetClassIDAndInsertIntoIDMap(int classID)
{
    SetClassIDInFlags(classID);
    InsertIntoIDMap();
}

void Object::AssignNewInstanceID()
{
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    m_InstanceID = TakeNextInstanceID();
    SetClassIDInFlags(VirtualGetClassID());
    InsertIntoIDMap();
}

void Object::RemoveFromIDMap()
{
    FireEventCallbacks(kObjectEventWillDestroy);
    FreeEventList();
    {
        std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
        if (gIDMap != nullptr && gIDMap->erase(m_InstanceID) != 0)
            gIDMapChanges.fetch_add(1, std::memory_order_relaxed);
    }
    m_InstanceID = 0;
}

void Object::FreeEventList()
{
    ObjectEventEntry* entry = m_EventIndex;
    while (entry != nullptr)
    {
        ObjectEventEntry* next = entry->next;
        EventPool().Deallocate(entry);
        entry = next;
    }
    m_EventIndex = nullptr;
}

void Object::AddEventCallback(ObjectEventCallback callback, void* userData)
{
    ObjectEventEntry* entry = static_cast<ObjectEventEntry*>(EventPool().Allocate());
    if (entry == nullptr)
        return;
    *entry = ObjectEventEntry{userData, m_EventIndex, callback};
    m_EventIndex = entry;
}

void Object::RemoveEventCallback(ObjectEventCallback callback, void* userData)
{
    for (ObjectEventEntry** link = &m_EventIndex; *link != nullptr; link = &(*link)->next)
    {
        if ((*link)->callback == callback && (*link)->userData == userData)
        {
            ObjectEventEntry* entry = *link;
            *link = entry->next;
            EventPool().Deallocate(entry);
            return;
        }
    }
}

bool Object::HasEventCallback(ObjectEventCallback callback, void* userData) const
{
    for (ObjectEventEntry* entry = m_EventIndex; entry != nullptr; entry = entry->next)
        if (entry->callback == callback && entry->userData == userData)
            return true;
    return false;
}

void Object::FireEventCallbacks(int eventKind)
{
    ObjectEventEntry* entry = m_EventIndex;
    while (entry != nullptr)
    {
        // Read before the call: the callback may remove its own entry.
        ObjectEventEntry* next = entry->next;
        entry->callback(entry->userData, this, eventKind);
        entry = next;
    }
}

void Object::SetCachedScriptingObject(void* wrapper)
{
    if (m_CachedScriptingObject != nullptr)
    {
        ScriptingWrapperSetCachedPtr(m_CachedScriptingObject, nullptr);
        ScriptingGCHandleFree(m_GCHandle);
        m_GCHandle = 0;
        m_CachedScriptingObject = nullptr;
    }
    if (wrapper != nullptr)
    {
        m_GCHandle = ScriptingGCHandleNewPinned(wrapper);
        m_CachedScriptingObject = wrapper;
    }
}

// ---- EditorExtension ----

VORNA_REGISTER_CLASS(EditorExtension, Object, kConcrete)

// ---- Creation, lookup and destruction ----

Object* CreateObjectOfClass(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRecord* record = GetClassRecord(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;
    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        object->SetClassIDInFlags(object->VirtualGetClassID());
        if (mode == kCreateObjectDefault)
            object->InsertIntoIDMapLocked();
        else if (mode == kCreateObjectDefaultNoLock)
            object->InsertIntoIDMap();
    }
    else if (mode == kCreateObjectDefaultNoLock)
    {
        object->SetInstanceID(TakeNextInstanceID());
        object->SetClassIDAndInsertIntoIDMap(object->VirtualGetClassID());
    }
    else
        object->AssignNewInstanceID();
    return object;
}

Object* FindObjectByInstanceID(int instanceID) { return LookupLocked(instanceID); }
Object* FindObjectByInstanceIDLocked(int instanceID) { return LookupLocked(instanceID); }

Object* LoadObjectByInstanceID(int instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    return PersistentManagerLoadObject(instanceID);
}

Object* PPtrBase::Dereference(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = LookupLocked(instanceID))
        return object;
    return LoadObjectByInstanceID(instanceID);
}

Object* FindOrLoadObjectFromAnyThread(int instanceID)
{
    if (std::this_thread::get_id() == gMainThread)
        return PPtrBase::Dereference(instanceID);
    if (Object* object = LookupLocked(instanceID))
        return object;
    return instanceID > 0 ? PersistentManagerLoadObjectThreaded(instanceID) : nullptr;
}

uint64_t GetInstanceIDMapChangeCount() { return gIDMapChanges.load(std::memory_order_relaxed); }

bool IsInstanceIDAvailable(int instanceID)
{
    if (LookupLocked(instanceID) != nullptr)
        return true;
    return PersistentManagerIsObjectAvailable(instanceID);
}

void RemoveLoadedInstanceIDs(int32_t* ids, int count)
{
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    if (gIDMap == nullptr || ids == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        if (gIDMap->find(ids[i]) != gIDMap->end())
            ids[i] = 0;
}

void DestroyObjectWithoutIDMap(Object* object)
{
    if (object == nullptr)
        return;
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    FreeMemory(object, label);
}

void DeleteObjectUnlocked(Object* object)
{
    if (object == nullptr)
        return;
    object->RemoveFromIDMap();
    DestroyObjectWithoutIDMap(object);
}

void DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
        PersistentManagerMakeObjectUnpersistent(object->GetInstanceID(), 1);
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    DeleteObjectUnlocked(object);
}

void UnloadObjectByInstanceID(int instanceID)
{
    PersistentManagerMakeObjectUnpersistent(instanceID, 0);
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    if (Object* object = LookupLocked(instanceID))
        DeleteObjectUnlocked(object);
}

namespace
{
// Calls `visit` with every live object whose class derives from `classID`, under the object-creation lock;
// returns how many there were.
template <class Visit>
int VisitObjectsOfType(int classID, Visit visit)
{
    std::lock_guard<std::recursive_mutex> lock(gObjectCreationMutex);
    if (gIDMap == nullptr)
        return 0;
    int count = 0;
    for (auto& [id, object] : *gIDMap)
    {
        if (object == nullptr || !IsDerivedFrom(object->GetClassID(), classID))
            continue;
        ++count;
        visit(id, object);
    }
    return count;
}
}

int FindInstanceIDsOfType(int classID, std::vector<int32_t>* ids, bool sort)
{
    const size_t first = ids ? ids->size() : 0;
    const int count = VisitObjectsOfType(classID,
                                         [ids](int32_t id, Object*)
                                         {
                                             if (ids)
                                                 ids->push_back(id);
                                         });
    if (ids && sort && ids->size() > first)
        std::sort(ids->begin(), ids->end());
    return count;
}

int FindObjectsOfType(int classID, std::vector<Object*>* objects, bool sort)
{
    const size_t first = objects ? objects->size() : 0;
    const int count = VisitObjectsOfType(classID,
                                         [objects](int32_t, Object* object)
                                         {
                                             if (objects)
                                                 objects->push_back(object);
                                         });
    if (objects && sort && objects->size() > first)
        std::sort(objects->begin(), objects->end(),
                  [](Object* a, Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return count;
}

void SetImmediateDestroyForbidden(bool forbidden) { gImmediateDestroyForbidden = forbidden; }
bool IsImmediateDestroyForbidden() { return gImmediateDestroyForbidden; }

// ---- Scripting references ----

bool IsScriptObjectAlive(void* wrapper)
{
    if (wrapper == nullptr)
        return false;
    if (ScriptingWrapperGetCachedPtr(wrapper) != nullptr)
        return true;
    Object* object = PPtrBase::Dereference(ScriptingWrapperGetInstanceID(wrapper));
    return object != nullptr && object->GetClassID() != 114;
}

bool CompareBaseObjects(void* a, void* b)
{
    const bool aliveA = IsScriptObjectAlive(a);
    const bool aliveB = IsScriptObjectAlive(b);
    if (!aliveA || !aliveB)
        return !aliveA && !aliveB;
    return ScriptingWrapperGetInstanceID(a) == ScriptingWrapperGetInstanceID(b);
}
