// Registration of the test process's classes: the engine's list, an optional module, and test managers.
#include "ManagerTestClasses.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Managers/TagRegistry.h"
#include "tests/support/ClassRegistryBuilder.h"

namespace
{
// The 2D physics module's class registration: its settings manager.
void RegisterPhysics2DModuleClasses()
{
    ClassRegistryBuilder::AddTo<TestPhysics2DSettings, GlobalGameManager>("Physics2DSettings");
}

// GoogleTest runs SetUp before the first test and TearDown after the last, so the tests share one
// class registration.
class ManagersEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        InitializeTagRegistry();
        // Set before the class list is registered and initialized, so that Physics2DSettings has
        // an id when InitClassIDs looks up the names.
        SetOptionalModuleFunctions(kModulePhysics2D, RegisterPhysics2DModuleClasses, nullptr);
        builder.Engine({RegisterAllClasses});
        builder.InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        CreateMessageHandler();
        ClassRegistryBuilder::RunClassCallbacks();
        BuildMessageTables();
    }
    void TearDown() override
    {
        // The managers go while their classes are still registered, because the search for them is
        // by class id.
        DeleteAllManagers();
        CleanupClasses();
        CleanupTagRegistry();
        CleanupObjectRegistries();
        ClearRegisteredModules();
    }
};

// The comma expression registers the environment during static initialization; GoogleTest takes
// ownership of the object.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new ManagersEnvironment), true);
}

void DeleteAllManagers()
{
    // Collects first and deletes afterwards, so no deletion happens during the search.
    std::vector<Object*> managers;
    FindObjectsOfType(GameManager::kClassID, &managers, false);
    for (Object* manager : managers)
        DeleteObject(manager);
}
