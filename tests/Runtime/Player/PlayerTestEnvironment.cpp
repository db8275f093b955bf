// The classes the player's tests create (time manager, build and player settings) and the behaviour
// managers the loop runs, registered once for the whole test program.
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/support/ClassRegistryBuilder.h"

namespace
{
class PlayerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder()
            .Engine({RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_TimeManager,
                     RegisterClass_BuildSettings, RegisterClass_PlayerSettings, RegisterClass_InputManager})
            .InitializeClassesOnly();
        Behaviour::CreateManagers();
    }
    void TearDown() override
    {
        Behaviour::DestroyManagers();
        ClassRegistryBuilder::Teardown();
    }
};
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new PlayerEnvironment), true);
}
