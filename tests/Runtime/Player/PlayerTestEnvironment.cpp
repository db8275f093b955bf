// The classes the player's tests create (game objects, cameras, legacy animations, time manager, build and player
// settings) and the behaviour managers the loop runs, registered once for the whole test program.
#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/GameObjectTestSupport.h"

namespace
{
class PlayerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_TimeManager,
                        RegisterClass_BuildSettings, RegisterClass_PlayerSettings, RegisterClass_InputManager,
                        RegisterClass_Behaviour, RegisterClass_NamedObject, RegisterClass_Texture,
                        RegisterClass_RenderTexture, RegisterClass_Camera, RegisterClass_Animation,
                        RegisterClass_AnimationClip});
        // Game objects for the script messages' receivers. The behaviour managers are made by Behaviour's
        // class callback (and freed by its clean-up).
        FinishWithMessageTables(builder);
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new PlayerEnvironment), true);
}
