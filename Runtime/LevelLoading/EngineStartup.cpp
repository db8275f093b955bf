// Engine start-up and shut-down sequences.
//
// Rules kept: `CleanupAllObjects` clears slot 0 of the manager table with the player settings, so nothing reads a
// deleted manager afterwards.
#include "Runtime/LevelLoading/EngineStartup.h"

#include <vector>

#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Camera/ParticleServices.h"
#include "Runtime/GfxDevice/ShaderServices.h"
#include "Runtime/Text/TextServices.h"
#include "Runtime/LevelLoading/PlayerShellServices.h"
#include "Runtime/Mono/Bridge/LevelLoadingServices.h"
#include "Runtime/LevelLoading/ScreenManagerCreation.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"

namespace
{
bool gGraphicsInitialized = false;

// Each pass works on the ids present at its start and resolves each again before acting.
template <class Action>
void ForEachLiveObject(Action action)
{
    std::vector<int32_t> ids;
    FindInstanceIDsOfType(0, &ids, false);
    for (int32_t id : ids)
        if (Object* object = FindObjectByInstanceID(id))
            action(*object);
}
}

bool InitializeEngineNoGraphics()
{
    Thread::InitMainThreadID();
    InstallLevelLoadingServices();
    RegisterAllClasses();
    InitializeClasses();
    CallClassInitCallbacks();
    CreateMessageHandler();
    GetGlobalManagerTable().InitClassIDs();
    CreateSceneObjectCache();
    CreateScreenManager();
    CreateTextRenderingSystem();
    InitIMGUI();
    CallClassPostInitCallbacks();
    return true;
}

bool InitializeEngineGraphics()
{
    if (gGraphicsInitialized)
        return true;
    LogToConsole("Initialize engine version: %s\n", "4.7.0f1 (9c73fd3cda99)");
    CreateJobScheduler();
    InitializeShaderGlobals();
    InitializeAllClassesGraphics();
    BuildMessageTables();
    InitializeBuiltinResources();
    LoadDefaultShader();
    gGraphicsInitialized = true;
    GetEngineCallbackLists().lists[kCallbacksGraphicsStarted].CallAll();
    return true;
}

bool IsEngineGraphicsInitialized() { return gGraphicsInitialized; }

void CleanupAllObjects()
{
    ForEachLiveObject(
        [](Object& object)
        {
            if (!object.IsPersistent() && object.IsDerivedFrom(GameObject::kClassID) &&
                (object.GetHideFlags() & kDontSave) == 0)
                DestroyObjectImmediate(&object, false);
        });
    ForEachLiveObject(
        [](Object& object)
        {
            if (!object.IsPersistent() && object.IsDerivedFrom(GameObject::kClassID))
                DestroyObjectImmediate(&object, false);
        });

    // The persistence lock first: loading takes it before the object-creation lock (its inserts into the id
    // map), and the manager pass below makes objects unpersistent under the creation lock. Taken the other
    // way round, a load on the preload thread during clean-up deadlocked with it.
    PersistentManager* persistent = GetPersistentManager();
    if (persistent != nullptr)
        persistent->Lock();
    LockObjectCreation();
    FlushTextMeshCache();
    if (HasSceneObjectCache())
        ClearSceneObjectCache();
    ForgetCachedSceneObjectCacheEntry();

    ForEachLiveObject(
        [](Object& object)
        {
            if (!object.IsDerivedFrom(GameManager::kClassID) && (object.GetHideFlags() & kDontSave) == 0)
                DeleteObjectUnlocked(&object);
        });
    ForEachLiveObject(
        [](Object& object)
        {
            if (!object.IsDerivedFrom(GameManager::kClassID))
                DeleteObjectUnlocked(&object);
        });

    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = kManagerCount - 1; slot >= 1; --slot)
    {
        Object* manager = table.managers[slot];
        if (manager == nullptr)
            continue;
        if (persistent != nullptr)
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        DeleteObjectUnlocked(manager);
        table.managers[slot] = nullptr;
    }
    // The player settings outlive every other manager. Its slot is cleared with it, so that nothing
    // reads a deleted manager afterwards.
    ForEachLiveObject([](Object& object) { DeleteObjectUnlocked(&object); });
    table.managers[kPlayerSettings] = nullptr;

    JoinScreenshotThread();
    UnlockObjectCreation();
    if (persistent != nullptr)
        persistent->Unlock();
}

void CleanupEngine()
{
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
    FlushTextMeshCache();
    CleanupAllObjects();
    CleanupClasses();
    CleanupShaderGlobals();
    DeleteSceneObjectCache();
    DeleteTextRenderingSystem();
    CleanupIMGUI();
    DestroyJobScheduler();
    FreeCursorRecord();
    DeleteScreenManager();
    FreeLogObservers();
}
