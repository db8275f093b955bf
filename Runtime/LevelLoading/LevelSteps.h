// The fixed sequences that integrate a loaded level on the main thread and destroy the previous one.
#pragma once

#include <string>

class PostLoadQueue;

// Closes the level file (unless it came from memory or the download cache) and awakes the queue.
void AwakeLoadedLevel(const std::string& levelPath, PostLoadQueue& queue);
// A level that replaces the old one.
void LoadLevelFromQueue(const std::string& levelPath, PostLoadQueue& queue);
// A level added to the current one: registered and awoken, its lightmap settings merged.
void LoadAdditiveLevelFromQueue(const std::string& levelPath, PostLoadQueue& queue);
// The first level, read from "mainData" with the global managers.
void LoadMainDataFromQueue(PostLoadQueue& queue);
// The engine-wide refresh after a single load.
void FinishLevelLoad();
void MergeLoadedLightmapSettings(PostLoadQueue& queue);
// Destroys every game object without hide flag 4 that was not loaded from a file, and the level managers.
void DestroyWorld();
