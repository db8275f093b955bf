// The scene's frame-aged object cache: objects made for drawing (meshes built for a frame, materials of a
// batch) kept under a key while they are used and destroyed once they have gone unused for a number of
// frames. One cache for the run, made at engine start-up. Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>

class Object;

class SceneObjectCache
{
public:
    // The object kept under the key (null when there is none or it is gone); a hit counts as used in the
    // current frame.
    Object* Find(uint64_t key);
    // Keeps the object under the key, used in the current frame; an object already kept under the key is
    // destroyed first unless it is the same one. Null forgets the key.
    void Insert(uint64_t key, Object* object);
    // Advances the frame, then destroys the objects of entries not used within the last `age` frames:
    // 0 destroys every entry not used in the new frame (all of them, as nothing has used it yet).
    void Evict(int32_t age);
    // Destroys every entry's object.
    void Clear();
    // Forgets the entry the last look-up remembered, so that no caller reuses it after its object went.
    void ForgetCachedEntry() { m_LastKey = 0; m_HasLastKey = false; }

    int32_t GetFrame() const { return m_Frame; }
    size_t GetEntryCount() const { return m_Entries.size(); }

private:
    struct Entry
    {
        int32_t instanceID;
        int32_t lastUsedFrame;
    };

    std::unordered_map<uint64_t, Entry> m_Entries;
    int32_t m_Frame = 0;
    uint64_t m_LastKey = 0;
    bool m_HasLastKey = false;
};

void CreateSceneObjectCacheInstance();
void DeleteSceneObjectCacheInstance();
// Null before the cache is made and after it is deleted.
SceneObjectCache* GetSceneObjectCachePtr();
