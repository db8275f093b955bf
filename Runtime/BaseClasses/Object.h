// Object, the root of every engine object named by an instance id: its flag word, virtual operations,
// instance ids, event callbacks, creation by ClassID and destruction.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Memory/MemoryLabel.h"

class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;
struct ObjectEventEntry;

// Event kinds passed to object event callbacks; 2 is fired when the object leaves the id map.
enum ObjectEventKind
{
    kObjectEventWillDestroy = 2,
};
using ObjectEventCallback = void (*)(void* userData, class Object* object, int eventKind);

// Awake modes passed to Object::AwakeAfterLoad. Bit 1 means "read from a file".
enum AwakeFromLoadMode
{
    kDefaultAwakeFromLoad = 0,                     // attached to an inactive game object, or a manager made in code
    kDidLoadFromDisk = 1,                          // loaded on the main thread, or reloaded
    kDidLoadAssetBundleFromCache = 2,              // an asset bundle made by the cached-download loader
    kDidLoadThreaded = 3,                          // read on the loading thread, integrated on the main thread
    kInstantiateOrCreateFromCodeAwakeFromLoad = 4, // created at run time or copied in memory
    kActivateAwakeFromLoad = 8,                    // a component attached to an active game object
};

// Hide flags: the 4 bits Object::SetHideFlags stores in the flag word (bits 15-18).
enum HideFlags
{
    kHideFlagsNone = 0,
    kHideInHierarchy = 1,
    kHideInInspector = 2,
    kDontSave = 4,    // kept across level loads, never unloaded as unused, survives DestroyWorld
    kNotEditable = 8, // on a persistent game object: a generated prefab
    kHideAndDontSave = 13,
    kHideFlagsAll = 15, // the built-in resources
};

class Object
{
public:
    static constexpr int kClassID = 0;

    Object(MemoryLabel label, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual int CleanupOnMainThread() { return 0; }
    virtual void AwakeAfterLoad(int awakeMode) {}
    virtual void AwakeOnLoadingThread() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void ResetFromContext() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) {}
    virtual bool GetClassFlag() const { return false; }
    virtual void SetHideFlags(int flags);
    virtual int GetMemoryUsage() const { return 0; }
    virtual int VirtualGetClassID() const { return kClassID; }
    virtual bool IsScriptBacked() const { return false; }
    virtual void VirtualRedirectTransfer(BinaryWriteTransfer& transfer) {}
    virtual void VirtualRedirectTransfer(BinaryReadTransfer& transfer) {}
    virtual void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) {}
    virtual void VirtualRedirectTransfer(TypeTreeTransfer& transfer) {}

    // Object has no serialized fields.
    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

    static void RegisterClass();

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int id) { m_InstanceID = id; }
    MemoryLabel GetMemoryLabel() const { return MemoryLabel{static_cast<int32_t>(m_Flags & kLabelMask), nullptr}; }
    bool HasAllocationHeader() const { return (m_Flags & kAllocationHeaderBit) != 0; }
    int GetHideFlags() const { return static_cast<int>((m_Flags >> kHideFlagsShift) & 15); }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetPersistent(bool persistent);
    // From the flag word: no virtual call.
    int GetClassID() const { return static_cast<int>(m_Flags >> kClassIDShift); }
    bool IsDerivedFrom(int classID) const { return ::IsDerivedFrom(GetClassID(), classID); }
    const char* GetClassName() const;

    // Under the object-creation lock: the next runtime id, the ClassID into the flag word, the id map entry.
    void AssignNewInstanceID();
    void InsertIntoIDMap();
    void InsertIntoIDMapLocked();
    // Stores the ClassID first; no lock.
    void SetClassIDAndInsertIntoIDMap(int classID);
    // Fires the event list with kind 2, returns its entries to the pool, erases the id, sets it to 0.
    void RemoveFromIDMap();

    void AddEventCallback(ObjectEventCallback callback, void* userData);
    void RemoveEventCallback(ObjectEventCallback callback, void* userData);
    bool HasEventCallback(ObjectEventCallback callback, void* userData) const;
    void FireEventCallbacks(int eventKind);

    // A non-null wrapper gets a pinned GC handle; null releases the link both ways.
    void SetCachedScriptingObject(void* wrapper);
    void* GetCachedScriptingObject() const { return m_CachedScriptingObject; }
    uint32_t GetGCHandle() const { return m_GCHandle; }

    void SetClassIDInFlags(int classID);

private:
    static constexpr uint32_t kLabelMask = 0x1FFF; // bits 0-12
    static constexpr uint32_t kAllocationHeaderBit = 1u << 13;
    static constexpr uint32_t kBit14 = 1u << 14;
    static constexpr int kHideFlagsShift = 15; // bits 15-18
    static constexpr uint32_t kPersistentBit = 1u << 19;
    static constexpr int kClassIDShift = 20; // bits 20-31

    void FreeEventList();

    int32_t m_InstanceID = 0;
    uint32_t m_Flags = 0;
    ObjectEventEntry* m_EventIndex = nullptr; // main thread only
    uint32_t m_GCHandle = 0;
    void* m_CachedScriptingObject = nullptr;
};
static_assert(sizeof(void*) != 8 || sizeof(Object) == 40, "Object is registered with its 40-byte size");

// EditorExtension (ClassID 18): the empty class between Object and the scene classes.
class EditorExtension : public Object
{
public:
    static constexpr int kClassID = 18;
    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Object::Transfer(transfer);
    }
    static void RegisterClass();
};

// The factory of a concrete class: allocated under the label, constructed with (label, mode).
template <class T>
Object* ProduceObject(MemoryLabel label, ObjectCreationMode mode);

// Registration thunks called by the engine's class-registration list.
void RegisterClass_Object();
void RegisterClass_EditorExtension();

// Object-creation lock (recursive).
void LockObjectCreation();
void UnlockObjectCreation();

// Creates the class maps, both bitsets and the instance-id map; CleanupObjectRegistries destroys them.
void InitializeObjectRegistries();
void CleanupObjectRegistries();

Object* CreateObjectOfClass(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode);
Object* FindObjectByInstanceID(int instanceID);
Object* FindObjectByInstanceIDLocked(int instanceID);
Object* FindOrLoadObjectFromAnyThread(int instanceID);
Object* LoadObjectByInstanceID(int instanceID);
bool IsInstanceIDAvailable(int instanceID);
void RemoveLoadedInstanceIDs(int32_t* ids, int count);
void DeleteObject(Object* object);
void DeleteObjectUnlocked(Object* object);
void DestroyObjectWithoutIDMap(Object* object);
void UnloadObjectByInstanceID(int instanceID);
int FindInstanceIDsOfType(int classID, std::vector<int32_t>* ids, bool sort);
int FindObjectsOfType(int classID, std::vector<Object*>* objects, bool sort);

// The runtime instance-id counter: -12, -14, ... and at most -10000 once the global managers load.
int GetNextRuntimeInstanceID();
void LowerRuntimeInstanceIDCounter();
void ResetRuntimeInstanceIDCounterForTests();

// Set around physics and animation callbacks; immediate destruction is refused while set.
void SetImmediateDestroyForbidden(bool forbidden);
bool IsImmediateDestroyForbidden();

// Scripting references: a null or dead wrapper is dead; live wrappers compare by instance id.
bool IsScriptObjectAlive(void* wrapper);
bool CompareBaseObjects(void* a, void* b);

// Lookup-or-load of a persistent pointer: 0 gives null, otherwise the live object or a load.
struct PPtrBase
{
    static Object* Dereference(int32_t instanceID);
    static Object* Dereference(const int32_t* instanceID) { return Dereference(instanceID ? *instanceID : 0); }
};

#include "Runtime/BaseClasses/ObjectFactory.inl"
