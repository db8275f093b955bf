// The method cache of one script class: its classification, every callable instance method by name,
// and the table of message methods by slot (21 built-in slots, then one per native message). All
// users of a class share one cache through the scripting manager's registry. Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingRuntime.h"

struct ScriptCommandCache;

// Built-in message slots.
enum ScriptMessageSlot
{
    kScriptUpdate = 0,
    kScriptLateUpdate,
    kScriptFixedUpdate,
    kScriptAwake,
    kScriptStart,
    kScriptMain,
    kScriptRenderObject,
    kScriptOnEnable,
    kScriptOnDisable,
    kScriptOnDisableInternal,
    kScriptCoroutineStart,
    kScriptCoroutineMain,
    kScriptRenderImageFilter,
    kScriptDrawGizmos,
    kScriptOnGUI,
    kScriptOnValidate,
    kScriptSerializeNetView,
    kScriptNetworkInstantiate,
    kScriptOnDestroy,
    kScriptAudioFilterRead,
    kScriptOnDidApplyAnimationProperties,
    kScriptBuiltInMessageCount,
};

// Class status: 0 script component class, 1 ScriptableObject class; negative ones are invalid.
enum ScriptClassStatus
{
    kScriptStatusBuilding = -1,
    kScriptStatusMonoBehaviour = 0,
    kScriptStatusScriptableObject = 1,
    kScriptStatusNotDerived = -2,
    kScriptStatusAbstract = -4,
    kScriptStatusGeneric = -6,
    kScriptStatusNoClass = -7,
};

class MonoScriptCache
{
public:
    MonoScriptCache(ScriptingClassRecord klass, int32_t keyHash) : m_Class(klass), m_KeyHash(keyHash) {}
    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;

    // Counts a user; the first registers the cache in the scripting manager's registry.
    void Retain();
    // Drops a user; the registry's own count goes with the last user, and the cache with the count.
    void Release();
    int GetRefCount() const { return m_RefCount.load(); }

    ScriptingClassRecord GetClass() const { return m_Class; }
    int GetStatus() const { return m_Status; }
    int32_t GetKeyHash() const { return m_KeyHash; }
    // A null handle past the table (an invalid class has none). Inline: the update passes read it per call.
    ScriptingMethod GetMethod(int slot) const
    {
        return slot >= 0 && static_cast<size_t>(slot) < m_Methods.size() ? m_Methods[static_cast<size_t>(slot)]
                                                                         : ScriptingMethod();
    }
    size_t GetMethodCount() const { return m_Methods.size(); }
    // Whether the slot's method can take the direct call (ScriptingIsDirectNoArgsCall). Only the built-in
    // slots are marked, which hold every update-style message; false for any other slot.
    bool IsDirectCall(int slot) const { return slot >= 0 && slot < 64 && ((m_DirectCalls >> slot) & 1) != 0; }
    // Every instance method callable by name, inherited ones included; the most derived wins.
    const std::map<std::string, ScriptingMethod>& GetMethodsByName() const { return m_MethodsByName; }
    ScriptingMethod FindMethodByName(const char* name) const;
    // The class's compiled serialization commands: null until the first transfer, then published once by
    // compare-and-swap (any thread) and freed with the cache.
    std::atomic<ScriptCommandCache*>& GetCommandCacheSlot() { return m_CommandCache; }

private:
    friend MonoScriptCache* BuildScriptMethodCache(ScriptingClassRecord klass, int32_t contextInstanceID);
    ~MonoScriptCache();

    std::atomic<int> m_RefCount{1};
    ScriptingClassRecord m_Class;
    std::vector<ScriptingMethod> m_Methods;
    // Bit i: slot i's method takes the direct call; filled with m_Methods.
    uint64_t m_DirectCalls = 0;
    std::map<std::string, ScriptingMethod> m_MethodsByName;
    int m_Status = kScriptStatusBuilding;
    int32_t m_KeyHash;
    std::atomic<ScriptCommandCache*> m_CommandCache{nullptr};
};

// The registered cache of the class's key, else a new one (count 1, not yet registered). Script errors
// are logged with the context object's instance id (0 for none). Never null.
MonoScriptCache* BuildScriptMethodCache(ScriptingClassRecord klass, int32_t contextInstanceID);

// "ClassNotFound" for null, else "image:namespace:name"; and its hash (MurmurHash2A, seed 0xd00dd00d).
std::string ScriptClassKey(ScriptingClassRecord klass);
int32_t ScriptClassKeyHash(ScriptingClassRecord klass);

inline bool IsValidScriptStatus(int status) { return status == 0 || status == 1; }
// The text reported for an invalid status; an empty class name reads "Unknown".
std::string ScriptStatusMessage(int status, const std::string& className);
// The slot's message name.
const char* ScriptMessageSlotName(int slot);

// Called with the name of every method marked RPC, once per class built. Replaces the earlier one.
using RPCRegistrationCallback = void (*)(const char* methodName);
void SetRPCRegistrationCallback(RPCRegistrationCallback callback);
