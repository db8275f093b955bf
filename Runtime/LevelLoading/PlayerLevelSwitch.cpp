// Level loading's way to the player's level lookup and switch, and LoadLevelAsync.
//
// Rules kept: without a player installed no level resolves, and a single load that still arrives is integrated
// beside the current level, so its objects are not lost.
#include "Runtime/LevelLoading/PlayerLevelSwitch.h"

#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Mono/Bridge/LevelLoadingServices.h"
#include "Runtime/LevelLoading/LevelSteps.h"
#include "Runtime/LevelLoading/PreloadLevelOperation.h"
#include "Runtime/Log/Log.h"

namespace
{
// Routes level lookup and the single-level switch through function pointers that the player
// installs, so level loading needs no direct dependency on the player. Both pointers start null,
// and each is tested on its own just before use. LoadLevelAsync resolves the level first and only
// then creates the preload operation; the service table at the end offers the same call to the
// script side.
PlayerLevelFunctions gPlayer;
}

void SetPlayerLevelFunctions(const PlayerLevelFunctions& functions) { gPlayer = functions; }

bool ResolveLevel(const std::string& levelName, int levelIndex, ResolvedLevel& resolved)
{
    // Reset first, so that a reused struct does not keep the previous level's paths and index when
    // no player is installed.
    resolved = ResolvedLevel();
    if (gPlayer.getLevelPaths == nullptr)
    {
        ErrorString(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                                 "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                                 levelName.c_str(), levelIndex));
        return false;
    }
    return gPlayer.getLevelPaths(levelName, levelIndex, resolved.levelPath, resolved.preloadPath, resolved.levelIndex);
}

void PlayerLoadLevelFromThread(int levelIndex, const std::string& levelPath, PostLoadQueue& queue)
{
    // The queue travels as a void pointer, so the installed function has to cast it back to
    // PostLoadQueue.
    if (gPlayer.loadLevelFromIndex != nullptr)
        gPlayer.loadLevelFromIndex(levelIndex, levelPath, &queue);
    else
        LoadLevelFromQueue(levelPath, queue);
}

PreloadLevelOperation* LoadLevelAsync(const std::string& levelName, int levelIndex, bool additive,
                                      bool mustCompleteNextFrame)
{
    ResolvedLevel resolved;
    if (!ResolveLevel(levelName, levelIndex, resolved))
        return nullptr;
    // Takes the resolved index, not the caller's: a lookup by name comes in with -1, and the
    // player fills in the real index.
    return PreloadLevelOperation::LoadLevel(resolved.levelPath, resolved.preloadPath, resolved.levelIndex,
                                            additive ? kLoadLevelAdditive : kLoadLevelSingle, mustCompleteNextFrame);
}

namespace
{
// Returns the operation as its AsyncOperation base; a null from a failed lookup stays null.
AsyncOperation* LoadLevelAsyncService(const std::string& levelName, int levelIndex, bool additive,
                                      bool mustCompleteNextFrame)
{
    return LoadLevelAsync(levelName, levelIndex, additive, mustCompleteNextFrame);
}
// Handed over by address, so it has static lifetime and does not end with the installing call.
const LevelLoadingServices kLevelLoadingServices = {&LoadLevelAsyncService};
} // namespace

void InstallLevelLoadingServices() { InstallLevelLoadingServicesTable(&kLevelLoadingServices); }
