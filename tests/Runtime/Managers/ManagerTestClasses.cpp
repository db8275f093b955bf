// Registration of the test process's classes: the engine's list, an optional module, and test managers.
#include "ManagerTestClasses.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/Registration/RegisterAllClasses.h"
#include "Runtime/Managers/TagRegistry.h"

namespace
{
template <class T, class Base>
struct Thunk
{
    static inline const char* name = nullptr;
    static void Register()
    {
        // Registration runs in ClassID order: TimeManager (5) comes before its base (6).
        if (GetClassRecord(Base::kClassID) == nullptr)
            Base::RegisterClass();
        ::RegisterClass(T::kClassID, Base::kClassID, name, sizeof(T), ProduceObject<T>, false);
    }
};

template <class T, class Base>
void RegisterTestManager(const char* name)
{
    Thunk<T, Base>::name = name;
    RegisterClassCallbacks(T::kClassID, Thunk<T, Base>::Register, nullptr, nullptr, nullptr);
}

// The 2D physics module's class registration: its settings manager.
void RegisterPhysics2DModuleClasses() { RegisterTestManager<TestPhysics2DSettings, GlobalGameManager>("Physics2DSettings"); }

class ManagersEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectRegistries();
        InitializeTagRegistry();
        SetOptionalModuleFunctions(kModulePhysics2D, RegisterPhysics2DModuleClasses, nullptr);
        RegisterTestManager<TestRenderSettings, LevelGameManager>("RenderSettings");
        RegisterAllClasses();
        InitializeClasses();
        GetGlobalManagerTable().InitClassIDs();
        CreateMessageHandler();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageTables();
    }
    void TearDown() override
    {
        DeleteAllManagers();
        CleanupClasses();
        CleanupTagRegistry();
        CleanupObjectRegistries();
        ClearRegisteredModules();
    }
};

const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new ManagersEnvironment), true);
}

void DeleteAllManagers()
{
    std::vector<Object*> managers;
    FindObjectsOfType(GameManager::kClassID, &managers, false);
    for (Object* manager : managers)
        DeleteObject(manager);
}
