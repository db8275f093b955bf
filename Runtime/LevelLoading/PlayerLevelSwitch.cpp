// The player's level lookup, the single-level switch and LoadLevelAsync.
#include "Runtime/LevelLoading/PlayerLevelSwitch.h"

#include <vector>

#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/LevelLoading/EngineServices.h"
#include "Runtime/LevelLoading/LevelSteps.h"
#include "Runtime/LevelLoading/PreloadLevelOperation.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
int gLoadedLevelIndex = -1;
std::string gLoadedLevelName;

void LogNotInBuild(const std::string& name, int index)
{
    ErrorString(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                             "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                             name.c_str(), index));
}
}

bool ResolveLevel(const std::string& levelName, int levelIndex, ResolvedLevel& resolved)
{
    PersistentManager* manager = GetPersistentManager();
    if (levelIndex == -1 && manager != nullptr && !levelName.empty())
    {
        // A scene that a loaded asset bundle provides: only a stream already opened under that name counts.
        const std::string bundleScene = "BuildPlayer-" + levelName;
        if (manager->IsStreamLoadedFromMemoryOrCache(bundleScene))
        {
            resolved.levelPath = bundleScene;
            resolved.preloadPath = bundleScene + ".sharedAssets";
            resolved.levelIndex = -1;
            return true;
        }
    }
    BuildSettings* settings = GetBuildSettings();
    int index = levelIndex;
    if (index == -1 && settings != nullptr)
        index = settings->GetLevelIndex(levelName);
    const std::string fileName = settings != nullptr ? settings->GetLevelFileName(index) : std::string();
    if (fileName.empty() || manager == nullptr || !FileExists(manager->RemapToAbsolutePath(fileName)))
    {
        LogNotInBuild(levelName, levelIndex);
        return false;
    }
    resolved.levelPath = fileName;
    resolved.preloadPath = FormatString("sharedassets%d.assets", index);
    resolved.levelIndex = index;
    return true;
}

void PlayerLoadLevelFromThread(int levelIndex, const std::string& levelPath, PostLoadQueue& queue)
{
    HideOnScreenKeyboard();
    // Objects kept across loads already carry hide flag 4 here: nothing in this build marks objects to
    // survive a load (the script call that does comes with the scripting bridge), so none needs the flag
    // set and cleared around the destruction.
    StopAllVideoTextures();
    DestroyWorld();
    gLoadedLevelIndex = levelIndex;
    if (levelIndex == -1)
        gLoadedLevelName = levelPath;
    else if (BuildSettings* settings = GetBuildSettings())
        gLoadedLevelName = settings->GetLevelName(levelIndex);
    LoadLevelFromQueue(levelPath, queue);
    GetEngineCallbackLists().lists[kCallbacksLevelLoaded].CallAll();
    if (TimeManager* time = GetTimeManagerPtr())
        time->OnLevelLoaded();
}

PreloadLevelOperation* LoadLevelAsync(const std::string& levelName, int levelIndex, bool additive,
                                      bool mustCompleteNextFrame)
{
    ResolvedLevel resolved;
    if (!ResolveLevel(levelName, levelIndex, resolved))
        return nullptr;
    return PreloadLevelOperation::LoadLevel(resolved.levelPath, resolved.preloadPath, resolved.levelIndex,
                                            additive ? kLoadLevelAdditive : kLoadLevelSingle, mustCompleteNextFrame);
}

int GetLastSwitchedLevelIndex() { return gLoadedLevelIndex; }
const std::string& GetLastSwitchedLevelName() { return gLoadedLevelName; }
