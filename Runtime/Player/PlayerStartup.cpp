// Player start-up in two steps, the first and later levels, pause, focus, quit and clean-up.
//
// Rules kept: kept objects are marked with hide flag 4 (the mark `DestroyWorld` passes over); a bundle scene
// ("BuildPlayer-" name) counts only when a stream of that name was opened from memory or the download cache. At exit
// `PlayerMainThreadCleanup` prints "player: %u frames run, mean frame time %.3f ms", with `VORNA_PLAYER_FRAME_NS`
// also "player: mean frame time %.0f ns", and with `VORNA_PLAYER_TIMED_FROM=N` the frames from the N-th summed apart
// ("player: <n> frames from frame N, mean frame time <ns> ns, main thread CPU <ns> ns, process CPU <ns> ns"; the CPU
// clocks are read only while it is set), so timing runs that walk to a scene first time that scene alone.
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Player/PlayerStartup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/CameraServices/CameraServicesProvider.h"
#include "Runtime/Core/InitCallbacks.h"
#include "Runtime/Core/VersionNumber.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/LevelLoading/EngineStartup.h"
#include "Runtime/LevelLoading/PlayerLevelSwitch.h"
#include "Runtime/LevelLoading/PreloadLevelOperation.h"
#include "Runtime/LevelLoading/ScreenManagerCreation.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/ManagerLoading.h"
#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DHooks.h"
#include "Runtime/Player/PlayerInput.h"
#include "Runtime/Player/PlayerLevelServices.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/DownloadCache/DiskCacheFileStreams.h"
#include "Runtime/Multiplayer/NetworkStartSetting.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Network/WebStreamServices.h"
#include "Runtime/Camera/ParticleServices.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/GfxDevice/ShaderServices.h"
#include "Runtime/Mono/Bridge/SocialServices.h"
#include "Runtime/Persistence/SubstanceServices.h"
#include "Runtime/Textures/TextureSystemServices.h"
#include "Runtime/Text/TextServices.h"
#include "Runtime/Player/PlayerStartupServices.h"
#include "Runtime/Player/HardwareStatsServices.h"
#include "Runtime/LevelLoading/PlayerShellServices.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenshotPasses.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
int gPauseState = 0;
bool gMainThreadInited = false;
bool gMainThreadCleaned = false;

// Bones per vertex of the quality level in use, for skinned mesh renderers that do not fix their own.
int32_t CurrentQualityBlendWeights()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrent().blendWeights : 4;
}

// The built-in resource files under the application bundle.
void RegisterBuiltinResourceFiles(const std::string& applicationPath)
{
    PersistentManager* manager = GetPersistentManager();
    manager->SetPathRemap("library/vorna default resources", applicationPath + "/Data/vorna default resources");
    std::string extra = "Resources/vorna_builtin_extra";
    for (char& c : extra)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    manager->SetPathRemap(extra, applicationPath + "/Resources/vorna_builtin_extra");
}

void (*gMessageObserver)(const char* message, const MessageData& data) = nullptr;

void SendToAll(const MessageIdentifier& message, MessageData data)
{
    if (gMessageObserver != nullptr)
        gMessageObserver(message.messageName, data);
    SendNativeMessageToAllGameObjects(message, data);
}

void SendBoolToAll(const MessageIdentifier& message, bool value)
{
    MessageData data;
    data.SetBool(value);
    SendToAll(message, data);
}

bool GlobalManagersLoaded() { return GetManagerFromTable(kBuildSettings) != nullptr; }

void CallOnPlayerQuit(int slot)
{
    if (Object* manager = GetManagerFromTable(slot))
        static_cast<GameManager*>(manager)->OnPlayerQuit();
}
}

void SetPlayerMessageObserver(void (*observer)(const char* message, const MessageData& data))
{
    gMessageObserver = observer;
}

LevelLoadState& GetLevelLoadState()
{
    static LevelLoadState state;
    return state;
}

std::string LevelFileNameForIndex(int index)
{
    if (index <= 0)
        return "mainData";
    char name[32];
    snprintf(name, sizeof(name), "level%d", index - 1);
    return name;
}

std::string SharedAssetsNameForIndex(int index)
{
    char name[48];
    snprintf(name, sizeof(name), "sharedassets%d.assets", index);
    return name;
}

void PlayerMainThreadInit()
{
    if (gMainThreadInited)
        return;
    gMainThreadInited = true;
    Thread::InitMainThreadID();
    if (AllocatorRouter* router = GetAllocatorRouter())
        router->InitializeThreadDefault();
    // The object registries (instance-id map, class callbacks) come first among the start-up services.
    InitializeObjectRegistries();
    RunInitCallbacks();
    atexit(&PlayerMainThreadCleanup);
}

void PlayerMainThreadCleanup()
{
    if (gMainThreadCleaned || !gMainThreadInited)
        return;
    gMainThreadCleaned = true;
    PrintPlayerRunSummary();
    RunCleanupCallbacks();
    SetCurrentDirectory(std::string());
    if (AllocatorRouter* router = GetAllocatorRouter())
    {
        router->PerFrameMaintenance(true);
        router->CleanupThreadDefault();
    }
}

void InstallPlayerEngineFunctions()
{
    InstallNetworkWebStreamServices();
    InstallNetworkDownloadServices();
    InstallParticleSystemServices();
    InstallTextureSystemServices();
    InstallDownloadCacheServices();
    InstallPlayerScriptServices();
    InstallCameraServicesProvider();
    InstallScreenServicesProvider();
    ScreenManagerFactory screen;
    screen.create = []() -> ScreenManager*
    {
        CreateScreenManagerIPhone();
        return GetScreenManagerPtr();
    };
    screen.release = &ReleaseScreenManager;
    SetScreenManagerFactory(screen);
    PlayerLevelFunctions level;
    level.getLevelPaths = &GetLevelPaths;
    level.loadLevelFromIndex = &PlayerLoadLevelFromIndex;
    SetPlayerLevelFunctions(level);
    // The 3D physics steps; each does nothing until the physics manager is loaded.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.hooks[kHookPhysicsFirstFixedStep] = &PhysicsHookRestoreInterpolatedPoses;
    hooks.hooks[kHookPhysicsStep] = &PhysicsHookFixedUpdate;
    hooks.hooks[kHookPhysicsAfterFixedLoop] = &PhysicsHookInterpolateBodies;
    hooks.hooks[kHookPhysicsTimeScaleZero] = &PhysicsHookSimulatePaused;
    hooks.hooks[kHookPhysicsAfterAudio] = &PhysicsHookClothStep;
    // The 2D physics steps; each does nothing before the 2D module starts.
    hooks.hooks[kHookPhysics2DStep] = &Physics2DFixedStepHook;
    hooks.hooks[kHookPhysics2DAfterFixedLoop] = &Physics2DInterpolationHook;
    // Navigation: the crowd and its agents once a frame, before the Update behaviours.
    hooks.hooks[kHookNavigation] = &NavMeshManagerLoopHook;
    // The legacy animation components: the physics list inside fixed steps, the update list once a frame.
    hooks.hooks[kHookLegacyAnimation] = &StepLegacyAnimation;
    // The animators: the physics list around the fixed step's, the normal list around the frame's.
    hooks.hooks[kHookAnimatorFixedAfterBehaviours] = &AnimatorHookFixedFirstPass;
    hooks.hooks[kHookAnimatorFixedLast] = &AnimatorHookFixedSecondPass;
    hooks.hooks[kHookAnimatorBeforeAnimation] = &AnimatorHookUpdateFirstPass;
    hooks.hooks[kHookAnimatorAfterAnimation] = &AnimatorHookUpdateSecondPass;
    // The canvases: layout early in the frame, placement, the scripts' rebuild, submission and the overlays.
    const CanvasFrameHooks canvas = GetCanvasFrameHooks();
    hooks.hooks[kHookCanvasUpdateLayout] = canvas.updateLayout;
    hooks.hooks[kHookCanvasPlaceCameraCanvases] = canvas.placeCameraCanvases;
    hooks.hooks[kHookCanvasWillRender] = canvas.willRender;
    hooks.hooks[kHookCanvasSubmitWorldCanvases] = canvas.submitWorldCanvases;
    hooks.hooks[kHookCanvasSubmitCameraCanvases] = canvas.submitCameraCanvases;
    hooks.hooks[kHookCanvasRenderOverlays] = canvas.renderOverlays;
    // A super-size screenshot draws the frame again for each of its tiles, the overlay canvases included.
    SetScreenshotPassRenderer(&RenderScreenshotPass, &FinishScreenshotPasses);
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationPath)
{
    if (!IsRegularFile(dataFolder + "/mainData"))
    {
        printf("No mainData file was found, quitting player!\n");
        return false;
    }
    if (GetPersistentManager() == nullptr)
        CreatePathNamePersistentManager(2);
    SetCurrentDirectory(dataFolder);
    RegisterBuiltinResourceFiles(applicationPath);
    InstallPlayerEngineFunctions();
    if (!InitializeEngineNoGraphics())
    {
        printf("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    InstallUserAuthorizationDialogInGUI();
    const std::string error = PreloadGlobalManagers("mainData");
    if (!error.empty())
    {
        printf("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        printf("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    const std::string reason = GpuNotSupportedReason();
    if (!reason.empty())
    {
        printf("PlayerInitEngineGraphics: GPU not supported; %s\n", reason.c_str());
        return false;
    }
    SendHardwareStats();
    const std::string error = PlayerLoadGlobalManagers("mainData");
    if (!error.empty())
    {
        printf("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    if (const BuildSettings* build = GetBuildSettings())
        MeshRenderer::SetDynamicBatching(build->enableDynamicBatching);
    if (const PlayerSettings* player = GetPlayerSettings())
        SkinnedMeshRenderer::SetGPUSkinningEnabled(player->gpuSkinning);
    SkinnedMeshRenderer::SetQualityBlendWeightsSource(&CurrentQualityBlendWeights);
    LoadDefaultGUIFont("Arial.ttf");
    return true;
}

// A synchronous main-data load: the wait integrates finished work until the preload manager is idle.
void PlayerLoadMainDataLevel()
{
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel("mainData", SharedAssetsNameForIndex(0), 0, kLoadMainData, true);
    if (TimeManager* time = GetTimeManagerPtr())
        time->RestartClocks();
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    if (operation != nullptr)
        operation->Release();
}

namespace
{
// The start-up network setting (VORNA_NETWORK), held while a first level is pending.
std::string& PendingNetworkSetting()
{
    static std::string setting;
    return setting;
}

void StartPendingNetwork()
{
    std::string setting;
    setting.swap(PendingNetworkSetting());
    if (!setting.empty())
        StartNetworkFromSetting(setting);
}
}

void PlayerLoadFirstLevel()
{
    PostLoadQueue queue(VORNA_MEMLABEL(Default));
    CollectManagersFromLoadedObjects(&queue);
    LevelLoadState& state = GetLevelLoadState();
    state.levelIndex = 0;
    state.keptObjects.clear();
    state.loadedByName = false;
    state.levelName.clear();
    state.pendingName.clear();
    PlayerLoadMainDataLevel();
    if (const char* first = getenv("VORNA_FIRST_LEVEL"); first != nullptr && first[0] != '\0')
        PendingFirstLevel() = first;
    // The network role a start-up setting gives this player (a server or a client on 127.0.0.1, say). With a
    // first level to come it starts once that level has loaded: a client connected on level 0 was sent the
    // initial states of that level's views before they existed here, and every later update of them, which
    // carries only what changed, was then dropped for want of that state.
    if (const char* network = getenv("VORNA_NETWORK"); network != nullptr && network[0] != '\0')
    {
        if (PendingFirstLevel().empty())
            StartNetworkFromSetting(network);
        else
            PendingNetworkSetting() = network;
    }
    if (TimeManager* time = GetTimeManagerPtr())
        time->RestartClocks();
}

std::string& PendingFirstLevel()
{
    static std::string name;
    return name;
}

bool PlayerIssuePendingFirstLevel()
{
    std::string levelName;
    levelName.swap(PendingFirstLevel());
    if (levelName.empty())
        return false;
    // Queued like a script's level switch once level 0 has run its first frame: its objects' start-up
    // has run, so what they keep across loads (the scene flow's overlay, the sound manager) is set up as
    // when the title itself loads another level. The switch completes at the start of the next frame.
    PreloadLevelOperation* operation = LoadLevelAsync(levelName, -1, false, true);
    if (operation == nullptr)
    {
        ErrorString("VORNA_FIRST_LEVEL: no level '" + levelName + "' in the build; staying on level 0.");
        StartPendingNetwork();
        return false;
    }
    operation->Release();
    printf("Player: first level '%s' queued\n", levelName.c_str());
    return true;
}

bool GetLevelPaths(const std::string& levelName, int levelIndex, std::string& levelPath, std::string& sharedAssetsName,
                   int& outIndex)
{
    levelPath.clear();
    sharedAssetsName.clear();
    outIndex = -1;
    const BuildSettings* build = GetBuildSettings();
    int index = levelIndex;
    if (index == -1)
    {
        const std::string buildPlayerFile = "BuildPlayer-" + levelName;
        if (PersistentManagerKnowsFile(buildPlayerFile))
        {
            levelPath = buildPlayerFile;
            sharedAssetsName = buildPlayerFile + ".sharedAssets";
            GetLevelLoadState().pendingName = levelName;
            return true;
        }
        index = build != nullptr ? build->GetLevelIndex(levelName) : -1;
    }
    const std::string file = build != nullptr ? build->GetLevelFileName(index) : LevelFileNameForIndex(index);
    if (index >= 0 && !file.empty() && IsRegularFile(MakeAbsolutePath(file)))
    {
        levelPath = file;
        outIndex = index;
        sharedAssetsName = SharedAssetsNameForIndex(index);
        return true;
    }
    // A level the build settings list whose file is gone (a damaged installation) is named as such first:
    // the build-settings message alone would send the reader to the wrong place.
    if (index >= 0 && !file.empty())
        ErrorString("Level '" + levelName + "' (" + std::to_string(index) + "): its file '" + MakeAbsolutePath(file) +
                    "' is missing.");
    char message[512];
    snprintf(message, sizeof(message),
             "Level '%s' (%d) couldn't be loaded because it has not been added to the build settings.\nTo add a "
             "level to the build settings use the menu File->Build Settings...",
             levelName.c_str(), index);
    ErrorString(message);
    return false;
}

void PlayerLoadLevelFromIndex(int levelIndex, const std::string& levelPath, void* awakeQueue)
{
    HideOnScreenKeyboardIfShown();
    LevelLoadState& state = GetLevelLoadState();
    std::set<int> kept;
    for (size_t i = 0; i < state.keptObjects.size();)
    {
        const int id = state.keptObjects[i];
        if (FindObjectByInstanceID(id) != nullptr)
        {
            std::vector<int> referenced;
            CollectReferencedInstanceIDs(id, referenced);
            kept.insert(id);
            kept.insert(referenced.begin(), referenced.end());
            ++i;
        }
        else
        {
            // The last id moves into the place of the destroyed one.
            state.keptObjects[i] = state.keptObjects.back();
            state.keptObjects.pop_back();
        }
    }
    AudioSuspendVideoTextures();
    DestroySceneExceptKept(std::vector<int>(kept.begin(), kept.end()));
    state.levelIndex = levelIndex;
    state.loadedByName = false;
    if (levelIndex < 0)
    {
        state.loadedByName = true;
        state.levelName = std::move(state.pendingName);
        state.pendingName.clear();
    }
    LoadLevelFile(levelPath, awakeQueue);
    MessageData data;
    data.SetInt(levelIndex);
    SendToAll(kLevelWasLoaded, data);
    GetEngineCallbackLists().lists[kCallbacksLevelLoaded].CallAll();
    if (TimeManager* time = GetTimeManagerPtr())
        time->OnLevelLoaded();
    StartPendingNetwork();
}

int GetLoadedLevelIndex() { return GetLevelLoadState().levelIndex; }

std::string GetLoadedLevelName()
{
    const LevelLoadState& state = GetLevelLoadState();
    if (state.levelIndex >= 0)
    {
        const BuildSettings* build = GetBuildSettings();
        return build != nullptr ? build->GetLevelName(state.levelIndex) : std::string();
    }
    return state.loadedByName ? state.levelName : std::string();
}

void KeepOnLoad(int instanceID) { GetLevelLoadState().keptObjects.push_back(instanceID); }

void PlayerSetPause(int pause)
{
    if (pause == gPauseState)
        return;
    if (!GlobalManagersLoaded())
        return;
    AudioPauseAll(pause != 0);
    if (TimeManager* time = GetTimeManagerPtr())
        time->OnPauseChanged();
    if (ScreenManager* screen = GetScreenManagerPtr(); screen != nullptr && pause == 2)
    {
        screen->SetCursorInsideWindow(false);
        screen->SetAllowCursorLock(false);
    }
    // Resuming calls the platform's unpause hook, which does nothing on this platform.
    gPauseState = pause;
    SendBoolToAll(kApplicationPause, pause == 2);
}

int PlayerGetPauseState() { return gPauseState; }

void PlayerSetFocus(bool focused)
{
    if (!GlobalManagersLoaded())
        return;
    // Losing focus calls the platform's input reset, which does nothing on this platform.
    static const bool sendFocusMessages = []
    {
        const BuildSettings* build = GetBuildSettings();
        return build != nullptr && build->versionNumber > VersionStringToNumber("2.6.1f3");
    }();
    if (sendFocusMessages)
        SendBoolToAll(kApplicationFocus, focused);
}

bool PlayerQuit(bool forced)
{
    if (GetManagerFromTable(kPlayerSettings) == nullptr)
        return true;
    SetPlayerQuitRequested(true);
    SendToAll(kApplicationQuit, MessageData());
    if (!forced && !IsPlayerQuitRequested())
        return false;
    AudioStopVideoTextures();
    CallOnPlayerQuit(kNetworkManager);
    CallOnPlayerQuit(kMasterServerInterface);
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideWindow(false);
        screen->SetLockCursor(false);
        screen->SetAllowCursorLock(false);
    }
    StopPreloadManager();
    return true;
}

bool PlayerCleanup(bool unloadEngine, bool forcedQuit)
{
    gPauseState = 2;
    if (!PlayerQuit(forcedQuit))
    {
        gPauseState = 0;
        return false;
    }
    StopPreloadManager();
    SyncPreferenceStoreForCleanup();
    GetPlayerShellServices().ShutdownShellInput();
    WaitForScreenshotStore();
    if (unloadEngine)
        CleanupEngine();
    CleanupPersistentManager();
    ReleaseHardwareStatsRequest();
    return true;
}
