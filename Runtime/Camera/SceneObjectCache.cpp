// The scene's frame-aged object cache.
#include "Runtime/Camera/SceneObjectCache.h"

#include <vector>

#include "Runtime/BaseClasses/Object.h"

namespace
{
SceneObjectCache* gCache = nullptr;

void DestroyCachedObject(int32_t instanceID)
{
    if (Object* object = FindObjectByInstanceID(instanceID))
        DeleteObject(object);
}
} // namespace

Object* SceneObjectCache::Find(uint64_t key)
{
    auto it = m_Entries.find(key);
    if (it == m_Entries.end())
        return nullptr;
    Object* object = FindObjectByInstanceID(it->second.instanceID);
    if (object == nullptr)
    {
        // Destroyed by someone else: the entry has nothing left to keep.
        m_Entries.erase(it);
        ForgetCachedEntry();
        return nullptr;
    }
    it->second.lastUsedFrame = m_Frame;
    m_LastKey = key;
    m_HasLastKey = true;
    return object;
}

void SceneObjectCache::Insert(uint64_t key, Object* object)
{
    auto it = m_Entries.find(key);
    if (it != m_Entries.end())
    {
        const int32_t previous = it->second.instanceID;
        m_Entries.erase(it);
        if (object == nullptr || previous != object->GetInstanceID())
            DestroyCachedObject(previous);
    }
    if (object == nullptr)
    {
        if (m_HasLastKey && m_LastKey == key)
            ForgetCachedEntry();
        return;
    }
    m_Entries[key] = Entry{object->GetInstanceID(), m_Frame};
}

void SceneObjectCache::Evict(int32_t age)
{
    ++m_Frame;
    // Collected first: destroying an object may run code that looks into the cache.
    std::vector<int32_t> doomed;
    for (auto it = m_Entries.begin(); it != m_Entries.end();)
    {
        // Used within the age: the frames since its use do not exceed it (age 0 keeps only the new frame's).
        if (int64_t(m_Frame) - it->second.lastUsedFrame > age)
        {
            doomed.push_back(it->second.instanceID);
            if (m_HasLastKey && m_LastKey == it->first)
                ForgetCachedEntry();
            it = m_Entries.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (int32_t id : doomed)
        DestroyCachedObject(id);
}

void SceneObjectCache::Clear()
{
    std::vector<int32_t> doomed;
    doomed.reserve(m_Entries.size());
    for (const auto& entry : m_Entries)
        doomed.push_back(entry.second.instanceID);
    m_Entries.clear();
    ForgetCachedEntry();
    for (int32_t id : doomed)
        DestroyCachedObject(id);
}

void CreateSceneObjectCacheInstance()
{
    if (gCache == nullptr)
        gCache = new SceneObjectCache();
}

void DeleteSceneObjectCacheInstance()
{
    if (gCache == nullptr)
        return;
    gCache->Clear();
    delete gCache;
    gCache = nullptr;
}

SceneObjectCache* GetSceneObjectCachePtr() { return gCache; }
