// The player's life outside the frame: start-up without and with graphics, the first and later levels,
// pause and focus with their script messages, quitting and the final clean-up. Main thread only.
#pragma once

#include <string>
#include <vector>

// Once per process; later calls do nothing.
void PlayerMainThreadInit();
void PlayerMainThreadCleanup();
// Hands the engine core the player's screen manager and level loading the player's level lookup and
// switch. PlayerInitEngineNoGraphics does this before the engine core starts.
void InstallPlayerEngineFunctions();
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationPath);
bool PlayerInitEngineGraphics();
// Level 0 loaded synchronously: a main-data level-load operation and the wait for the preload manager.
void PlayerLoadMainDataLevel();
// Level 0 from main data. When the start-up setting VORNA_FIRST_LEVEL names a level of the build (its
// scene name, as Application.LoadLevel takes it: "DemoUI"), that level is held as the pending first level.
void PlayerLoadFirstLevel();
// The pending first level, empty once issued (or when none was named).
std::string& PendingFirstLevel();
// Called by the player loop after each frame: the pending first level, if any, queued as a single-level
// switch that completes at the start of the next frame, so level 0 runs exactly one frame. False when none
// was pending or the build has no such level (logged; level 0 stays).
bool PlayerIssuePendingFirstLevel();
// 0 running, 2 paused.
void PlayerSetPause(int pause);
int PlayerGetPauseState();
void PlayerSetFocus(bool focused);
bool PlayerQuit(bool forced);
bool PlayerCleanup(bool unloadEngine, bool forcedQuit);

bool GetLevelPaths(const std::string& levelName, int levelIndex, std::string& levelPath, std::string& sharedAssetsName,
                   int& outIndex);
void PlayerLoadLevelFromIndex(int levelIndex, const std::string& levelPath, void* awakeQueue);
int GetLoadedLevelIndex();
std::string GetLoadedLevelName();
// The object and everything it references survive level loads.
void KeepOnLoad(int instanceID);

// Observes each script message the player sends to every active game object (tests); null turns it off.
struct MessageData;
void SetPlayerMessageObserver(void (*observer)(const char* message, const MessageData& data));

struct LevelLoadState
{
    int levelIndex = -1;
    std::vector<int> keptObjects;
    bool loadedByName = false;
    std::string levelName;
    std::string pendingName;
};
LevelLoadState& GetLevelLoadState();

// The level file names: level 0 is "mainData", level i is "level%d" with i - 1.
std::string LevelFileNameForIndex(int index);
std::string SharedAssetsNameForIndex(int index);
