// The animator's internal calls and their managed short forms on the started runtime: names hashed as
// CRC-32, parameters set and read by name with their messages, plays by name, the current state read back,
// the speed, the controller's wrapper and a manual step that moves the hierarchy.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "ScriptFixtures.gen.h"
#include "tests/Runtime/Animator/AnimatorAssetBuilders.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManagedExceptions.h"

namespace
{
using test_support::RaisedBy;

zentu::vm::ManagedString* AnimatorName(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

class AnimatorScriptTest : public ScriptComponentTest
{
protected:
    void RegisterExtraClasses() override
    {
        RegisterClass_Motion();
        RegisterClass_AnimationClip();
        RegisterClass_RuntimeAnimatorController();
        RegisterClass_AnimatorController();
        RegisterClass_Animator();
    }
    void TearDown() override
    {
        for (Object* asset : m_Assets)
            DestroyObjectImmediate(asset, true);
        ScriptComponentTest::TearDown();
    }
    // Holder with a child Arm; Idle moves Arm along x as 3t over 2 s, Run holds it at x = 50.
    VornaEngine_Animator_t* MakeAnimator()
    {
        GameObject& holder = NewGameObject();
        m_Arm = &NewGameObject();
        m_Arm->SetName("Arm");
        m_Arm->GetTransform().SetParent(&holder.GetTransform());
        const std::vector<GenericBinding> position = {{kinetra::HashName("Arm"), 1, 0, 4, 0, 0}};
        const float idle[] = {0, 0, 0, 3, 0, 0, 6, 0, 0};
        const float run[] = {50, 0, 0, 50, 0, 0};
        AnimationClip* clips[2] = {animator_scene::MakeDenseClip(3, idle, 9, {}, position, 2.0f),
                                   animator_scene::MakeDenseClip(3, run, 6, {}, position, 1.0f)};
        m_Controller = animator_scene::MakeLocomotionController(clips, 2);
        m_Assets = {m_Controller, clips[0], clips[1]};
        m_Animator = static_cast<Animator*>(
            CreateObjectOfClass(Animator::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Animator->m_Controller = PPtr<RuntimeAnimatorController>(m_Controller);
        holder.AddComponentInternal(m_Animator);
        m_Animator->AwakeAfterLoad(0);
        return reinterpret_cast<VornaEngine_Animator_t*>(GetOrCreateManagedWrapper(m_Animator));
    }
    GameObject* m_Arm = nullptr;
    AnimatorController* m_Controller = nullptr;
    Animator* m_Animator = nullptr;
    std::vector<Object*> m_Assets;
};
} // namespace

TEST_F(AnimatorScriptTest, StringToHashIsTheCrc32OfTheName)
{
    // The standard check value of CRC-32.
    EXPECT_EQ(uint32_t(Call_VornaEngine_Animator_StringToHash_String(AnimatorName("123456789"))), 0xCBF43926u);
    EXPECT_EQ(Call_VornaEngine_Animator_StringToHash_String(AnimatorName("")), 0);
    EXPECT_EQ(Call_VornaEngine_Animator_StringToHash_String(nullptr), 0);
}

TEST_F(AnimatorScriptTest, ScriptsDriveTheAnimatorByName)
{
    VornaEngine_Animator_t* managed = MakeAnimator();
    Call_VornaEngine_Animator_Update_Single(managed, 0.5f);
    EXPECT_NEAR(m_Arm->GetTransform().GetLocalPosition().x, 1.5f, 1e-4f);

    // Parameters by name: a bool, then a name no parameter has (reported with the name, nothing changed).
    Call_VornaEngine_Animator_SetBool_String_Boolean(managed, AnimatorName("Go"), true);
    EXPECT_TRUE(Call_VornaEngine_Animator_GetBool_String(managed, AnimatorName("Go")));
    {
        LogCapture capture;
        Call_VornaEngine_Animator_SetBool_String_Boolean(managed, AnimatorName("Jump"), true);
        EXPECT_FALSE(Call_VornaEngine_Animator_GetBool_String(managed, AnimatorName("Speed")));
        EXPECT_TRUE(capture.Contains("Parameter 'Jump' does not exist."));
        EXPECT_TRUE(capture.Contains("Parameter type 'Speed' does not match."));
    }
    Call_VornaEngine_Animator_Update_Single(managed, 0.25f);
    VornaEngine_AnimatorStateInfo_t info = Call_VornaEngine_Animator_GetCurrentAnimatorStateInfo_Int32(managed, 0);
    EXPECT_TRUE(Call_VornaEngine_AnimatorStateInfo_IsName_String(&info, AnimatorName("Run")));
    EXPECT_NEAR(m_Arm->GetTransform().GetLocalPosition().x, 50.0f, 1e-4f);

    // Back by a play by name; a trigger reset leaves nothing to fire.
    Call_VornaEngine_Animator_SetBool_String_Boolean(managed, AnimatorName("Go"), false);
    Call_VornaEngine_Animator_SetTrigger_String(managed, AnimatorName("Back"));
    Call_VornaEngine_Animator_ResetTrigger_String(managed, AnimatorName("Back"));
    Call_VornaEngine_Animator_Play_String_Int32_Single(managed, AnimatorName("Idle"), 0, 0.5f);
    Call_VornaEngine_Animator_Update_Single(managed, 0.0f);
    info = Call_VornaEngine_Animator_GetCurrentAnimatorStateInfo_Int32(managed, 0);
    EXPECT_EQ(Call_VornaEngine_AnimatorStateInfo_get_nameHash(&info), Call_VornaEngine_Animator_StringToHash_String(AnimatorName("Idle")));
    EXPECT_NEAR(Call_VornaEngine_AnimatorStateInfo_get_length(&info), 2.0f, 1e-5f);
    EXPECT_NEAR(m_Arm->GetTransform().GetLocalPosition().x, 3.0f, 1e-4f); // half of Idle's 2 s

    Call_VornaEngine_Animator_set_speed_Single(managed, 2.0f);
    EXPECT_EQ(m_Animator->GetSpeed(), 2.0f);
    Call_VornaEngine_Animator_Update_Single(managed, 0.25f);
    EXPECT_NEAR(m_Arm->GetTransform().GetLocalPosition().x, 4.5f, 1e-4f); // 1.5 s into Idle
    EXPECT_EQ(Call_VornaEngine_Animator_get_runtimeAnimatorController(managed),
              reinterpret_cast<VornaEngine_RuntimeAnimatorController_t*>(GetOrCreateManagedWrapper(m_Controller)));

    // A destroyed animator's wrapper raises.
    DestroyObjectImmediate(m_Animator, true);
    EXPECT_EQ(RaisedBy([&] { Call_VornaEngine_Animator_set_speed_Single(managed, 1.0f); }).rfind("NullReferenceException", 0),
              0u);
}

TEST_F(AnimatorScriptTest, AScriptWithOnAnimatorMoveTakesTheRootMotionStep)
{
    MakeAnimator();
    GameObject& holder = *m_Animator->GetGameObjectPtr();
    AddScript(holder, "RootMover");
    ScriptCallRecord().clear();
    m_Animator->Update(0.5f);
    m_Animator->Update(0.5f);
    EXPECT_EQ(ScriptCallRecord(), (Calls{"RootMover.OnAnimatorMove", "RootMover.OnAnimatorMove"}));
    // The script moved the object; the animator follows it rather than putting it back.
    EXPECT_NEAR(holder.GetTransform().GetPosition().x, 2.0f, 1e-5f);
    // The clip still drives the child.
    EXPECT_NEAR(m_Arm->GetTransform().GetLocalPosition().x, 3.0f, 1e-4f);
}
