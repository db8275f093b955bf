// Start-up of the engine state the object-loading targets share.
//
// In order: the main thread's allocators first (so the sanitizers see engine blocks, not only the fallback pools),
// every class registered, the message tables, a path persistent manager, the scripting bridge and a scripting
// manager as the player installs them (the runtime is not started: the manager is data only, script classes resolve
// as missing, and a script component is read and bound like any other object), and the console silenced
// (`VORNA_FUZZ_LOG=1` keeps the log). The environment's manager outlives every input; a file that brings its own
// holds the slot while it lives.
#include "tests/fuzz/FuzzEnvironment.h"

#include <cstdarg>
#include <cstdlib>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Log/Log.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Textures/TextureSystemServices.h"
#include "Runtime/Threads/Thread.h"

int FuzzSilentConsoleOutput(int, const char*, va_list) { return 0; }

namespace
{

// The scripting manager the environment made; a loaded file may bring its own, which takes the slot while it
// lives.
int32_t gScriptingManagerID = 0;

void RestoreScriptingManager()
{
    if (GetManagerFromTable(kMonoManager) == nullptr)
        if (Object* manager = FindObjectByInstanceID(gScriptingManagerID))
            SetManagerInTable(kMonoManager, manager);
}
}

void EnsureFuzzEngine()
{
    static const bool made = []
    {
        // VORNA_FUZZ_LOG set keeps the log.
        if (std::getenv("VORNA_FUZZ_LOG") == nullptr)
            SetConsoleOutputHook(FuzzSilentConsoleOutput);
        GetAllocatorRouter()->InitializeThreadDefault();
        Thread::InitMainThreadID();
        InitializeObjectRegistries();
        RegisterAllClasses();
        InitializeClasses();
        CallClassInitCallbacks();
        CreateMessageHandler();
        CallClassPostInitCallbacks();
        BuildMessageTables();
        CreatePathNamePersistentManager(2);
        InstallTextureSystemServices();
        // The scripting bridge and the scripting manager, as the player installs them: script components
        // (and what they name) are read and bound like any other object. The runtime is not started, so the
        // manager is data only and script classes resolve as missing.
        InstallMonoScriptingBridge();
        Object* manager =
            CreateObjectOfClass(MonoManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        manager->Reset();
        manager->AwakeAfterLoad(0);
        gScriptingManagerID = manager->GetInstanceID();
        return true;
    }();
    (void)made;
}

void DestroyAllFuzzObjects()
{
    // By instance id, each looked up again before its deletion: deleting one object can delete others it
    // owns (a terrain data its base map), which a list of pointers would delete twice.
    LockObjectCreation();
    std::vector<int32_t> ids;
    FindInstanceIDsOfType(0, &ids, false);
    for (int32_t id : ids)
        if (id != gScriptingManagerID)
            if (Object* object = FindObjectByInstanceIDLocked(id))
                DeleteObjectUnlocked(object);
    UnlockObjectCreation();
    RestoreScriptingManager();
}
