// The player's level lookup and single-level switch as level loading reaches them, and the native half
// of the script call LoadLevelAsync. The player sits above level loading, so it installs its functions.
#pragma once

#include <string>

class PostLoadQueue;
class PreloadLevelOperation;

struct PlayerLevelFunctions
{
    // By index, or by name when the index is -1: the level path, the shared-assets (preload) name and the
    // level index; false (after logging) when the level is not in the build.
    bool (*getLevelPaths)(const std::string& levelName, int levelIndex, std::string& levelPath,
                          std::string& sharedAssetsName, int& outIndex) = nullptr;
    // The single-level switch on the main thread; the awake queue is the operation's post-load queue.
    void (*loadLevelFromIndex)(int levelIndex, const std::string& levelPath, void* awakeQueue) = nullptr;
};

// Installed by the player's start-up; empty functions mean no player.
void SetPlayerLevelFunctions(const PlayerLevelFunctions& functions);

struct ResolvedLevel
{
    std::string levelPath;
    std::string preloadPath;
    int levelIndex = -1;
};

// The player's lookup. Without a player no level resolves: the build-settings error is logged.
bool ResolveLevel(const std::string& levelName, int levelIndex, ResolvedLevel& resolved);
// The player's switch. Without a player the level is integrated beside the current one, so that its
// objects are not lost.
void PlayerLoadLevelFromThread(int levelIndex, const std::string& levelPath, PostLoadQueue& queue);
// Null when the level cannot be resolved; otherwise the queued operation with the caller's reference.
PreloadLevelOperation* LoadLevelAsync(const std::string& levelName, int levelIndex, bool additive,
                                      bool mustCompleteNextFrame);
