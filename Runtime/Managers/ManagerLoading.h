// Loading the global managers from the main data file, filling the table after a level load, and
// destroying the level managers. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Object;
class PostLoadQueue;

// (ClassID, instance id) of every global manager stored in a file, sorted by ClassID.
using GlobalManagerList = std::vector<std::pair<int32_t, int32_t>>;

GlobalManagerList CollectGlobalManagerObjects(const std::string& path);
// Binary search by ClassID, then the lookup-or-load; null when absent or not to be had.
Object* FindManagerInList(const GlobalManagerList& list, int classID);

// Fills slots 0, 1, 10, 6 and 11 before graphics exist. Empty text on success.
std::string PreloadGlobalManagers(const std::string& path);
// Fills slots 0-16, creating missing managers from code, then checks the table. Empty text on success.
std::string PlayerLoadGlobalManagers(const std::string& path);
// Refills every slot from the live managers; the text lists every missing or doubled global manager.
std::string CheckManagerTable();
// After a level's objects are read: awakes the queue's first list with mode 3, then refills all 22
// slots, creating any missing manager. The queue may be null.
void CollectManagersFromLoadedObjects(PostLoadQueue* queue);
void DestroyLevelManagers();
// The instance ids of the table's managers derived from LevelGameManager.
std::vector<int32_t> CollectLevelManagerIDs();
// Creates a manager from code: the factory, Reset, AwakeAfterLoad (0), SetName with the class name.
Object* CreateManagerFromCode(int classID);
