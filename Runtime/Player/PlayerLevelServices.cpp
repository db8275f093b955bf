// The player's level services over level loading's steps and the persistent manager.
#include "Runtime/Player/PlayerLevelServices.h"

#include <set>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/LevelLoading/LevelSteps.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"

// Bridges the level switch to level loading, object lookup and the persistent manager. Objects
// travel as instance ids, and an id that no longer resolves is skipped.
void LoadLevelFile(const std::string& path, void* awakeQueue)
{
    if (awakeQueue == nullptr)
        return;
    LoadLevelFromQueue(path, *static_cast<PostLoadQueue*>(awakeQueue));
}

void DestroySceneExceptKept(const std::vector<int>& keptInstanceIDs)
{
    // Holds just the ids flagged here, so an object that already had kDontSave keeps it
    // afterwards. A duplicate id finds the flag set and is not added twice.
    std::vector<int> marked;
    for (int id : keptInstanceIDs)
        if (Object* object = FindObjectByInstanceID(id))
            if ((object->GetHideFlags() & kDontSave) == 0)
            {
                object->SetHideFlags(object->GetHideFlags() | kDontSave);
                marked.push_back(id);
            }
    DestroyWorld();
    // Looks each id up again, because a pointer taken before DestroyWorld could dangle.
    for (int id : marked)
        if (Object* object = FindObjectByInstanceID(id))
            object->SetHideFlags(object->GetHideFlags() & ~kDontSave);
}

void CollectReferencedInstanceIDs(int instanceID, std::vector<int>& out)
{
    Object* object = FindObjectByInstanceID(instanceID);
    if (object == nullptr)
        return;
    std::set<int32_t> ids;
    CollectReferencedIDs(*object, ids);
    // Appends the ids in ascending order; what out already holds stays, so repeated calls can
    // leave duplicates.
    out.insert(out.end(), ids.begin(), ids.end());
}

bool PersistentManagerKnowsFile(const std::string& path)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr && manager->IsStreamLoadedFromMemoryOrCache(path);
}
