#include "Runtime/Mono/Bridge/ScriptingManager.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/MonoScriptCache.h"
#include "libzentu/vm/Api.h"

using namespace zentu::vm;

namespace
{

ScriptingManager* gScriptingManager = nullptr;
constexpr int kMonoBehaviourClassID = 114;

} // namespace

MonoScriptCache* ScriptingManager::FindScriptCache(int32_t hash) const
{
    auto found = m_Caches.find(hash);
    return found != m_Caches.end() ? found->second : nullptr;
}

void ScriptingManager::RegisterScriptCache(MonoScriptCache* cache)
{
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
    if (cache != nullptr && cache->GetRefCount() > 1)
        return;
    m_Caches.erase(found);
    if (cache != nullptr)
        cache->Release();
}

ScriptingManager* GetScriptingManagerPtr() { return gScriptingManager; }

ScriptingManager& GetScriptingManager()
{
    if (gScriptingManager == nullptr)
    {
        LogToConsoleError("scripting manager: used before it exists\n");
        std::abort();
    }
    return *gScriptingManager;
}

void SetScriptingManager(ScriptingManager* manager) { gScriptingManager = manager; }

int ClassIDForScriptingClass(ScriptingClassRecord klass)
{
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    for (ScriptingClassRecord current = klass; current != nullptr; current = ZentuApiClassGetParent(current))
    {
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
        if (id >= 0 && IsClassRegistered(id) && script != IsDerivedFrom(id, kMonoBehaviourClassID))
            id = -1; // a script class named like a native class
        if (id >= 0 && IsClassRegistered(id))
            return id;
    }
    return -1;
}
