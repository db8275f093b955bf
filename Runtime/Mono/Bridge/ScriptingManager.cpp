/*
 * Keeps the scripting side's shared look-ups: script method caches by key hash, and two tables
 * between native class ids and managed classes. RebuildClassIDToScriptingClass fills both tables
 * from the class registry, so GetScriptingClassForClassID and ClassIDForExactScriptingClass find
 * nothing until it has run. ClassIDForScriptingClass uses neither table: it walks the managed
 * bases and asks the registry by name. The free functions reach the manager through its slot in
 * the manager table.
 */
#include "Runtime/Mono/Bridge/ScriptingManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mono/Bridge/MonoScriptCache.h"
#include "libzentu/vm/Api.h"

using namespace zentu::vm;

namespace
{

constexpr int kMonoBehaviourClassID = 114;

} // namespace

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // Runs before the constructor body of a derived class, so the slot can already hand out a
    // manager whose derived part is not built yet.
    SetManagerInTable(kMonoManager, this);
}

ScriptingObjectPtr ScriptingManager::CreateInstance(ScriptingClassRecord klass) const
{
    return klass != nullptr ? ZentuApiObjectNew(klass) : nullptr;
}

MonoScriptCache* ScriptingManager::FindScriptCache(int32_t hash) const
{
    auto found = m_Caches.find(hash);
    return found != m_Caches.end() ? found->second : nullptr;
}

void ScriptingManager::RegisterScriptCache(MonoScriptCache* cache)
{
    // Stores the pointer without raising the cache's count. A second cache with the same hash
    // leaves the first one in place.
    MonoScriptCache*& slot = m_Caches[cache->GetKeyHash()];
    if (slot == nullptr)
        slot = cache;
}

void ScriptingManager::UnregisterScriptCacheIfUnused(int32_t hash)
{
    auto found = m_Caches.find(hash);
    if (found == m_Caches.end())
        return;
    MonoScriptCache* cache = found->second;
    // A count above 1 means someone besides the last holder still uses the cache, so the entry
    // stays.
    if (cache != nullptr && cache->GetRefCount() > 1)
        return;
    // Erased before the release, which may destroy the cache, so the map never holds a dead
    // pointer.
    m_Caches.erase(found);
    if (cache != nullptr)
        cache->Release();
}

namespace
{

ScriptingClassRecord FindScriptingClassForNativeClass(int classID, ScriptingClassRecord engineObject)
{
    const std::string& name = GetClassName(classID);
    if (name.empty() || engineObject == nullptr)
        return nullptr;
    // The first namespace with a class of that name decides. If that class does not derive from
    // the engine's Object, the result is null and the second namespace is not tried.
    for (const char* nameSpace : {"VornaEngine", "VornaEngine.Audio"})
        if (ScriptingClassRecord klass = ScriptingFindClass("VornaEngine.dll", nameSpace, name.c_str()))
            return ZentuApiClassIsSubclassOf(klass, engineObject, true) ? klass : nullptr;
    return nullptr;
}

} // namespace

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    std::vector<int32_t> ids;
    FindAllDerivedClasses(0, ids, false);
    // The table is indexed by id: ids 1, 4 and 114 give 115 entries, and the gaps stay null.
    const int32_t size = ids.empty() ? 1 : *std::max_element(ids.begin(), ids.end()) + 1;
    m_ClassIDToClass.assign(static_cast<size_t>(size), nullptr);
    m_ClassToClassID.clear();
    ScriptingClassRecord engineObject = ScriptingFindClass("VornaEngine.dll", "VornaEngine", "Object");
    for (int32_t id : ids)
    {
        ScriptingClassRecord own = FindScriptingClassForNativeClass(id, engineObject);
        ScriptingClassRecord found = own;
        // Climbs one native base at a time until a managed class turns up; class id 0 is the last
        // one tried.
        for (int tried = id; found == nullptr && tried != 0;)
        {
            tried = GetBaseClassID(tried);
            found = FindScriptingClassForNativeClass(tried, engineObject);
        }
        m_ClassIDToClass[static_cast<size_t>(id)] = found;
        // Only exact matches enter the reverse table. An inherited class would otherwise stand for
        // several native ids.
        if (own != nullptr)
            m_ClassToClassID.emplace_back(own, id);
    }
    std::stable_sort(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

ScriptingClassRecord ScriptingManager::GetScriptingClassForClassID(int classID) const
{
    return classID >= 0 && static_cast<size_t>(classID) < m_ClassIDToClass.size()
               ? m_ClassIDToClass[static_cast<size_t>(classID)]
               : nullptr;
}

int ScriptingManager::ClassIDForExactScriptingClass(ScriptingClassRecord klass) const
{
    // Relies on the sort by class pointer at the end of RebuildClassIDToScriptingClass; an entry
    // added out of order could be missed.
    auto found = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), klass,
                                  [](const auto& entry, ScriptingClassRecord key) { return entry.first < key; });
    return found != m_ClassToClassID.end() && found->first == klass ? found->second : -1;
}

ScriptingManager* GetScriptingManagerPtr() { return static_cast<ScriptingManager*>(GetManagerFromTable(kMonoManager)); }

// Aborts the process when no manager exists; code that may run earlier has to use
// GetScriptingManagerPtr and check for null.
ScriptingManager& GetScriptingManager()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
    {
        LogToConsoleError("scripting manager: used before it exists\n");
        std::abort();
    }
    return *manager;
}

int ClassIDForScriptingClass(ScriptingClassRecord klass)
{
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    for (ScriptingClassRecord current = klass; current != nullptr; current = ZentuApiClassGetParent(current))
    {
        // Ends the walk once it climbs past the engine's Object.
        if (classes.object == nullptr || !ZentuApiClassIsSubclassOf(current, classes.object, true))
            return -1;
        const char* name = ZentuApiClassGetName(current);
        if (std::strcmp(name, "ScriptableObject") == 0 &&
            std::strcmp(ZentuApiClassGetNamespace(current), "VornaEngine") == 0)
            name = "MonoBehaviour";
        int id = GetClassIDFromName(name);
        const bool script =
            (classes.monoBehaviour && ZentuApiClassIsSubclassOf(current, classes.monoBehaviour, true)) ||
            (classes.scriptableObject && ZentuApiClassIsSubclassOf(current, classes.scriptableObject, true));
        // A MonoBehaviour script named "Camera" finds the native camera's id, which is not derived
        // from 114. The id is dropped and the walk goes on to the script's base class.
        if (id >= 0 && IsClassRegistered(id) && script != IsDerivedFrom(id, kMonoBehaviourClassID))
            id = -1; // a script class named like a native class
        if (id >= 0 && IsClassRegistered(id))
            return id;
    }
    return -1;
}
