// The scripting manager: the global manager of slot 5 (the mono manager derives from it) holding the
// set of known script assets, the common scripting classes, the registry of script method caches and the
// maps between native class ids and managed classes. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"

class MonoScriptCache;

class ScriptingManager : public GlobalGameManager
{
public:
    // Stores itself in manager slot 5; the destructor empties the slot again.
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    // Does not release the caches: their users do.
    ~ScriptingManager() override = default;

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
    // A new object of the class, no constructor run; null for a null class.
    ScriptingObjectPtr CreateInstance(ScriptingClassRecord klass) const;

protected:
    // Instance ids of the known script assets, ascending.
    std::set<int32_t> m_Scripts;

private:
    CommonScriptingClasses m_CommonClasses;
    std::map<int32_t, MonoScriptCache*> m_Caches;
    std::vector<ScriptingClassRecord> m_ClassIDToClass;
    std::vector<std::pair<ScriptingClassRecord, int32_t>> m_ClassToClassID;
    int32_t m_InstanceID = 0;
};

// The manager in slot 5; null before one exists.
ScriptingManager* GetScriptingManagerPtr();
ScriptingManager& GetScriptingManager();

// The native class id a managed class stands for, -1 when none: a script class (deriving from
// MonoBehaviour or ScriptableObject) maps to 114, an engine class to its own id, walking up the bases.
int ClassIDForScriptingClass(ScriptingClassRecord klass);
