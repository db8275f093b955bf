// The player's level lookup and single-level switch, and the native half of the script call
// LoadLevelAsync. Level and bundle names are matched against the build's level list and the streams
// already loaded; they never become other paths.
#pragma once

#include <string>

class PostLoadQueue;
class PreloadLevelOperation;

struct ResolvedLevel
{
    std::string levelPath;
    std::string preloadPath;
    int levelIndex = -1;
};

// By index, or by name when the index is -1. False (after logging) when the level is not in the build.
bool ResolveLevel(const std::string& levelName, int levelIndex, ResolvedLevel& resolved);
// The single-level switch on the main thread: keeps the objects marked to survive, destroys the old
// level, records the new one and integrates it.
void PlayerLoadLevelFromThread(int levelIndex, const std::string& levelPath, PostLoadQueue& queue);
// Null when the level cannot be resolved; otherwise the queued operation with the caller's reference.
PreloadLevelOperation* LoadLevelAsync(const std::string& levelName, int levelIndex, bool additive,
                                      bool mustCompleteNextFrame);

int GetLastSwitchedLevelIndex();
const std::string& GetLastSwitchedLevelName();
