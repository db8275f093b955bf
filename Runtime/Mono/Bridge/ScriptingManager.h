// The scripting manager's state: the common scripting classes and the registry of script method caches,
// and the map from managed classes to native class ids. One manager is current at a time
// (SetScriptingManager); the global manager that will own it fills it after the script assemblies load.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Mono/CommonScriptingClasses.h"

class MonoScriptCache;

class ScriptingManager
{
public:
    ScriptingManager() = default;
    // Does not release the caches: their users do.
    virtual ~ScriptingManager() = default;
    ScriptingManager(const ScriptingManager&) = delete;
    ScriptingManager& operator=(const ScriptingManager&) = delete;

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }

    // The instance id under which script errors are logged (the entry's identifier).
    int32_t GetManagerInstanceID() const { return m_InstanceID; }
    void SetManagerInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }

    // Cache registry, keyed by the class key's hash.
    MonoScriptCache* FindScriptCache(int32_t hash) const;
    // Inserts under the cache's hash when the hash is absent or maps to null.
    void RegisterScriptCache(MonoScriptCache* cache);
    // When the registered cache's count is 1 or less: erases the entry and releases the cache.
    void UnregisterScriptCacheIfUnused(int32_t hash);
    size_t GetScriptCacheCount() const { return m_Caches.size(); }

    // Maps every registered native class id to its own managed class (same name in "VornaEngine", else
    // "VornaEngine.Audio", deriving from the engine's Object) or its nearest ancestor's; keeps the exact
    // pairs sorted by class for the reverse look-up.
    virtual void RebuildClassIDToScriptingClass();
    // Null past the table.
    ScriptingClassRecord GetScriptingClassForClassID(int classID) const;
    // The class id whose own managed class it is, -1 otherwise.
    int ClassIDForExactScriptingClass(ScriptingClassRecord klass) const;

private:
    CommonScriptingClasses m_CommonClasses;
    std::map<int32_t, MonoScriptCache*> m_Caches;
    std::vector<ScriptingClassRecord> m_ClassIDToClass;
    std::vector<std::pair<ScriptingClassRecord, int32_t>> m_ClassToClassID;
    int32_t m_InstanceID = 0;
};

// The current manager; null before one is set.
ScriptingManager* GetScriptingManagerPtr();
ScriptingManager& GetScriptingManager();
void SetScriptingManager(ScriptingManager* manager);

// The native class id a managed class stands for, -1 when none: a script class (deriving from
// MonoBehaviour or ScriptableObject) maps to 114, an engine class to its own id, walking up the bases.
int ClassIDForScriptingClass(ScriptingClassRecord klass);
