// What the player's level switch asks of level loading and persistence: the level file's integration,
// the old scene's destruction around the kept objects, reference collection and bundle scene lookup.
#pragma once

#include <string>
#include <vector>

// Integrates the level read into the awake queue (a PostLoadQueue) as the new single level. A null
// queue has nothing to integrate.
void LoadLevelFile(const std::string& path, void* awakeQueue);
// Marks the kept objects that are not yet marked (hide flag 4), destroys the old level, then clears
// the marks it set.
void DestroySceneExceptKept(const std::vector<int>& keptInstanceIDs);
// The instance ids of an object and of every object it references strongly; empty for a dead id.
void CollectReferencedInstanceIDs(int instanceID, std::vector<int>& out);
// True when a stream of that name was opened from memory or from the download cache (a scene that a
// loaded asset bundle provides). Names are only matched: they never become other paths.
bool PersistentManagerKnowsFile(const std::string& path);
