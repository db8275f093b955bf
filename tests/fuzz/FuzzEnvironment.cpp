// Start-up of the engine state the object-loading targets share.
#include "tests/fuzz/FuzzEnvironment.h"

#include <cstdarg>
#include <cstdlib>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Log/Log.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Textures/TextureSystemServices.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Damaged inputs log on every run; printing them would slow the fuzzer down to the console's pace
// (VORNA_FUZZ_LOG set keeps the log).
int Silent(int, const char*, va_list) { return 0; }
}

void EnsureFuzzEngine()
{
    static const bool made = []
    {
        if (std::getenv("VORNA_FUZZ_LOG") == nullptr)
            SetConsoleOutputHook(Silent);
        GetAllocatorRouter()->InitializeThreadDefault();
        Thread::InitMainThreadID();
        InitializeObjectRegistries();
        RegisterAllClasses();
        RegisterClass_AssetBundle();
        InitializeClasses();
        CallClassInitCallbacks();
        CreateMessageHandler();
        CallClassPostInitCallbacks();
        BuildMessageTables();
        CreatePathNamePersistentManager(2);
        InstallTextureSystemServices();
        return true;
    }();
    (void)made;
}

void DestroyAllFuzzObjects()
{
    LockObjectCreation();
    std::vector<Object*> objects;
    FindObjectsOfType(0, &objects, false);
    for (Object* object : objects)
        DeleteObjectUnlocked(object);
    UnlockObjectCreation();
}
