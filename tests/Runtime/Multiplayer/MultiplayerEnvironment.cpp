// The class registry of the multiplayer tests, built once for the executable (with stand-ins of the rigid
// body and the legacy animation).
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Multiplayer/MasterServerInterface.h"
#include "Runtime/Multiplayer/NetworkManager.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Multiplayer/ObservedStandIns.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// GoogleTest calls SetUp before the first test and TearDown after the last, so the fixtures'
// CreateObjectOfClass calls find their classes registered. The tests share this registry, while
// the objects they create are destroyed by the fixture's TearDown after each test.
class MultiplayerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture quiet;
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_Behaviour,
                        RegisterClass_NetworkManager, RegisterClass_NetworkView, RegisterClass_MasterServerInterface, RegisterClass_BodyStandIn,
                        RegisterClass_AnimationStandIn, RegisterClass_InputManager});
        FinishWithMessageTables(builder);
        // Runs after the builder has finished, so the manager classes are already registered when
        // the table sets up its class IDs.
        GetGlobalManagerTable().InitClassIDs();
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
// Initialising this constant registers the environment before main starts the tests; the comma
// expression drops the returned pointer and yields true. GoogleTest owns the object and deletes
// it.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new MultiplayerEnvironment), true);
} // namespace
