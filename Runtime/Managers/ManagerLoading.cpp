// Global-manager preload and load, the table check, the refill after a level load, and the destruction
// of level managers.
#include "Runtime/Managers/ManagerLoading.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/ManagerFileObjects.h"
#include "Runtime/Serialize/PostLoadQueue.h"

GlobalManagerList CollectGlobalManagerObjects(const std::string& path)
{
    GlobalManagerList list;
    std::vector<FileObjectEntry> objects;
    // A path without an object table gives an empty list, which callers treat like a file that
    // holds no global managers.
    if (!GetFileObjectTable(path, objects))
        return list;
    for (const FileObjectEntry& entry : objects)
        if (IsDerivedFrom(entry.classID, GlobalGameManager::kClassID))
            list.emplace_back(entry.classID, entry.instanceID);
    // FindManagerInList does a binary search and needs this order by ClassID. The stable sort
    // keeps file order within a class, so the first of several duplicates in the file is the one
    // found.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return list;
}

Object* FindManagerInList(const GlobalManagerList& list, int classID)
{
    // Finds the first entry not below the ClassID. In {(5, 10), (5, 11), (9, 12)}, ClassID 5 gives
    // instance 10, while 7 lands on the entry of 9 and returns null. The match is exact: an entry
    // of a derived class is not found.
    auto found = std::lower_bound(list.begin(), list.end(), classID,
                                  [](const std::pair<int32_t, int32_t>& entry, int id) { return entry.first < id; });
    if (found == list.end() || found->first != classID)
        return nullptr;
    return PPtrBase::Dereference(found->second);
}

std::string PreloadGlobalManagers(const std::string& path)
{
    const GlobalManagerList list = CollectGlobalManagerObjects(path);
    static const int kPreloadSlots[] = {kPlayerSettings, kInputManager, kBuildSettings, kGraphicsSettings,
                                        kQualitySettings};
    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int i = 0; i < 5; ++i)
    {
        const int slot = kPreloadSlots[i];
        Object* manager = FindManagerInList(list, table.classIDs[slot]);
        // Stored before the test, so a failed slot holds the failed result and the slots before it
        // stay filled. The slots after it are not touched.
        table.managers[slot] = manager;
        if (manager == nullptr || !manager->IsDerivedFrom(table.classIDs[slot]))
        {
            char text[128];
            // The text names the slot and its position in the preload order: a missing
            // BuildSettings gives "#10   i=2". An empty string means success.
            snprintf(text, sizeof(text), "Could..... not preload global game manager #%i   i=%i", slot, i);
            return text;
        }
    }
    return std::string();
}

Object* CreateManagerFromCode(int classID)
{
    Object* manager = CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    // No file data is read into this object, so Reset runs before the awake step that loaded
    // objects also need.
    manager->Reset();
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    manager->SetName(GetClassName(classID).c_str());
    return manager;
}

std::string PlayerLoadGlobalManagers(const std::string& path)
{
    const GlobalManagerList list = CollectGlobalManagerObjects(path);
    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const int classID = table.classIDs[slot];
        // The slot's class is not registered, so there is nothing to find or create and the slot
        // is left empty.
        if (classID == -1)
        {
            table.managers[slot] = nullptr;
            continue;
        }
        Object* manager = FindManagerInList(list, classID);
        if (manager == nullptr)
        {
            manager = CreateManagerFromCode(classID);
            // A manager the data does not hold is made from code, as on every start of the sample data: a
            // developer's line, printed in the full console form only.
            if (ConsoleFormIsFull())
                LogToConsole("Loading manager failed, creating from code %d\n", classID);
        }
        table.managers[slot] = manager;
    }
    // The check empties and refills every slot from the live objects, so its result replaces the
    // pointers stored above. It also catches duplicates that the lookup by list passes over.
    const std::string problems = CheckManagerTable();
    if (!problems.empty())
    {
        char text[1024];
        snprintf(text, sizeof(text), "PlayerLoadGlobalManagers: %s\n", problems.c_str());
        return text;
    }
    LowerRuntimeInstanceIDCounter();
    return std::string();
}

std::string CheckManagerTable()
{
    std::vector<Object*> managers;
    FindObjectsOfType(GameManager::kClassID, &managers, false);
    GlobalManagerTable& table = GetGlobalManagerTable();
    std::string text;
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        // Cleared first, so a slot whose manager is missing, duplicated or of an unregistered
        // class ends up null.
        table.managers[slot] = nullptr;
        const int classID = table.classIDs[slot];
        if (classID == -1)
            continue;
        std::vector<Object*> found;
        for (Object* manager : managers)
            if (manager->IsDerivedFrom(classID))
                found.push_back(manager);
        // Exactly one match fills the slot. For a global slot, none adds " Missing TimeManager"
        // and two add " Too many instances of TimeManager". Level slots stay null without a
        // report, since level managers come and go with each level.
        if (found.size() == 1)
            table.managers[slot] = found[0];
        else if (slot < kGlobalManagerCount)
        {
            text += found.empty() ? " Missing " : " Too many instances of ";
            text += GetManagerClassName(slot);
        }
    }
    return text;
}

void CollectManagersFromLoadedObjects(PostLoadQueue* queue)
{
    if (queue != nullptr)
    {
        // The queued objects are awakened before the managers are gathered, and the list is then
        // cleared. A null queue skips this step.
        queue->AwakeList(0, kDidLoadThreaded);
        queue->ClearList(0);
    }
    std::vector<Object*> managers;
    FindObjectsOfType(GameManager::kClassID, &managers, false);
    std::map<int, std::vector<Object*>> byClass;
    // Grouped by exact ClassID, unlike CheckManagerTable, which also accepts derived classes.
    for (Object* manager : managers)
        byClass[manager->GetClassID()].push_back(manager);

    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        const int classID = table.classIDs[slot];
        if (classID == -1)
            continue;
        table.managers[slot] = nullptr;
        auto found = byClass.find(classID);
        if (found == byClass.end() || found->second.empty())
        {
            // Global and level slots alike are filled from code when no loaded manager has the
            // class, so a level need not hold every manager.
            table.managers[slot] = CreateManagerFromCode(classID);
            continue;
        }
        std::vector<Object*>& candidates = found->second;
        if (candidates.size() > 1)
            ErrorString(std::string("Multiple managers are loaded of type: ") + GetClassName(classID));
        // Duplicates are reported but do not stop the load; the one at the lowest address is taken
        // and the others stay alive. std::less gives a total order over unrelated pointers, which
        // the plain < operator does not promise.
        table.managers[slot] = *std::min_element(candidates.begin(), candidates.end(), std::less<Object*>());
    }
}

// Returns instance ids and not pointers, so the list can be kept while the managers in it are
// destroyed.
std::vector<int32_t> CollectLevelManagerIDs()
{
    std::vector<int32_t> ids;
    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot)
        if (Object* manager = table.managers[slot])
            if (manager->IsDerivedFrom(LevelGameManager::kClassID))
                ids.push_back(manager->GetInstanceID());
    return ids;
}

void DestroyLevelManagers()
{
    // The ids are gathered before the first destruction, because ~GameManager clears table slots
    // as each manager goes. Looking each id up again skips a manager that an earlier destruction
    // already removed.
    for (int32_t id : CollectLevelManagerIDs())
        if (Object* manager = FindObjectByInstanceID(id))
            DestroyObjectImmediate(manager, false);
}
