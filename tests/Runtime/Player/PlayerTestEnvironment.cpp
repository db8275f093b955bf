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

namespace
{
class PlayerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_GameManager();
        RegisterClass_GlobalGameManager();
        RegisterClass_TimeManager();
        RegisterClass_BuildSettings();
        RegisterClass_PlayerSettings();
        RegisterClass_InputManager();
        InitializeClasses();
        Behaviour::CreateManagers();
    }
    void TearDown() override
    {
        Behaviour::DestroyManagers();
        CleanupClasses();
        CleanupObjectRegistries();
    }
};
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new PlayerEnvironment), true);
}
